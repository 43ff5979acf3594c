// The desktop's icon for the window and its menu entry: a frame around the menus' double
// arrow (code 29 of code page 437), in the pull-downs' colours, the arrow the VGA font's
// own glyph at the largest whole multiple that leaves it room, so that it reads at menu
// size and stays sharp at any size.
#pragma once

#include "platform/Rasteriser.h"

namespace daltrove {

// The sizes the desktop's icon theme holds, in pixels a side.
constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The icon, pixels by pixels, in the sixteen colours.
Picture DaltroveIcon(int pixels);

}  // namespace daltrove
