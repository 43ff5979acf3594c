// The renderer: the CGA palette's stand-ins per colour tier, the monochrome display's
// styles as SGR, the glyphs in either encoding, then the diff of a frame against what the
// terminal shows.

#include "platform/terminal/Renderer.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/Cp437.h"
#include "platform/terminal/SevenBitGlyphs.h"

namespace daltrove {

namespace {

// The ANSI colour number (red 1, green 2, blue 4) of each CGA colour (blue 1, green 2, red 4).
constexpr int AnsiOfCga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The monochrome display's styles.
enum MonoStyle : uint16_t { Normal, Bold, Underline, BoldUnderline, Reverse };
constexpr uint16_t MonoBase = 0x100;

// The 256-colour palette entry nearest to an RGB colour, from the colour cube and the grey
// ramp (entries 16 to 255; the first sixteen are themed by the user).
int Nearest256Of(Rgb c) {
  constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
  int best = 16;
  long bestDistance = -1;
  auto consider = [&](int index, int r, int g, int b) {
    long d = long{r - c.r} * (r - c.r) + long{g - c.g} * (g - c.g) + long{b - c.b} * (b - c.b);
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = index;
    }
  };
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b)
        consider(16 + 36 * r + 6 * g + b, levels[r], levels[g], levels[b]);
    }
  }
  for (int i = 0; i < 24; ++i) consider(232 + i, 8 + 10 * i, 8 + 10 * i, 8 + 10 * i);
  return best;
}

int Nearest256(int cga) {
  static const auto table = [] {
    std::array<int, 16> nearest{};
    for (int i = 0; i < 16; ++i) nearest[static_cast<size_t>(i)] = Nearest256Of(CgaPalette[i]);
    return nearest;
  }();
  return table[static_cast<size_t>(cga)];
}

void AppendNumber(std::string& out, int n) {
  char text[12];
  int length = std::snprintf(text, sizeof text, "%d", n);
  out.append(text, static_cast<size_t>(length));
}

void AppendCup(std::string& out, int row, int column) {  // 1-based
  out += "\x1b[";
  AppendNumber(out, row);
  out += ';';
  AppendNumber(out, column);
  out += 'H';
}

// The monochrome display's style of an attribute, or -1 for a cell that shows nothing.
int MonoStyleOf(uint8_t attr) {
  MonoLook look = MonoLookOf(attr);
  if (!look.visible) return -1;
  if (look.reverse) return Reverse;
  if (look.underline) return look.bright ? BoldUnderline : Underline;
  return look.bright ? Bold : Normal;
}

}  // namespace

std::string LinuxPaletteSequence() {
  std::string out;
  for (int ansi = 0; ansi < 16; ++ansi) {
    int cga = 0;
    while (AnsiOfCga[cga] != (ansi & 7)) ++cga;
    const Rgb& c = CgaPalette[cga | (ansi & 8)];
    char entry[16];
    std::snprintf(entry, sizeof entry, "\x1b]P%X%02X%02X%02X", ansi, c.r, c.g, c.b);
    out += entry;
  }
  return out;
}

Renderer::Shown Renderer::Appearance(uint8_t ch, uint8_t attr, bool mono, bool blinkVisible) const {
  bool hidden = (attr & 0x80) != 0 && !blinkVisible;
  if (ch == 0) ch = ' ';
  if (!mono) return {hidden ? static_cast<uint8_t>(' ') : ch, static_cast<uint16_t>(attr & 0x7F)};
  int style = MonoStyleOf(attr);
  if (style < 0) return {' ', MonoBase + Normal};
  if (hidden) {
    ch = ' ';
    if (style == Underline) style = Normal;
    if (style == BoldUnderline) style = Bold;
  }
  return {ch, static_cast<uint16_t>(MonoBase + style)};
}

void Renderer::AppendGlyph(std::string& out, uint8_t ch, Charset& charset) const {
  if (glyphs_ == GlyphEncoding::Utf8) {
    AppendUtf8(out, Cp437ToUnicode[ch]);
    return;
  }
  const SevenBitGlyph& glyph = Cp437SevenBit[ch];
  Charset want = glyph.graphics ? Charset::Graphics : Charset::Ascii;
  bool either = !glyph.graphics && SameInBothSets(glyph.ch) && charset != Charset::Unknown;
  if (charset != want && !either) {
    out += glyph.graphics ? "\x1b(0" : AsciiSet;
    charset = want;
  }
  out += glyph.ch;
}

void Renderer::Invalidate() {
  valid_ = false;
  noticeShown_ = false;
  style_ = 0xFFFF;
  atColumn_ = atRow_ = -1;
  cursorVisible_ = -1;
  cursorShape_ = -1;
  charset_ = Charset::Unknown;
}

std::string Renderer::SgrOfStyle(uint16_t style, uint16_t from) const {
  if (style >= MonoBase) {
    switch (style - MonoBase) {
      case Bold:
        return "\x1b[0;1m";
      case Underline:
        return "\x1b[0;4m";
      case BoldUnderline:
        return "\x1b[0;1;4m";
      case Reverse:
        return "\x1b[0;7m";
      default:
        return "\x1b[0m";
    }
  }
  int fg = style & 0x0F;
  int bg = (style >> 4) & 0x07;
  if (tier_ == ColourTier::Ansi8 || tier_ == ColourTier::Monochrome) {
    // Bright is bold here, and only a reset takes bold away: always the whole style.
    std::string out = fg & 8 ? "\x1b[0;1;" : "\x1b[0;";
    AppendNumber(out, 30 + AnsiOfCga[fg & 7]);
    out += ';';
    AppendNumber(out, 40 + AnsiOfCga[bg]);
    out += 'm';
    return out;
  }
  bool known = from < MonoBase;
  bool newForeground = !known || (from & 0x0F) != fg;
  bool newBackground = !known || ((from >> 4) & 0x07) != bg;
  std::string out = "\x1b[";
  if (newForeground) AppendColour(out, fg, false);
  if (newForeground && newBackground) out += ';';
  if (newBackground) AppendColour(out, bg, true);
  out += 'm';
  return out;
}

void Renderer::AppendColour(std::string& out, int cga, bool background) const {
  switch (tier_) {
    case ColourTier::TrueColour: {
      char text[24];
      const Rgb& c = CgaPalette[cga];
      std::snprintf(text, sizeof text, "%d8;2;%d;%d;%d", background ? 4 : 3, c.r, c.g, c.b);
      out += text;
      break;
    }
    case ColourTier::Palette256:
      out += background ? "48;5;" : "38;5;";
      AppendNumber(out, Nearest256(cga));
      break;
    case ColourTier::LinuxConsole:
      // The console's 90-97 also turn bold on and 30-37 never turn it off, so every
      // foreground says its intensity: bold is the bright half of its palette.
      if (background) {
        AppendNumber(out, 40 + AnsiOfCga[cga]);
      } else {
        out += cga & 8 ? "1;" : "22;";
        AppendNumber(out, 30 + AnsiOfCga[cga & 7]);
      }
      break;
    default:
      if (background) {
        AppendNumber(out, 40 + AnsiOfCga[cga]);
      } else {
        AppendNumber(out, (cga & 8 ? 90 : 30) + AnsiOfCga[cga & 7]);
      }
      break;
  }
}

std::string Renderer::Sgr(uint8_t attr, uint8_t mode) const {
  bool mono = mode == 7 || tier_ == ColourTier::Monochrome;
  return SgrOfStyle(Appearance('A', attr, mono, true).style);
}

std::string Renderer::Notice(const Frame& frame, int termColumns, int termRows) const {
  char text[160];
  std::snprintf(text, sizeof text,
                "Daltrove needs a terminal of at least %d x %d. This one is %d x %d: "
                "please make it larger.",
                frame.columns, frame.rows, termColumns, termRows);
  std::string words = text;
  std::string out = "\x1b[0m\x1b[2J\x1b[?25l";
  if (glyphs_ == GlyphEncoding::DecGraphics) out += AsciiSet;
  // Words wrapped to the terminal's width, one line after another from the top.
  int row = 1;
  size_t pos = 0;
  size_t width = static_cast<size_t>(std::max(termColumns, 1));
  while (pos < words.size() && row <= std::max(termRows, 1)) {
    size_t end = std::min(words.size(), pos + width);
    if (end < words.size()) {
      size_t space = words.rfind(' ', end);
      if (space != std::string::npos && space > pos) end = space;
    }
    AppendCup(out, row++, 1);
    out += words.substr(pos, end - pos);
    pos = end;
    while (pos < words.size() && words[pos] == ' ') ++pos;
  }
  return out;
}

void Renderer::PlaceCursor(std::string& out, const Frame& frame, int offsetColumn, int offsetRow) {
  bool want = frame.cursorVisible && frame.cursorColumn >= 0 &&
              frame.cursorColumn < frame.columns && frame.cursorRow >= 0 &&
              frame.cursorRow < frame.rows;
  if (!want) {
    if (cursorVisible_ != 0) out += "\x1b[?25l";
    cursorVisible_ = 0;
    return;
  }
  if (atColumn_ != frame.cursorColumn || atRow_ != frame.cursorRow) {
    AppendCup(out, offsetRow + frame.cursorRow + 1, offsetColumn + frame.cursorColumn + 1);
    atColumn_ = frame.cursorColumn;
    atRow_ = frame.cursorRow;
  }
  // A cursor that starts in the upper half of the character cell is a block.
  int cellLines = frame.mode == 7 ? 14 : 8;
  int shape = frame.cursorStart <= frame.cursorEnd && frame.cursorStart >= cellLines / 2 ? 1 : 0;
  if (shape != cursorShape_) {
    if (tier_ == ColourTier::LinuxConsole) {
      out += shape == 1 ? "\x1b[?2c" : "\x1b[?6c";
    } else {
      out += shape == 1 ? "\x1b[3 q" : "\x1b[1 q";
    }
    cursorShape_ = shape;
  }
  if (cursorVisible_ != 1) out += "\x1b[?25h";
  cursorVisible_ = 1;
}

std::string Renderer::Render(const Frame& frame, bool blinkVisible, int termColumns, int termRows) {
  std::string out;
  bool sizeChanged = termColumns != termColumns_ || termRows != termRows_;
  termColumns_ = termColumns;
  termRows_ = termRows;
  if (termColumns < frame.columns || termRows < frame.rows) {
    if (!noticeShown_ || sizeChanged) {
      out = Notice(frame, termColumns, termRows);
      if (glyphs_ == GlyphEncoding::DecGraphics) charset_ = Charset::Ascii;
    }
    noticeShown_ = true;
    valid_ = false;
    hasBlink_ = false;
    cursorVisible_ = 0;
    return out;
  }

  size_t cells = static_cast<size_t>(frame.columns) * static_cast<size_t>(frame.rows);
  if (!valid_ || sizeChanged || noticeShown_ || frame.columns != columns_ || frame.rows != rows_) {
    out += "\x1b[0m\x1b[2J";
    shown_.assign(cells, Unknown);
    style_ = 0xFFFF;
    atColumn_ = atRow_ = -1;
    columns_ = frame.columns;
    rows_ = frame.rows;
    valid_ = true;
    noticeShown_ = false;
  }
  int offsetColumn = (termColumns - frame.columns) / 2;
  int offsetRow = (termRows - frame.rows) / 2;
  bool mono = frame.mode == 7 || tier_ == ColourTier::Monochrome;

  hasBlink_ = false;
  for (int row = 0; row < frame.rows; ++row) {
    for (int column = 0; column < frame.columns; ++column) {
      size_t i = static_cast<size_t>(row) * static_cast<size_t>(frame.columns) +
                 static_cast<size_t>(column);
      uint8_t ch = frame.cells[2 * i];
      uint8_t attr = frame.cells[2 * i + 1];
      if (attr & 0x80) hasBlink_ = true;
      Shown cell = Appearance(ch, attr, mono, blinkVisible);
      if (cell == shown_[i]) continue;
      if (atRow_ != row || atColumn_ != column) {
        AppendCup(out, offsetRow + row + 1, offsetColumn + column + 1);
      }
      if (cell.style != style_) {
        out += SgrOfStyle(cell.style, style_);
        style_ = cell.style;
      }
      AppendGlyph(out, cell.ch, charset_);
      shown_[i] = cell;
      atRow_ = row;
      // At the terminal's last column the cursor stays put (autowrap is off).
      atColumn_ = offsetColumn + column + 1 < termColumns ? column + 1 : -1;
    }
  }
  PlaceCursor(out, frame, offsetColumn, offsetRow);
  return out;
}

std::string Renderer::MainScreenLines(const Frame& frame, int termColumns) const {
  bool mono = frame.mode == 7 || tier_ == ColourTier::Monochrome;
  auto blank = [&](int row, int column) {
    size_t i =
        static_cast<size_t>(row) * static_cast<size_t>(frame.columns) + static_cast<size_t>(column);
    uint8_t ch = frame.cells[2 * i];
    uint8_t attr = frame.cells[2 * i + 1];
    bool noGlyph = ch == 0 || ch == ' ' || ch == 255;
    bool noBackground = mono ? MonoStyleOf(attr) != Reverse : (attr & 0x70) == 0;
    return noGlyph && noBackground;
  };
  int first = -1;
  int last = -1;
  for (int row = 0; row < frame.rows; ++row) {
    for (int column = 0; column < frame.columns; ++column) {
      if (blank(row, column)) continue;
      if (first < 0) first = row;
      last = row;
      break;
    }
  }
  std::string out;
  if (first < 0) return out;
  int offsetColumn = std::max(0, (termColumns - frame.columns) / 2);
  Charset charset = Charset::Ascii;
  for (int row = first; row <= last; ++row) {
    int from = 0;
    int to = frame.columns - 1;
    while (from <= to && blank(row, from)) ++from;
    while (to >= from && blank(row, to)) --to;
    out.append(static_cast<size_t>(offsetColumn + from), ' ');
    uint16_t style = 0xFFFF;
    for (int column = from; column <= to; ++column) {
      size_t i = static_cast<size_t>(row) * static_cast<size_t>(frame.columns) +
                 static_cast<size_t>(column);
      Shown cell = Appearance(frame.cells[2 * i], frame.cells[2 * i + 1], mono, true);
      if (cell.style != style) {
        out += SgrOfStyle(cell.style, style);
        style = cell.style;
      }
      AppendGlyph(out, cell.ch, charset);
    }
    out += "\x1b[0m\r\n";
  }
  if (charset == Charset::Graphics) out += AsciiSet;
  return out;
}

}  // namespace daltrove
