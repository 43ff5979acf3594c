// Whole-multiple scaling, letterboxing and the damaged rectangle of the picture.

#include "platform/window/Scaling.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace daltrove {

namespace {

void PutPixel(uint8_t* at, uint32_t value, int bytesPerPixel) {
  if (bytesPerPixel == 4) {
    std::memcpy(at, &value, 4);
    return;
  }
  // The value's low bytes, as a smaller integer holds them in memory.
  if (bytesPerPixel == 2) {
    auto half = static_cast<uint16_t>(value);
    std::memcpy(at, &half, 2);
    return;
  }
  for (int i = 0; i < bytesPerPixel; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

int FitScale(int spaceWidth, int spaceHeight, int pictureWidth, int pictureHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return 1;
  return std::max(1, std::min(spaceWidth / pictureWidth, spaceHeight / pictureHeight));
}

Placement PlaceInWindow(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
  int scale = FitScale(windowWidth, windowHeight, pictureWidth, pictureHeight);
  return {scale, (windowWidth - pictureWidth * scale) / 2,
          (windowHeight - pictureHeight * scale) / 2};
}

PixelRect WindowRect(const PixelRect& part, const Placement& placement) {
  return {placement.x + part.x * placement.scale, placement.y + part.y * placement.scale,
          part.w * placement.scale, part.h * placement.scale};
}

PixelRect Damage(const Picture& before, const Picture& after) {
  if (before.width != after.width || before.height != after.height)
    return {0, 0, after.width, after.height};
  int top = after.height;
  int bottom = -1;
  int left = after.width;
  int right = -1;
  for (int y = 0; y < after.height; ++y) {
    const uint8_t* a = &before.pixels[static_cast<size_t>(y) * after.width];
    const uint8_t* b = &after.pixels[static_cast<size_t>(y) * after.width];
    if (std::memcmp(a, b, static_cast<size_t>(after.width)) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    int x0 = 0;
    while (a[x0] == b[x0]) ++x0;
    int x1 = after.width - 1;
    while (a[x1] == b[x1]) --x1;
    left = std::min(left, x0);
    right = std::max(right, x1);
  }
  if (bottom < 0) return {0, 0, 0, 0};
  return {left, top, right - left + 1, bottom - top + 1};
}

void FillTarget(const PixelTarget& target, uint32_t value) {
  for (int y = 0; y < target.height; ++y) {
    uint8_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    for (int x = 0; x < target.width; ++x)
      PutPixel(row + x * target.bytesPerPixel, value, target.bytesPerPixel);
  }
}

void DrawScaled(const Picture& picture, const PixelRect& part, const Placement& placement,
                const uint32_t (&colours)[16], const PixelTarget& target) {
  PixelRect out = WindowRect(part, placement);
  int x0 = std::max(out.x, 0);
  int y0 = std::max(out.y, 0);
  int x1 = std::min(out.x + out.w, target.width);
  int y1 = std::min(out.y + out.h, target.height);
  int bytes = target.bytesPerPixel;
  for (int y = y0; y < y1; ++y) {
    int pictureY = (y - placement.y) / placement.scale;
    const uint8_t* source = &picture.pixels[static_cast<size_t>(pictureY) * picture.width];
    uint8_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    for (int x = x0; x < x1; ++x) {
      int pictureX = (x - placement.x) / placement.scale;
      PutPixel(row + x * bytes, colours[source[pictureX] & 0x0F], bytes);
    }
  }
}

}  // namespace daltrove
