// Drawing the picture by its layout: blocks of nearest pixels, then, where the layout is
// filtered, each window pixel blended from the two blocks on either side of it across and
// down.

#include "platform/window/Scaling.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace daltrove {

namespace {

constexpr int WeightOne = 256;  // the blend's weights are in 256ths
constexpr int FilterReach = 2;  // window pixels beyond a changed block that its blend reaches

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

int FloorDiv(int64_t a, int64_t b) {
  return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b));
}

int CeilDiv(int64_t a, int64_t b) {
  return static_cast<int>(a >= 0 ? (a + b - 1) / b : -(-a / b));
}

uint32_t Channel(uint32_t mask, uint8_t value) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  uint32_t top = mask >> shift;  // all ones, as wide as the channel
  return ((value * top + 127) / 255) << shift;
}

// One window pixel's two neighbouring picture pixels along one axis and the weight of the
// second, in 256ths.
struct Tap {
  int first;
  int second;
  int weight;
};

// The tap of window pixel `at` (from the picture's start) among `size` pixels, the picture
// `pixels` long enlarged `prescale` times first: the window pixel's centre mapped back into
// the enlarged picture, between the centres of two of its pixels.
Tap TapAt(int at, int size, int pixels, int prescale) {
  int64_t enlarged = static_cast<int64_t>(pixels) * prescale;
  int64_t position = (2 * static_cast<int64_t>(at) + 1) * enlarged * (WeightOne / 2) / size -
                     WeightOne / 2;  // in 256ths of an enlarged pixel
  position = std::max<int64_t>(position, 0);
  int64_t index = position / WeightOne;
  int weight = static_cast<int>(position % WeightOne);
  if (index >= enlarged - 1) {
    index = enlarged - 1;
    weight = 0;
  }
  int64_t next = weight == 0 ? index : index + 1;
  return {static_cast<int>(index / prescale), static_cast<int>(next / prescale), weight};
}

uint8_t Blend(int a, int b, int c, int d, const Tap& across, const Tap& down) {
  int top = a * (WeightOne - across.weight) + b * across.weight;
  int bottom = c * (WeightOne - across.weight) + d * across.weight;
  int sum = top * (WeightOne - down.weight) + bottom * down.weight;
  return static_cast<uint8_t>((sum + WeightOne * WeightOne / 2) / (WeightOne * WeightOne));
}

void DrawFiltered(const Picture& picture, const Layout& layout, const uint32_t (&colours)[16],
                  const PixelTarget& target, int x0, int y0, int x1, int y1) {
  std::vector<Tap> across;
  for (int x = x0; x < x1; ++x)
    across.push_back(TapAt(x - layout.x, layout.width, picture.width, layout.prescaleX));
  const ChannelMasks& masks = target.masks;
  bool palette = masks.red == 0 && masks.green == 0 && masks.blue == 0;
  int bytes = target.bytesPerPixel;
  for (int y = y0; y < y1; ++y) {
    Tap down = TapAt(y - layout.y, layout.height, picture.height, layout.prescaleY);
    uint8_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    for (int x = x0; x < x1; ++x) {
      const Tap& tap = across[static_cast<size_t>(x - x0)];
      uint8_t a = picture.At(tap.first, down.first) & 0x0F;
      uint8_t b = picture.At(tap.second, down.first) & 0x0F;
      uint8_t c = picture.At(tap.first, down.second) & 0x0F;
      uint8_t d = picture.At(tap.second, down.second) & 0x0F;
      uint32_t value = 0;
      if (a == b && a == c && a == d) {
        value = colours[a];
      } else if (palette) {
        // No blend can be shown: the nearest of the four.
        bool right = tap.weight >= WeightOne / 2;
        bool lower = down.weight >= WeightOne / 2;
        value = colours[lower ? (right ? d : c) : (right ? b : a)];
      } else {
        const Rgb &ra = CgaPalette[a], &rb = CgaPalette[b], &rc = CgaPalette[c],
                  &rd = CgaPalette[d];
        Rgb mixed{Blend(ra.r, rb.r, rc.r, rd.r, tap, down),
                  Blend(ra.g, rb.g, rc.g, rd.g, tap, down),
                  Blend(ra.b, rb.b, rc.b, rd.b, tap, down)};
        value = PackRgb(masks, mixed);
      }
      PutPixel(row + x * bytes, value, bytes);
    }
  }
}

// One window row of blocks, count pixels from at: each picture pixel's value, from
// pictureX on, across its block of prescale pixels, the first block run pixels long (the
// part may start inside it), the last cut where the part ends. Bytes is the target's bytes
// per pixel where the compiler may know it (the common four), else 0 and bytes says.
template <int Bytes>
void DrawBlocks(const uint8_t* source, int pictureX, int run, int count, int prescale,
                const uint32_t (&colours)[16], uint8_t* at, int bytes) {
  int size = Bytes != 0 ? Bytes : bytes;
  auto fill = [&](int pixels) {
    uint32_t value = colours[source[pictureX++] & 0x0F];
    for (int i = 0; i < pixels; ++i, at += size) PutPixel(at, value, size);
  };
  int first = std::min(run, count);
  fill(first);
  count -= first;
  if (Bytes == 4 && prescale == 2) {
    // Twice as wide, a window at twice the picture's size: both pixels in one store.
    for (; count >= 2; count -= 2, at += 8) {
      uint64_t both = uint64_t{colours[source[pictureX++] & 0x0F]} * 0x1'0000'0001u;
      std::memcpy(at, &both, sizeof both);
    }
  } else {
    for (; count >= prescale; count -= prescale) fill(prescale);
  }
  if (count > 0) fill(count);
}

}  // namespace

PixelRect WindowRect(const PixelRect& part, const Layout& layout, Size picture) {
  if (!layout.filtered) {
    return {layout.x + part.x * layout.prescaleX, layout.y + part.y * layout.prescaleY,
            part.w * layout.prescaleX, part.h * layout.prescaleY};
  }
  int64_t w = layout.width;
  int64_t h = layout.height;
  int x0 = FloorDiv(part.x * w, picture.width) - FilterReach;
  int x1 = CeilDiv((part.x + part.w) * w, picture.width) + FilterReach;
  int y0 = FloorDiv(part.y * h, picture.height) - FilterReach;
  int y1 = CeilDiv((part.y + part.h) * h, picture.height) + FilterReach;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, layout.width);
  y1 = std::min(y1, layout.height);
  return {layout.x + x0, layout.y + y0, x1 - x0, y1 - y0};
}

uint32_t PackRgb(const ChannelMasks& masks, Rgb rgb) {
  return Channel(masks.red, rgb.r) | Channel(masks.green, rgb.g) | Channel(masks.blue, rgb.b) |
         masks.alpha;
}

void FillTarget(const PixelTarget& target, uint32_t value) {
  for (int y = 0; y < target.height; ++y) {
    uint8_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    for (int x = 0; x < target.width; ++x)
      PutPixel(row + x * target.bytesPerPixel, value, target.bytesPerPixel);
  }
}

void DrawPicture(const Picture& picture, const PixelRect& part, const Layout& layout,
                 const uint32_t (&colours)[16], const PixelTarget& target) {
  PixelRect out = WindowRect(part, layout, {picture.width, picture.height});
  int x0 = std::max(out.x, 0);
  int y0 = std::max(out.y, 0);
  int x1 = std::min(out.x + out.w, target.width);
  int y1 = std::min(out.y + out.h, target.height);
  if (x0 >= x1 || y0 >= y1) return;
  if (layout.filtered) {
    DrawFiltered(picture, layout, colours, target, x0, y0, x1, y1);
    return;
  }
  // Each picture row drawn once, into the first window row of its block, and that copied
  // to the block's other rows; along the row, each picture pixel's value once for its block.
  int bytes = target.bytesPerPixel;
  size_t span = static_cast<size_t>(x1 - x0) * bytes;
  for (int y = y0; y < y1;) {
    int pictureY = (y - layout.y) / layout.prescaleY;
    const uint8_t* source = &picture.pixels[static_cast<size_t>(pictureY) * picture.width];
    uint8_t* first = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch +
                     static_cast<std::ptrdiff_t>(x0) * bytes;
    int pictureX = (x0 - layout.x) / layout.prescaleX;
    if (bytes == 4 && layout.prescaleX == 1) {
      // The common case, a dot a pixel: a lookup and a store each.
      for (int i = 0; i < x1 - x0; ++i) {
        uint32_t value = colours[source[pictureX + i] & 0x0F];
        std::memcpy(first + 4 * static_cast<std::ptrdiff_t>(i), &value, 4);
      }
    } else {
      // The first block may start inside the part's left edge; the others are whole.
      int run = layout.x + (pictureX + 1) * layout.prescaleX - x0;
      if (bytes == 4) {
        DrawBlocks<4>(source, pictureX, run, x1 - x0, layout.prescaleX, colours, first, bytes);
      } else {
        DrawBlocks<0>(source, pictureX, run, x1 - x0, layout.prescaleX, colours, first, bytes);
      }
    }
    int rowsEnd = std::min(y1, layout.y + (pictureY + 1) * layout.prescaleY);
    for (++y; y < rowsEnd; ++y) {
      std::memcpy(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch +
                      static_cast<std::ptrdiff_t>(x0) * bytes,
                  first, span);
    }
  }
}

}  // namespace daltrove
