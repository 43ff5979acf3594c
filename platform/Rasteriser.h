// The text screen as the VGA draws it: cells of 9 dots by the font's height (the ninth
// dot blank, or for the line-drawing codes C0h-DFh a copy of the eighth, so that lines
// join), doubled in width in the 40-column modes, the colours by their CGA number, blink
// and the cursor by their phase. A pure function that every host with pixels shares.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Display.h"
#include "platform/Font.h"
#include "platform/Host.h"

namespace daltrove {

constexpr int CellDots = 9;  // dots of a cell across, in the 80-column modes

// A picture of the screen, one CGA colour number (0-15) a pixel, row after row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool operator==(const Picture&) const = default;
};

// A rectangle of a picture's pixels; empty when w or h is 0.
struct PixelRect {
  int x;
  int y;
  int w;
  int h;
  bool Empty() const { return w <= 0 || h <= 0; }
  bool operator==(const PixelRect&) const = default;
};

// A rectangle of a frame's cells.
struct CellRect {
  int column;
  int row;
  int columns;
  int rows;
  bool operator==(const CellRect&) const = default;
};

// The picture's size for a frame: 720 x 400 for 80 x 25 with the 16-line font.
int PictureWidth(const Frame& frame);
int PictureHeight(const Frame& frame, const Font& font);

// Draws frame into picture, which takes the frame's size.
void Rasterise(const Frame& frame, const Font& font, BlinkPhase phase, Picture& picture);
// Draws the cells of frame within cells into picture, which has the frame's size already:
// each cell's pixels are those Rasterise gives it.
void RasteriseCells(const Frame& frame, const Font& font, BlinkPhase phase, const CellRect& cells,
                    Picture& picture);
// The pixels of a rectangle of cells on a picture of frame.
PixelRect PixelsOfCells(const CellRect& cells, const Frame& frame, const Font& font);

// The picture in bytes R, G, B, 255 for each pixel (a canvas's ImageData, a PNG row).
void ToRgba(const Picture& picture, uint8_t* rgba);
// The part of the picture within part, into rgba, which holds the whole picture so.
void ToRgba(const Picture& picture, const PixelRect& part, uint8_t* rgba);
// The picture as 0xAARRGGBB words (an SDL texture of format ARGB8888).
void ToArgb(const Picture& picture, uint32_t* argb);

}  // namespace daltrove
