// The picture in the window: the whole multiple chosen for a display or a window, the
// black bars around it, the damaged rectangle, and the scaled drawing into pixel memory of
// each depth, clipped to it.

#include <gtest/gtest.h>

#include <vector>

#include "platform/window/Scaling.h"

namespace daltrove {
namespace {

TEST(Scaling, TheLargestWholeMultipleThatFits) {
  const struct {
    int width;
    int height;
    int scale;
  } cases[] = {
      {720, 400, 1},   {1439, 800, 1},  {1440, 799, 1}, {1440, 800, 2}, {1920, 1080, 2},
      {2560, 1440, 3}, {3840, 2160, 5}, {640, 350, 1},  {0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(FitScale(c.width, c.height, 720, 400), c.scale);
  }
}

TEST(Scaling, ThePictureIsCentredWithBlackAroundIt) {
  const struct {
    int width;
    int height;
    Placement placement;
  } cases[] = {
      {720, 400, {1, 0, 0}},       {1440, 800, {2, 0, 0}},      {1500, 900, {2, 30, 50}},
      {1920, 1080, {2, 240, 140}}, {1000, 1200, {1, 140, 400}}, {700, 390, {1, -10, -5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(PlaceInWindow(c.width, c.height, 720, 400), c.placement);
  }
  EXPECT_EQ(WindowRect({9, 16, 9, 16}, {2, 30, 50}), (PixelRect{48, 82, 18, 32}));
}

Picture Blank(int width, int height) {
  return {width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, 0)};
}

TEST(Scaling, TheDamageIsTheSmallestRectangleOfEveryChange) {
  Picture before = Blank(20, 10);
  Picture after = before;
  EXPECT_TRUE(Damage(before, after).Empty());
  after.pixels[3 * 20 + 5] = 7;
  EXPECT_EQ(Damage(before, after), (PixelRect{5, 3, 1, 1}));
  after.pixels[8 * 20 + 2] = 1;
  after.pixels[6 * 20 + 19] = 4;
  EXPECT_EQ(Damage(before, after), (PixelRect{2, 3, 18, 6}));
  EXPECT_EQ(Damage(Blank(10, 10), after), (PixelRect{0, 0, 20, 10}));
}

// A 3x2 picture of colours 1..6 in a target of 10x6 pixels of the given depth.
struct Drawn {
  int bytesPerPixel;
  std::vector<uint8_t> memory;
  int pitch;

  explicit Drawn(int bytes) : bytesPerPixel(bytes), pitch(10 * bytes + 3) {
    memory.assign(static_cast<size_t>(pitch) * 6, 0xEE);
  }
  PixelTarget Target() { return {memory.data(), pitch, bytesPerPixel, 10, 6}; }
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
    DrawScaled(picture, {0, 0, 3, 2}, {2, 2, 1}, Colours, drawn.Target());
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
  DrawScaled(picture, {1, 1, 1, 1}, {2, 2, 1}, Colours, part.Target());
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x) {
      bool inside = x >= 4 && x < 6 && y >= 3 && y < 5;
      EXPECT_EQ(part.At(x, y), inside ? Colours[5] : 0xEEEEEEEE) << x << "," << y;
    }
  }
  // A window smaller than the picture at 1x: what fits is drawn, from the placement on.
  Drawn clipped(4);
  DrawScaled(picture, {0, 0, 3, 2}, {4, -2, -3}, Colours, clipped.Target());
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
}

}  // namespace
}  // namespace daltrove
