// Where a host with pixels puts the text screen's picture in the space it has (a window,
// the whole screen, a page): at the largest whole multiple of its size or as large as the
// space allows, its dots square or shaped as a PC's 4:3 monitor showed the 720x400 picture.
// Pure functions of sizes, the same for the window and the page.
#pragma once

#include <cstdint>

namespace daltrove {

// How large the picture is drawn.
enum class Scaling : uint8_t {
  Whole,  // the largest whole multiple of its size that fits, at least 1
  Fill,   // as large as the space allows, its shape kept
};

// The shape of the picture.
enum class Aspect : uint8_t {
  Square,   // every dot square: 720 x 400 stays 9:5
  Monitor,  // 4:3, as the PC's monitor stretched the 400 lines over its height
};

struct Fit {
  Scaling scaling = Scaling::Whole;
  Aspect aspect = Aspect::Square;
  bool operator==(const Fit&) const = default;
};

struct Size {
  int width;
  int height;
  bool operator==(const Size&) const = default;
};

// Where the picture lands and how it is enlarged: each picture pixel first becomes a block
// of prescaleX x prescaleY pixels (nearest pixel, sharp); when that is not yet width x
// height, the rest, less than a pixel of the block, is scaled with linear filtering.
struct Layout {
  int x;  // the picture's top left in the space; negative when it does not fit
  int y;
  int width;  // its size in the space
  int height;
  int prescaleX;  // the whole multiples of the first, sharp step
  int prescaleY;
  bool filtered;  // the second, filtered step is due: width x height is not the block's
  bool operator==(const Layout&) const = default;
};

// The picture's size at scale 1: as it is, or, on a 4:3 monitor, 3/4 of its width tall.
Size NaturalSize(Size picture, Aspect aspect);

// The picture in a space of the given size, centred.
Layout LayOut(Size space, Size picture, Fit fit);

// The picture drawn at size, centred in space: the whole multiples of its first step and
// whether the filtered step follows.
Layout LayOutAt(Size space, Size picture, Size size);

}  // namespace daltrove
