// The picture drawn into the window's pixels where its layout (platform/PictureLayout) puts
// it, the rest black: each picture pixel a block of window pixels, and, when the layout asks
// for it, the last fraction of the scale with linear filtering between neighbouring blocks.
// Pure functions on plain pixel memory, so that the window host only hands them SDL's
// surface.
#pragma once

#include <cstdint>

#include "platform/Display.h"
#include "platform/PictureLayout.h"
#include "platform/Rasteriser.h"

namespace daltrove {

// The window pixels that a rectangle of picture pixels reaches: its blocks when the layout
// is sharp; filtered, also the pixels that blend it with its neighbours, within the picture.
PixelRect WindowRect(const PixelRect& part, const Layout& layout, Size picture);

// Where each colour channel sits in a pixel value: its mask (0 for none). A target whose
// red, green and blue masks are all 0 has a palette: its pixels are only ever one of the
// sixteen colours.
struct ChannelMasks {
  uint32_t red;
  uint32_t green;
  uint32_t blue;
  uint32_t alpha;  // set in full on every pixel
};

// Memory to draw into: rows of pitch bytes, each pixel bytesPerPixel bytes of its value
// in the machine's byte order.
struct PixelTarget {
  uint8_t* pixels;
  int pitch;
  int bytesPerPixel;  // 1 to 4
  int width;
  int height;
  ChannelMasks masks;  // for blended colours
};

// A colour as a pixel value of masks: each channel's 8 bits cut or widened to its mask.
uint32_t PackRgb(const ChannelMasks& masks, Rgb rgb);

// Every pixel of the target set to value.
void FillTarget(const PixelTarget& target, uint32_t value);
// The part of picture drawn into target by layout, its sixteen colours as the pixel values
// colours (blended ones packed by the target's masks); what falls outside the target is
// left out.
void DrawPicture(const Picture& picture, const PixelRect& part, const Layout& layout,
                 const uint32_t (&colours)[16], const PixelTarget& target);

}  // namespace daltrove
