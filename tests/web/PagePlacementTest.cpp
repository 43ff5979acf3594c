// The canvas on the page: its own pixels and its size in CSS pixels for each scaling and
// shape, on displays of one and two device pixels a CSS pixel, and under the browser's
// zoom, which enlarges the picture as it enlarges the page.

#include <gtest/gtest.h>

#include <string>

#include "platform/web/PagePlacement.h"

namespace daltrove {
namespace {

constexpr Size Vga{720, 400};
constexpr Fit WholeSquare{Scaling::Whole, Aspect::Square};
constexpr Fit WholeMonitor{Scaling::Whole, Aspect::Monitor};
constexpr Fit FillSquare{Scaling::Fill, Aspect::Square};
constexpr Fit FillMonitor{Scaling::Fill, Aspect::Monitor};

TEST(PagePlacement, TheCanvasAndItsSizeOnThePage) {
  // clang-format off
  const struct {
    const char* what;
    double width;         // the space, in CSS pixels
    double height;
    double ratio;         // devicePixelRatio
    double openingRatio;  // when the page opened
    Fit fit;
    PagePlacement placement;  // canvas width and height, CSS width and height, smooth
  } cases[] = {
    { "1600x1000 less the margins, whole",  1584, 936, 1, 1, WholeSquare,  {720, 400, 1440, 800, false} },
    { "the same on a display of 2",         1584, 936, 2, 2, WholeSquare,  {720, 400, 1440, 800, false} },
    { "a small window: the best fit",       300, 200, 1, 1, WholeSquare,   {720, 400, 300, 167, true} },
    { "a display of 2, whole 3",            1424, 836, 2, 2, WholeSquare,  {720, 400, 1080, 600, false} },
    { "a display of 2, too small for 2",    700, 500, 2, 2, WholeSquare,   {720, 400, 700, 389, true} },
    // A phone of three device pixels a CSS pixel: once would be a third of its width.
    { "a phone upright",                    374, 600, 3, 3, WholeSquare,   {720, 400, 374, 623 / 3.0, true} },
    { "a phone on its side",                828, 240, 3, 3, WholeSquare,   {720, 400, 432, 240, true} },
    { "a phone on its side, filling",       828, 240, 3, 3, FillSquare,    {720, 400, 432, 240, true} },
    { "filling at 4:3: lines doubled",      1584, 936, 1, 1, FillMonitor,  {720, 800, 1248, 936, true} },
    { "filling, square dots",               1584, 936, 1, 1, FillSquare,   {1440, 800, 1584, 880, true} },
    { "filling a small window",             300, 200, 1, 1, FillSquare,    {720, 400, 300, 167, true} },
    { "whole at 4:3: 720x540 once",         1584, 936, 1, 1, WholeMonitor, {720, 400, 720, 540, true} },
    { "whole at 4:3, twice",                1584, 1116, 1, 1, WholeMonitor, {1440, 800, 1440, 1080, true} },
    // Zoomed to 200% in the same window: the space halves in CSS pixels, the ratio doubles.
    { "zoomed twice, whole: 4 a dot",       784, 436, 2, 1, WholeSquare,   {720, 400, 1440, 800, false} },
    { "zoomed twice, filling at 4:3",       784, 436, 2, 1, FillMonitor,   {2160, 1600, 1163, 872, true} },
    // Zoomed to 110% and 125%: twice becomes more, the next whole multiple, three.
    { "zoomed 110%, whole",                 1438, 845, 1.1, 1, WholeSquare, {720, 400, 2160 / 1.1, 1200 / 1.1, false} },
    { "zoomed 125%, whole",                 1264, 736, 1.25, 1, WholeSquare, {720, 400, 1728, 960, false} },
    // Zoomed out to 50%: half the size, at least 1.
    { "zoomed out, whole",                  3184, 1936, 0.5, 1, WholeSquare, {720, 400, 1440, 800, false} },
    { "zoomed out further",                 6384, 3936, 0.25, 1, WholeSquare, {720, 400, 2880, 1600, false} },
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PagePlacement placed = PlaceOnPage(c.width, c.height, c.ratio, c.openingRatio, Vga, c.fit);
    EXPECT_EQ(placed.canvasWidth, c.placement.canvasWidth);
    EXPECT_EQ(placed.canvasHeight, c.placement.canvasHeight);
    EXPECT_DOUBLE_EQ(placed.cssWidth, c.placement.cssWidth);
    EXPECT_DOUBLE_EQ(placed.cssHeight, c.placement.cssHeight);
    EXPECT_EQ(placed.smooth, c.placement.smooth);
  }
}

// At the zoom the page opened with, no part of the picture lies outside its space, in any
// fit, on displays of one to three device pixels a CSS pixel.
TEST(PagePlacement, ThePictureIsAlwaysWhollyInItsSpace) {
  for (Fit fit : {WholeSquare, WholeMonitor, FillSquare, FillMonitor}) {
    for (double ratio : {1.0, 1.25, 2.0, 3.0}) {
      for (double width = 150; width <= 2000; width += 37) {
        for (double height = 100; height <= 1200; height += 29) {
          PagePlacement placed = PlaceOnPage(width, height, ratio, ratio, Vga, fit);
          ASSERT_LE(placed.cssWidth, width + 1e-9)
              << width << "x" << height << " at " << ratio << ", fit " << int(fit.scaling);
          ASSERT_LE(placed.cssHeight, height + 1e-9)
              << width << "x" << height << " at " << ratio << ", fit " << int(fit.scaling);
        }
      }
    }
  }
}

// Zoomed in, the picture is larger on the display than at 100%, and never smaller than at
// a lesser zoom, in every fit.
TEST(PagePlacement, ZoomingInEnlargesThePicture) {
  for (Fit fit : {WholeSquare, WholeMonitor, FillSquare, FillMonitor}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(fit.scaling)) + "/" +
                 std::to_string(static_cast<int>(fit.aspect)));
    double atFirst = PlaceOnPage(1584, 936, 1, 1, Vga, fit).cssWidth;
    double before = atFirst;
    for (double zoom : {1.25, 1.5, 2.0, 3.0}) {
      // The window's 1600 x 1000 in CSS pixels at this zoom, less the margins.
      PagePlacement placed = PlaceOnPage(1600 / zoom - 16, 1000 / zoom - 64, zoom, 1, Vga, fit);
      double onDisplay = placed.cssWidth * zoom;
      EXPECT_GT(onDisplay, atFirst) << "at " << zoom;
      EXPECT_GE(onDisplay, before) << "at " << zoom;
      before = onDisplay;
    }
  }
}

}  // namespace
}  // namespace daltrove
