// The picture's place in a space for each scaling and aspect: the whole multiple chosen, the
// shape kept when it fills, the centring, and the sharp first step with the filtered rest.

#include <gtest/gtest.h>

#include <string>

#include "platform/PictureLayout.h"

namespace daltrove {
namespace {

constexpr Size Vga{720, 400};  // the 80x25 picture in 9x16 cells

constexpr Fit WholeSquare{Scaling::Whole, Aspect::Square};
constexpr Fit WholeMonitor{Scaling::Whole, Aspect::Monitor};
constexpr Fit FillSquare{Scaling::Fill, Aspect::Square};
constexpr Fit FillMonitor{Scaling::Fill, Aspect::Monitor};

std::string Describe(const Layout& l) {
  return std::to_string(l.width) + "x" + std::to_string(l.height) + " at " + std::to_string(l.x) +
         "," + std::to_string(l.y) + " prescale " + std::to_string(l.prescaleX) + "x" +
         std::to_string(l.prescaleY) + (l.filtered ? " filtered" : " sharp");
}

TEST(PictureLayout, EachScalingAndAspectInSpacesOfEveryShape) {
  // clang-format off
  const struct {
    Size space;
    Fit fit;
    Layout layout;  // x, y, width, height, prescale across and down, filtered
  } cases[] = {
    // The largest whole multiple, square dots: nothing filtered, black around it.
    { {720, 400},     WholeSquare,  {0, 0, 720, 400, 1, 1, false} },
    { {1439, 800},    WholeSquare,  {359, 200, 720, 400, 1, 1, false} },
    { {1440, 799},    WholeSquare,  {360, 199, 720, 400, 1, 1, false} },
    { {1440, 800},    WholeSquare,  {0, 0, 1440, 800, 2, 2, false} },
    { {1500, 900},    WholeSquare,  {30, 50, 1440, 800, 2, 2, false} },
    { {1920, 1080},   WholeSquare,  {240, 140, 1440, 800, 2, 2, false} },
    { {1000, 1200},   WholeSquare,  {140, 400, 720, 400, 1, 1, false} },
    { {2560, 1440},   WholeSquare,  {200, 120, 2160, 1200, 3, 3, false} },
    { {3840, 2160},   WholeSquare,  {120, 80, 3600, 2000, 5, 5, false} },
    // Smaller than the picture: still at 1, cut off evenly on both sides.
    { {700, 390},     WholeSquare,  {-10, -5, 720, 400, 1, 1, false} },
    { {640, 350},     WholeSquare,  {-40, -25, 720, 400, 1, 1, false} },
    { {0, 0},         WholeSquare,  {-360, -200, 720, 400, 1, 1, false} },
    // Whole multiples of 720 x 540 on a 4:3 monitor: lines doubled, then stretched by 1.35.
    { {720, 540},     WholeMonitor, {0, 0, 720, 540, 1, 1, true} },
    { {1920, 1080},   WholeMonitor, {240, 0, 1440, 1080, 2, 2, true} },
    { {1600, 1200},   WholeMonitor, {80, 60, 1440, 1080, 2, 2, true} },
    { {1439, 1080},   WholeMonitor, {359, 270, 720, 540, 1, 1, true} },
    { {700, 500},     WholeMonitor, {-10, -20, 720, 540, 1, 1, true} },
    // 20 times 540 is 27 times 400: the first step alone gives it.
    { {14400, 10800}, WholeMonitor, {0, 0, 14400, 10800, 20, 27, false} },
    // Filling, 9:5: as wide as the space or as tall, whichever it meets first.
    { {1440, 800},    FillSquare,   {0, 0, 1440, 800, 2, 2, false} },
    { {1920, 1080},   FillSquare,   {0, 6, 1920, 1067, 2, 2, true} },
    { {2000, 800},    FillSquare,   {280, 0, 1440, 800, 2, 2, false} },
    { {2000, 1000},   FillSquare,   {100, 0, 1800, 1000, 2, 2, true} },
    { {1000, 1000},   FillSquare,   {0, 222, 1000, 556, 1, 1, true} },
    { {360, 200},     FillSquare,   {0, 0, 360, 200, 1, 1, true} },
    // Filling, 4:3.
    { {1920, 1080},   FillMonitor,  {240, 0, 1440, 1080, 2, 2, true} },
    { {1600, 1200},   FillMonitor,  {0, 0, 1600, 1200, 2, 3, true} },
    { {1280, 1024},   FillMonitor,  {0, 32, 1280, 960, 1, 2, true} },
    { {1584, 936},    FillMonitor,  {168, 0, 1248, 936, 1, 2, true} },
    { {3840, 2160},   FillMonitor,  {480, 0, 2880, 2160, 4, 5, true} },
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.space.width) + "x" + std::to_string(c.space.height) +
                 (c.fit.scaling == Scaling::Whole ? " whole" : " fill") +
                 (c.fit.aspect == Aspect::Square ? " square" : " 4:3"));
    Layout laid = LayOut(c.space, Vga, c.fit);
    EXPECT_EQ(laid, c.layout) << Describe(laid);
  }
}

TEST(PictureLayout, TheNaturalSizeKeepsTheWidth) {
  EXPECT_EQ(NaturalSize(Vga, Aspect::Square), (Size{720, 400}));
  EXPECT_EQ(NaturalSize(Vga, Aspect::Monitor), (Size{720, 540}));
  EXPECT_EQ(NaturalSize({640, 200}, Aspect::Monitor), (Size{640, 480}));
  EXPECT_EQ(NaturalSize({360, 400}, Aspect::Monitor), (Size{360, 270}));
}

TEST(PictureLayout, AtAGivenSizeTheFirstStepIsTheWholePartOfTheScale) {
  EXPECT_EQ(LayOutAt({2000, 1000}, Vga, {1440, 800}), (Layout{280, 100, 1440, 800, 2, 2, false}));
  EXPECT_EQ(LayOutAt({2000, 1000}, Vga, {2159, 1199}), (Layout{-79, -99, 2159, 1199, 2, 2, true}));
  EXPECT_EQ(LayOutAt({100, 100}, Vga, {100, 50}), (Layout{0, 25, 100, 50, 1, 1, true}));
}

}  // namespace
}  // namespace daltrove
