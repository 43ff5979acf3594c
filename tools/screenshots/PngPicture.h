// A picture of the screen as a PNG file: 4 bits a pixel into the sixteen CGA colours as
// its palette, no time stamp, fixed compression, so that the same picture always gives
// the same bytes.
#pragma once

#include <string>

#include "platform/Rasteriser.h"

namespace daltrove {

// The PNG file's bytes; empty if libpng failed.
std::string EncodePng(const Picture& picture);
// Writes them to path; false and a reason when that fails.
bool WritePng(const Picture& picture, const std::string& path, std::string& error);

}  // namespace daltrove
