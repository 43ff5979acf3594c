// The picture's place and scale in a space, by the chosen scaling and aspect.

#include "platform/PictureLayout.h"

#include <algorithm>
#include <cstdint>

namespace daltrove {

namespace {

// The shape's width and height as whole numbers: 4:3, or the picture's own.
Size Shape(Size picture, Aspect aspect) {
  return aspect == Aspect::Monitor ? Size{4, 3} : picture;
}

// a * b / c rounded to the nearest whole number, for sizes (never negative).
int ScaledRound(int a, int b, int c) {
  int64_t product = static_cast<int64_t>(a) * b;
  return static_cast<int>((2 * product + c) / (2 * static_cast<int64_t>(c)));
}

}  // namespace

Size NaturalSize(Size picture, Aspect aspect) {
  if (aspect == Aspect::Square) return picture;
  return {picture.width, ScaledRound(picture.width, 3, 4)};
}

Layout LayOutAt(Size space, Size picture, Size size) {
  int prescaleX = std::max(1, picture.width > 0 ? size.width / picture.width : 1);
  int prescaleY = std::max(1, picture.height > 0 ? size.height / picture.height : 1);
  bool filtered =
      size.width != picture.width * prescaleX || size.height != picture.height * prescaleY;
  return {(space.width - size.width) / 2,
          (space.height - size.height) / 2,
          size.width,
          size.height,
          prescaleX,
          prescaleY,
          filtered};
}

Layout LayOut(Size space, Size picture, Fit fit) {
  Size natural = NaturalSize(picture, fit.aspect);
  if (natural.width <= 0 || natural.height <= 0) return LayOutAt(space, picture, picture);
  if (fit.scaling == Scaling::Whole) {
    int scale = std::max(1, std::min(space.width / natural.width, space.height / natural.height));
    return LayOutAt(space, picture, {natural.width * scale, natural.height * scale});
  }
  // As wide as the space when the space is narrower than the shape, else as tall.
  Size shape = Shape(picture, fit.aspect);
  int64_t across = static_cast<int64_t>(space.width) * shape.height;
  int64_t down = static_cast<int64_t>(space.height) * shape.width;
  Size size =
      across <= down
          ? Size{space.width,
                 std::min(space.height, ScaledRound(space.width, shape.height, shape.width))}
          : Size{std::min(space.width, ScaledRound(space.height, shape.width, shape.height)),
                 space.height};
  size.width = std::max(size.width, 1);
  size.height = std::max(size.height, 1);
  return LayOutAt(space, picture, size);
}

}  // namespace daltrove
