// The canvas's size and its size on the page.

#include "platform/web/PagePlacement.h"

#include <algorithm>
#include <cmath>

namespace daltrove {

namespace {

constexpr double Slack = 1e-6;  // for a zoom of 1 that division leaves a hair off

}  // namespace

PagePlacement PlaceOnPage(double spaceWidth, double spaceHeight, double ratio, double openingRatio,
                          Size picture, Fit fit) {
  if (ratio <= 0) ratio = 1;
  if (openingRatio <= 0) openingRatio = ratio;
  double zoom = ratio / openingRatio;
  // The space in the display's pixels, which the zoom leaves as they are (but for the
  // margins, which it enlarges).
  Size space{std::max(0, static_cast<int>(spaceWidth * ratio)),
             std::max(0, static_cast<int>(spaceHeight * ratio))};
  Layout fitted = LayOut(space, picture, fit);
  Size natural = NaturalSize(picture, fit.aspect);
  if (fit.scaling == Scaling::Whole) {
    // A whole multiple only where one fits the space and shows each dot at least a CSS
    // pixel as the page opened (a phone's screen of three device pixels a CSS pixel would
    // have it a third of its width); else the best fit.
    int scale = fitted.width / std::max(1, natural.width);
    if (fitted.width > space.width || fitted.height > space.height ||
        scale + Slack < openingRatio) {
      fit.scaling = Scaling::Fill;
      fitted = LayOut(space, picture, fit);
    }
  }
  Size size{fitted.width, fitted.height};
  if (fit.scaling == Scaling::Whole) {
    // Zoomed in, the next whole multiple up, so that every step of the zoom enlarges it;
    // zoomed out, the one below.
    int scale = fitted.width / std::max(1, natural.width);
    double exact = scale * zoom;
    double whole = zoom >= 1 ? std::ceil(exact - Slack) : std::floor(exact + Slack);
    int zoomed = std::max(1, static_cast<int>(whole));
    size = {natural.width * zoomed, natural.height * zoomed};
  } else {
    size = {std::max(1, static_cast<int>(std::lround(fitted.width * zoom))),
            std::max(1, static_cast<int>(std::lround(fitted.height * zoom)))};
  }
  Layout shown = LayOutAt(size, picture, size);
  PagePlacement placement{picture.width, picture.height, size.width / ratio, size.height / ratio,
                          shown.filtered};
  if (shown.filtered) {
    placement.canvasWidth = picture.width * shown.prescaleX;
    placement.canvasHeight = picture.height * shown.prescaleY;
  }
  return placement;
}

}  // namespace daltrove
