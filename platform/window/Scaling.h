// The picture in the window: the largest whole multiple of its size that fits, centred,
// the rest black; each picture pixel a square of window pixels. Pure functions on plain
// pixel memory, so that the window host only hands them SDL's surface.
#pragma once

#include <cstdint>

#include "platform/Rasteriser.h"

namespace daltrove {

// A rectangle of pixels; empty when w or h is 0.
struct PixelRect {
  int x;
  int y;
  int w;
  int h;
  bool Empty() const { return w <= 0 || h <= 0; }
  bool operator==(const PixelRect&) const = default;
};

// Where the picture lies in the window.
struct Placement {
  int scale;  // window pixels a picture pixel, across and down
  int x;      // the picture's top left corner in the window
  int y;
  bool operator==(const Placement&) const = default;
};

// The largest whole multiple of the picture that fits the space; at least 1.
int FitScale(int spaceWidth, int spaceHeight, int pictureWidth, int pictureHeight);
// The picture at FitScale, centred in the window.
Placement PlaceInWindow(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);
// Where a rectangle of picture pixels lands in the window.
PixelRect WindowRect(const PixelRect& part, const Placement& placement);

// The smallest rectangle that holds every pixel in which two pictures of one size differ;
// the whole picture when their sizes differ, empty when they are equal.
PixelRect Damage(const Picture& before, const Picture& after);

// Memory to draw into: rows of pitch bytes, each pixel bytesPerPixel bytes of its value
// in the machine's byte order.
struct PixelTarget {
  uint8_t* pixels;
  int pitch;
  int bytesPerPixel;  // 1 to 4
  int width;
  int height;
};

// Every pixel of the target set to value.
void FillTarget(const PixelTarget& target, uint32_t value);
// The part of picture drawn into target at placement, colour numbers turned into pixel
// values by colours; what falls outside the target is left out.
void DrawScaled(const Picture& picture, const PixelRect& part, const Placement& placement,
                const uint32_t (&colours)[16], const PixelTarget& target);

}  // namespace daltrove
