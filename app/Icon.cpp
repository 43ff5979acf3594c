// The icon: a blue field, a white frame inside its edge and the yellow arrow in the middle,
// its shaft drawn long enough for it to read as an arrow at any size.

#include "app/Icon.h"

#include <algorithm>

#include "platform/Font.h"

namespace daltrove {

namespace {

constexpr uint8_t DoubleArrow = 29;
// The pull-downs' colours: white on blue, the hot keys yellow.
constexpr uint8_t FieldColour = 1;   // blue
constexpr uint8_t FrameColour = 15;  // white
constexpr uint8_t ArrowColour = 14;  // yellow

bool Dot(const Font& font, int column, int line) {
  return (font.Glyph(DoubleArrow)[line] & (0x80 >> column)) != 0;
}

}  // namespace

Picture DaltroveIcon(int pixels) {
  Picture icon{pixels, pixels,
               std::vector<uint8_t>(static_cast<size_t>(pixels) * pixels, FieldColour)};
  auto put = [&](int x, int y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < pixels && y < pixels)
      icon.pixels[static_cast<size_t>(y) * pixels + x] = colour;
  };
  // The frame: a line `thick` wide, as far in from the edge.
  int thick = std::max(1, pixels / 24);
  for (int y = thick; y < pixels - thick; ++y) {
    for (int x = thick; x < pixels - thick; ++x) {
      bool inside =
          x >= 2 * thick && x < pixels - 2 * thick && y >= 2 * thick && y < pixels - 2 * thick;
      if (!inside) put(x, y, FrameColour);
    }
  }
  // The arrow: the glyph's inked dots, a frame's width clear of the frame, its heads at a
  // whole multiple and the shaft between them drawn across the room left.
  const Font& font = VgaFont();
  int left = 8, right = -1, top = font.height, bottom = -1;
  for (int line = 0; line < font.height; ++line) {
    for (int column = 0; column < 8; ++column) {
      if (!Dot(font, column, line)) continue;
      left = std::min(left, column);
      right = std::max(right, column);
      top = std::min(top, line);
      bottom = std::max(bottom, line);
    }
  }
  if (right < 0) return icon;
  auto dots = [&](int column) {
    int count = 0;
    for (int line = top; line <= bottom; ++line) count += Dot(font, column, line);
    return count;
  };
  // A head ends at its last column of more than one dot, counted from its tip.
  int leftHead = left;
  for (int column = left; column <= right && (column == left || dots(column) > 1); ++column)
    leftHead = column;
  int rightHead = right;
  for (int column = right; column >= left && (column == right || dots(column) > 1); --column)
    rightHead = column;
  int room = pixels - 6 * thick;
  int scale = std::max(1, room / 11);
  int headsWidth = (leftHead - left + 1 + right - rightHead + 1) * scale;
  int width = std::max(room, headsWidth + 2 * scale);
  int x0 = (pixels - width) / 2;
  int y0 = (pixels - (bottom - top + 1) * scale) / 2;
  auto block = [&](int x, int line) {
    for (int dy = 0; dy < scale; ++dy) put(x, y0 + (line - top) * scale + dy, ArrowColour);
  };
  for (int line = top; line <= bottom; ++line) {
    for (int x = 0; x < width; ++x) {
      // The glyph's column under x: the heads as they are, the shaft's first column between.
      int column = leftHead + 1;
      if (x < (leftHead - left + 1) * scale) {
        column = left + x / scale;
      } else if (x >= width - (right - rightHead + 1) * scale) {
        column = rightHead + (x - (width - (right - rightHead + 1) * scale)) / scale;
      }
      if (Dot(font, column, line)) block(x0 + x, line);
    }
  }
  return icon;
}

}  // namespace daltrove
