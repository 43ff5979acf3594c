// The rasteriser: each cell's colours from its attribute (colour or monochrome), its
// glyph's scan lines with the ninth dot, the underline of the monochrome display, and the
// cursor over the scan lines the BIOS holds for it.

#include "platform/Rasteriser.h"

#include <array>
#include <bit>
#include <cstring>

#include "platform/Display.h"

namespace daltrove {

namespace {

constexpr uint8_t MonoNormal = 7;   // light grey
constexpr uint8_t MonoBright = 15;  // white

struct CellLook {
  uint8_t foreground;  // colour number of the glyph's dots
  uint8_t background;  // colour number of the rest
  bool underline;      // the monochrome display's line under the glyph
  bool glyph;          // the glyph shows (not blinked away, not invisible)
};

CellLook LookOf(uint8_t attr, bool mono, bool blinkShown) {
  bool shown = (attr & BlinkAttr) == 0 || blinkShown;
  if (!mono)
    return {static_cast<uint8_t>(attr & 0x0F), static_cast<uint8_t>((attr >> 4) & 7), false, shown};
  MonoLook look = MonoLookOf(attr);
  if (!look.visible) return {0, 0, false, false};
  if (look.reverse) return {0, MonoNormal, false, shown};
  return {look.bright ? MonoBright : MonoNormal, 0, look.underline && shown, shown};
}

// The first eight dots of a glyph line (bit 7 the first) as eight bytes, 0xFF where a dot
// is, the first dot in the first byte: a line of an 80-column cell is drawn in one store.
constexpr std::array<uint64_t, 256> DotMasks = [] {
  std::array<uint64_t, 256> masks{};
  for (unsigned dots = 0; dots < 256; ++dots) {
    for (unsigned i = 0; i < 8; ++i) {
      if ((dots >> (7 - i)) & 1) {
        unsigned byte = std::endian::native == std::endian::little ? i : 7 - i;
        masks[dots] |= uint64_t{0xFF} << (8 * byte);
      }
    }
  }
  return masks;
}();

constexpr uint64_t EachByte = 0x0101010101010101;

bool IsLineDrawing(uint8_t ch) {
  return ch >= 0xC0 && ch <= 0xDF;
}

// The cursor's scan lines in a cell of `height` lines: the BIOS holds them in lines of an
// 8-line cell (the colour modes) or a 14-line one (monochrome), so they are scaled.
bool CursorLines(const Frame& frame, int height, int& first, int& last) {
  if (frame.cursorStart > frame.cursorEnd) return false;
  int biosLines = CursorCellLines(frame.mode);
  first = frame.cursorStart * height / biosLines;
  last = (frame.cursorEnd + 1) * height / biosLines - 1;
  if (last >= height) last = height - 1;
  return first <= last;
}

}  // namespace

int PictureWidth(const Frame& frame) {
  return frame.columns * CellDots * (frame.columns <= 40 ? 2 : 1);
}

int PictureHeight(const Frame& frame, const Font& font) {
  return frame.rows * font.height;
}

void Rasterise(const Frame& frame, const Font& font, BlinkPhase phase, Picture& picture) {
  picture.width = PictureWidth(frame);
  picture.height = PictureHeight(frame, font);
  // Every pixel is drawn below, so a picture of the same size is not cleared first; a new
  // size's pixels come zeroed by a memset (libc++'s assign(n, 0) filled them a byte at a
  // time in the page).
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  RasteriseCells(frame, font, phase, {0, 0, frame.columns, frame.rows}, picture);
}

void RasteriseCells(const Frame& frame, const Font& font, BlinkPhase phase, const CellRect& cells,
                    Picture& picture) {
  int widen = frame.columns <= 40 ? 2 : 1;
  bool mono = IsMonochromeMode(frame.mode);
  int underlineRow = font.height - 2;
  int cursorFirst = 0;
  int cursorLast = -1;
  bool cursor = frame.cursorVisible && phase.cursor &&
                CursorLines(frame, font.height, cursorFirst, cursorLast);

  for (int row = cells.row; row < cells.row + cells.rows; ++row) {
    for (int column = cells.column; column < cells.column + cells.columns; ++column) {
      size_t cell = static_cast<size_t>(row) * frame.columns + column;
      uint8_t ch = frame.cells[2 * cell];
      uint8_t attr = frame.cells[2 * cell + 1];
      CellLook look = LookOf(attr, mono, phase.text);
      const uint8_t* glyph = font.Glyph(ch);
      bool cursorHere = cursor && column == frame.cursorColumn && row == frame.cursorRow;
      for (int line = 0; line < font.height; ++line) {
        // Nine dots, the ninth in bit 0 of the extended line.
        unsigned dots = look.glyph ? glyph[line] : 0;
        dots = dots << 1 | (IsLineDrawing(ch) ? dots & 1 : 0);
        if (look.underline && line == underlineRow) dots = 0x1FF;
        uint8_t foreground = look.foreground;
        if (cursorHere && line >= cursorFirst && line <= cursorLast) {
          dots = 0x1FF;
          foreground = mono ? LookOf(attr, true, true).foreground : attr & 0x0F;
        }
        uint8_t* out =
            &picture.pixels[(static_cast<size_t>(row) * font.height + line) * picture.width +
                            static_cast<size_t>(column) * CellDots * widen];
        const uint8_t colour[2] = {look.background, foreground};
        if (widen == 1) {
          uint64_t mask = DotMasks[dots >> 1];
          uint64_t eight = (EachByte * foreground & mask) | (EachByte * look.background & ~mask);
          std::memcpy(out, &eight, sizeof eight);
          out[8] = colour[dots & 1];
        } else {
          for (int dot = 0; dot < CellDots; ++dot) {
            out[2 * dot] = out[2 * dot + 1] = colour[(dots >> (CellDots - 1 - dot)) & 1];
          }
        }
      }
    }
  }
}

PixelRect PixelsOfCells(const CellRect& cells, const Frame& frame, const Font& font) {
  int width = CellDots * (frame.columns <= 40 ? 2 : 1);
  return {cells.column * width, cells.row * font.height, cells.columns * width,
          cells.rows * font.height};
}

void ToRgba(const Picture& picture, uint8_t* rgba) {
  ToRgba(picture, {0, 0, picture.width, picture.height}, rgba);
}

void ToRgba(const Picture& picture, const PixelRect& part, uint8_t* rgba) {
  for (int y = part.y; y < part.y + part.h; ++y) {
    size_t at = static_cast<size_t>(y) * picture.width + part.x;
    uint8_t* out = rgba + 4 * at;
    for (int x = 0; x < part.w; ++x) {
      const Rgb& c = CgaPalette[picture.pixels[at + x] & 0x0F];
      *out++ = c.r;
      *out++ = c.g;
      *out++ = c.b;
      *out++ = 0xFF;
    }
  }
}

void ToArgb(const Picture& picture, uint32_t* argb) {
  for (uint8_t colour : picture.pixels) {
    const Rgb& c = CgaPalette[colour & 0x0F];
    *argb++ = 0xFF000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
  }
}

}  // namespace daltrove
