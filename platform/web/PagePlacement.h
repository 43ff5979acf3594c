// How the page shows the picture: the canvas's own pixels and its size on the page, by the
// shared layout (platform/PictureLayout) in the display's pixels. A whole multiple stays
// one canvas pixel a picture pixel, enlarged by the browser pixel for pixel; a filled or
// 4:3 picture is drawn onto the canvas at the layout's whole multiples, nearest pixel, and
// the browser smooths only the last fraction. A whole multiple that does not fit, or that
// would show a dot smaller than a CSS pixel (on a phone), gives way to the best fit, so
// that the whole picture is on the page. The browser's zoom enlarges the picture as it
// does the page: the fit is made at the zoom the page opened with.
#pragma once

#include "platform/PictureLayout.h"

namespace daltrove {

struct PagePlacement {
  int canvasWidth;  // the canvas's pixels: the picture at the layout's first, sharp step
  int canvasHeight;
  double cssWidth;  // the canvas on the page, in CSS pixels
  double cssHeight;
  bool smooth;  // the browser smooths the rest; else it keeps every pixel sharp
  bool operator==(const PagePlacement&) const = default;
};

// The picture placed in a space of CSS pixels on a display of ratio device pixels a CSS
// pixel (devicePixelRatio), when the page opened with openingRatio: a ratio grown since
// then is the browser's zoom.
PagePlacement PlaceOnPage(double spaceWidth, double spaceHeight, double ratio, double openingRatio,
                          Size picture, Fit fit);

}  // namespace daltrove
