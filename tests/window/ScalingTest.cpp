// The picture in the window by its layout: the window pixels a part of it reaches, the
// sharp drawing into pixel memory of each depth, clipped to it, and
// the filtered one: blocks first, a blend only at their edges, colours packed by the
// surface's masks, and a damaged part drawn again exactly as the whole would be.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/window/Scaling.h"

namespace daltrove {
namespace {

constexpr Size Vga{720, 400};

TEST(Scaling, ASharpLayoutsBlocksAreWholeMultiples) {
  Layout twice{30, 50, 1440, 800, 2, 2, false};
  EXPECT_EQ(WindowRect({9, 16, 9, 16}, twice, Vga), (PixelRect{48, 82, 18, 32}));
  EXPECT_EQ(WindowRect({0, 0, 720, 400}, twice, Vga), (PixelRect{30, 50, 1440, 800}));
}

TEST(Scaling, AFilteredLayoutsRectangleReachesTheBlendsAroundIt) {
  // 1440 x 1080 full screen at 1920 x 1080: 2 across, 2.7 down.
  Layout monitor{240, 0, 1440, 1080, 2, 2, true};
  EXPECT_EQ(WindowRect({9, 16, 9, 16}, monitor, Vga), (PixelRect{256, 41, 22, 48}));
  // Never past the picture's own edges.
  EXPECT_EQ(WindowRect({0, 0, 1, 1}, monitor, Vga), (PixelRect{240, 0, 4, 5}));
  EXPECT_EQ(WindowRect({719, 399, 1, 1}, monitor, Vga), (PixelRect{1676, 1075, 4, 5}));
  EXPECT_EQ(WindowRect({0, 0, 720, 400}, monitor, Vga), (PixelRect{240, 0, 1440, 1080}));
}

// A 3x2 picture of colours 1..6 in a target of 10x6 pixels of the given depth.
struct Drawn {
  int bytesPerPixel;
  std::vector<uint8_t> memory;
  int pitch;

  explicit Drawn(int bytes) : bytesPerPixel(bytes), pitch(10 * bytes + 3) {
    memory.assign(static_cast<size_t>(pitch) * 6, 0xEE);
  }
  PixelTarget Target() { return {memory.data(), pitch, bytesPerPixel, 10, 6, {}}; }
  uint32_t At(int x, int y) const {
    uint32_t value = 0;
    for (int i = 0; i < bytesPerPixel; ++i)
      value |= uint32_t{memory[static_cast<size_t>(y) * pitch + x * bytesPerPixel + i]} << (8 * i);
    return value;
  }
};

constexpr uint32_t Colours[16] = {
    0xA0A0A0A0, 0x01020304, 0x11121314, 0x21222324, 0x31323334, 0x41424344, 0x51525354, 0,
    0,          0,          0,          0,          0,          0,          0,          0};

TEST(Scaling, EachPicturePixelBecomesASquareOfWindowPixels) {
  Picture picture{3, 2, {1, 2, 3, 4, 5, 6}};
  for (int bytes : {1, 2, 3, 4}) {
    SCOPED_TRACE(bytes);
    Drawn drawn(bytes);
    uint32_t mask = bytes == 4 ? 0xFFFFFFFF : (1u << (8 * bytes)) - 1;
    FillTarget(drawn.Target(), Colours[0]);
    DrawPicture(picture, {0, 0, 3, 2}, {2, 1, 6, 4, 2, 2, false}, Colours, drawn.Target());
    const char* expected[6] = {
        "0000000000",  //
        "0011223300",  //
        "0011223300",  //
        "0044556600",  //
        "0044556600",  //
        "0000000000",  //
    };
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 10; ++x) {
        int colour = expected[y][x] - '0';
        EXPECT_EQ(drawn.At(x, y), Colours[colour] & mask) << x << "," << y;
      }
      EXPECT_EQ(drawn.memory[static_cast<size_t>(y) * drawn.pitch + 10 * bytes], 0xEE)
          << "past the row's last pixel, row " << y;
    }
  }
}

TEST(Scaling, OnlyThePartAskedForIsDrawnAndNothingOutsideTheTarget) {
  Picture picture{3, 2, {1, 2, 3, 4, 5, 6}};
  Drawn part(4);
  DrawPicture(picture, {1, 1, 1, 1}, {2, 1, 6, 4, 2, 2, false}, Colours, part.Target());
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x) {
      bool inside = x >= 4 && x < 6 && y >= 3 && y < 5;
      EXPECT_EQ(part.At(x, y), inside ? Colours[5] : 0xEEEEEEEE) << x << "," << y;
    }
  }
  // A window smaller than the picture at 1x: what fits is drawn, from the placement on.
  Drawn clipped(4);
  DrawPicture(picture, {0, 0, 3, 2}, {-2, -3, 12, 8, 4, 4, false}, Colours, clipped.Target());
  const struct {
    int x;
    int y;
    uint32_t value;
  } seen[] = {
      {0, 0, Colours[1]}, {1, 0, Colours[1]}, {2, 0, Colours[2]},
      {5, 0, Colours[2]}, {6, 0, Colours[3]}, {9, 0, Colours[3]},
      {0, 1, Colours[4]}, {0, 4, Colours[4]}, {0, 5, 0xEEEEEEEE},
  };
  for (const auto& s : seen) EXPECT_EQ(clipped.At(s.x, s.y), s.value) << s.x << "," << s.y;
  // At twice the size, placed a pixel left of the window: the first block cut in half, the
  // others whole, and nothing past the picture's right edge.
  Drawn shifted(4);
  DrawPicture(picture, {0, 0, 3, 2}, {-1, 0, 6, 4, 2, 2, false}, Colours, shifted.Target());
  const char* expected[6] = {"12233.....", "12233.....", "45566.....",
                             "45566.....", "..........", ".........."};
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x) {
      char colour = expected[y][x];
      EXPECT_EQ(shifted.At(x, y), colour == '.' ? 0xEEEEEEEE : Colours[colour - '0'])
          << x << "," << y;
    }
  }
}

constexpr ChannelMasks Xrgb{0x00FF0000, 0x0000FF00, 0x000000FF, 0};

// A target of 32-bit XRGB pixels.
struct Rgb32 {
  int width;
  int height;
  std::vector<uint32_t> memory;
  Rgb32(int w, int h) : width(w), height(h), memory(static_cast<size_t>(w) * h, 0xEEEEEEEE) {}
  PixelTarget Target(ChannelMasks masks = Xrgb) {
    return {reinterpret_cast<uint8_t*>(memory.data()), width * 4, 4, width, height, masks};
  }
  uint32_t At(int x, int y) const { return memory[static_cast<size_t>(y) * width + x]; }
};

uint32_t XrgbOf(uint8_t colour) {
  return PackRgb(Xrgb, CgaPalette[colour]);
}

void MapColours(const ChannelMasks& masks, uint32_t (&colours)[16]) {
  for (int i = 0; i < 16; ++i) colours[i] = PackRgb(masks, CgaPalette[i]);
}

TEST(Scaling, ColoursArePackedByTheSurfacesMasks) {
  EXPECT_EQ(PackRgb(Xrgb, {0x12, 0x34, 0x56}), 0x00123456u);
  EXPECT_EQ(PackRgb({0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {0x12, 0x34, 0x56}),
            0xFF123456u);
  EXPECT_EQ(PackRgb({0x000000FF, 0x0000FF00, 0x00FF0000, 0}, {0x12, 0x34, 0x56}), 0x00563412u);
  // 5, 6 and 5 bits: each channel rounded to its width.
  EXPECT_EQ(PackRgb({0xF800, 0x07E0, 0x001F, 0}, {0xFF, 0x80, 0x00}), 0xFC00u);
  EXPECT_EQ(PackRgb({0xF800, 0x07E0, 0x001F, 0}, {0x00, 0x00, 0xFF}), 0x001Fu);
}

TEST(Scaling, FilteredAcrossTheEdgeBetweenTwoPixelsIsBlended) {
  // Black and white, 2 pixels into 3: the middle one is half of each.
  Picture picture{2, 1, {0, 15}};
  uint32_t colours[16];
  MapColours(Xrgb, colours);
  Rgb32 drawn(3, 1);
  DrawPicture(picture, {0, 0, 2, 1}, {0, 0, 3, 1, 1, 1, true}, colours, drawn.Target());
  EXPECT_EQ(drawn.At(0, 0), XrgbOf(0));
  EXPECT_EQ(drawn.At(1, 0), 0x00808080u);
  EXPECT_EQ(drawn.At(2, 0), XrgbOf(15));
}

TEST(Scaling, TheLinesAreDoubledSharplyBeforeTheRestIsFiltered) {
  // Blue over red, 2 lines into 5: each line a sharp block of 2 first, so of the 5 only the
  // middle one is a blend.
  Picture picture{1, 2, {1, 4}};
  uint32_t colours[16];
  MapColours(Xrgb, colours);
  Rgb32 drawn(1, 5);
  DrawPicture(picture, {0, 0, 1, 2}, {0, 0, 1, 5, 1, 2, true}, colours, drawn.Target());
  const uint32_t expected[5] = {XrgbOf(1), XrgbOf(1), 0x00550055, XrgbOf(4), XrgbOf(4)};
  for (int y = 0; y < 5; ++y) EXPECT_EQ(drawn.At(0, y), expected[y]) << "line " << y;
}

TEST(Scaling, AFilteredPictureOfOneColourIsThatColourEverywhere) {
  Picture picture{720, 400, std::vector<uint8_t>(720 * 400, 3)};
  uint32_t colours[16];
  MapColours(Xrgb, colours);
  Rgb32 drawn(1920, 1080);
  Layout monitor{240, 0, 1440, 1080, 2, 2, true};
  DrawPicture(picture, {0, 0, 720, 400}, monitor, colours, drawn.Target());
  for (int y = 0; y < 1080; y += 7) {
    for (int x = 0; x < 1920; x += 5) {
      bool inside = x >= 240 && x < 1680;
      ASSERT_EQ(drawn.At(x, y), inside ? XrgbOf(3) : 0xEEEEEEEEu) << x << "," << y;
    }
  }
}

TEST(Scaling, WithAPaletteTheFilteredPixelIsTheNearestColour) {
  Picture picture{2, 1, {2, 5}};
  Drawn drawn(1);
  DrawPicture(picture, {0, 0, 2, 1}, {0, 0, 7, 1, 3, 1, true}, Colours, drawn.Target());
  const int expected[7] = {2, 2, 2, 5, 5, 5, 5};  // the middle one is halfway: the second
  for (int x = 0; x < 7; ++x) EXPECT_EQ(drawn.At(x, 0), Colours[expected[x]] & 0xFF) << x;
}

// A random picture changed in one small rectangle: the changed part drawn over the old
// picture gives every pixel that the new picture drawn whole gives.
TEST(Scaling, ADamagedPartDrawnFilteredMatchesTheWholeDrawnAgain) {
  std::mt19937 random(20260101);
  Picture before{720, 400, std::vector<uint8_t>(720 * 400)};
  for (uint8_t& pixel : before.pixels) pixel = static_cast<uint8_t>(random() % 16);
  uint32_t colours[16];
  MapColours(Xrgb, colours);
  const Layout layouts[] = {
      {240, 0, 1440, 1080, 2, 2, true},  // 4:3 full screen at 1920 x 1080
      {0, 6, 1920, 1067, 2, 2, true},    // filling 1920 x 1080 with square dots
      {0, 0, 1000, 556, 1, 1, true},     // a window between whole multiples
      {0, 0, 600, 333, 1, 1, true},      // smaller than the picture
  };
  const PixelRect changes[] = {{0, 0, 9, 16}, {300, 200, 1, 1}, {711, 384, 9, 16}, {45, 0, 3, 400}};
  for (const Layout& layout : layouts) {
    for (const PixelRect& change : changes) {
      SCOPED_TRACE(std::to_string(layout.width) + "x" + std::to_string(layout.height) +
                   " change at " + std::to_string(change.x) + "," + std::to_string(change.y));
      Picture after = before;
      for (int y = change.y; y < change.y + change.h; ++y)
        for (int x = change.x; x < change.x + change.w; ++x)
          after.pixels[static_cast<size_t>(y) * 720 + x] ^= 0x0F;
      int width = layout.x + layout.width;
      int height = layout.y + layout.height;
      Rgb32 updated(width, height);
      DrawPicture(before, {0, 0, 720, 400}, layout, colours, updated.Target());
      DrawPicture(after, change, layout, colours, updated.Target());
      Rgb32 whole(width, height);
      DrawPicture(after, {0, 0, 720, 400}, layout, colours, whole.Target());
      size_t differing = 0;
      for (size_t i = 0; i < whole.memory.size(); ++i)
        differing += whole.memory[i] != updated.memory[i];
      EXPECT_EQ(differing, 0u);
    }
  }
}

}  // namespace
}  // namespace daltrove
