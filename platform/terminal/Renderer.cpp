// The renderer: what each cell shows, the glyphs in either encoding, the cursor moves,
// then the diff of a frame against what the terminal shows.

#include "platform/terminal/Renderer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Cp437.h"
#include "platform/Display.h"
#include "platform/terminal/Csi.h"
#include "platform/terminal/SevenBitGlyphs.h"

namespace daltrove {

namespace {

// Gaps of at most this many unchanged cells may be rewritten instead of moved over.
constexpr int BridgeCells = 3;

// A character the top row may hold for a terminal a row short to leave the row out: a
// blank or the backdrop's shade.
bool Backdrop(uint8_t ch) {
  return ch == 0 || ch == ' ' || ch == 255 || ch == 176;
}

}  // namespace

Renderer::Shown Renderer::Appearance(uint8_t ch, uint8_t attr, bool mono, bool blinkVisible) const {
  bool hidden = (attr & BlinkAttr) != 0 && !blinkVisible;
  if (ch == 0 || hidden) ch = ' ';
  if (!mono) {
    if (ch == ' ') return {ch, NoInk, static_cast<uint16_t>(BlankStyle | (attr & 0x70))};
    return {ch, NoInk, static_cast<uint16_t>(attr & 0x7F)};
  }
  int style = MonoStyleOf(attr);
  if (style < 0) return {' ', NoInk, MonoBase + Normal};
  // A blank shows neither bold nor, when the cell is hidden, its underline.
  if (hidden && style == BoldUnderline) style = Bold;
  if (hidden && style == Underline) style = Normal;
  if (ch == ' ' && style == Bold) style = Normal;
  if (ch == ' ' && style == BoldUnderline) style = Underline;
  return {ch, NoInk, static_cast<uint16_t>(MonoBase + style)};
}

Utf8Glyphs Cp437Utf8Glyphs() {
  Utf8Glyphs glyphs{};
  for (size_t ch = 0; ch < glyphs.size(); ++ch) {
    std::string text;
    AppendUtf8(text, Cp437ToUnicode[ch]);
    glyphs[ch].length = static_cast<uint8_t>(text.size());
    std::memcpy(glyphs[ch].bytes, text.data(), text.size());
  }
  return glyphs;
}

void Renderer::AppendGlyph(std::string& out, uint8_t ch, Charset& charset) const {
  if (glyphs_ == GlyphEncoding::Utf8) {
    out.append(utf8_[ch].bytes, utf8_[ch].length);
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

void Renderer::AppendCell(std::string& out, const Shown& cell, Pen& pen) const {
  rendition_.AppendSgr(out, cell.style, pen.style);
  AppendGlyph(out, cell.ch, pen.charset);
}

void Renderer::Invalidate() {
  valid_ = false;
  noticeShown_ = false;
  pen_ = {PenUnknown, Charset::Unknown};
  atColumn_ = atRow_ = -1;
  cursorVisible_ = -1;
  cursorShape_ = -1;
}

std::string Renderer::Sgr(uint8_t attr, uint8_t mode) const {
  bool mono = IsMonochromeMode(mode) || tier_ == ColourTier::Monochrome;
  uint16_t pen = PenReset;
  std::string out;
  rendition_.AppendSgr(out, Appearance('A', attr, mono, true).style, pen);
  return out;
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
    AppendCsi(out, row++, 'H');
    out += words.substr(pos, end - pos);
    pos = end;
    while (pos < words.size() && words[pos] == ' ') ++pos;
  }
  return out;
}

ShortSequence Renderer::Move(int fromColumn, int fromRow, int column, int row) const {
  ShortSequence best;
  if (fromColumn == column && fromRow == row) return best;
  int termRow = offsetRow_ + row + 1;  // 1-based, as the sequences count
  int termColumn = offsetColumn_ + column + 1;
  // A position, its parameters left out where they are 1.
  best += '\x1b';
  best += '[';
  if (termRow > 1) AppendNumber(best, termRow);
  if (termColumn > 1) {
    best += ';';
    AppendNumber(best, termColumn);
  }
  best += 'H';
  // Along the column, then along the row: relative where the cursor's place is known, else
  // (or where shorter) to the row and column given.
  ShortSequence vertical;
  if (fromRow != row) {
    if (fromRow >= 0 && row > fromRow) {
      AppendCsi(vertical, row - fromRow, 'B');  // CUD
      if (static_cast<size_t>(row - fromRow) < vertical.size()) {
        vertical = {};
        vertical.Repeat('\n', row - fromRow);  // LF keeps the column
      }
    } else if (fromRow >= 0) {
      AppendCsi(vertical, fromRow - row, 'A');  // CUU
    }
    ShortSequence to;
    AppendCsi(to, termRow, 'd');  // VPA
    if (vertical.empty() || to.size() < vertical.size()) vertical = to;
  }
  ShortSequence horizontal;
  if (fromColumn != column) {
    if (fromColumn >= 0 && column > fromColumn) {
      AppendCsi(horizontal, column - fromColumn, 'C');  // CUF
    } else if (fromColumn >= 0) {
      AppendCsi(horizontal, fromColumn - column, 'D');  // CUB
      if (static_cast<size_t>(fromColumn - column) < horizontal.size()) {
        horizontal = {};
        horizontal.Repeat('\b', fromColumn - column);  // BS each
      }
    }
    ShortSequence to;
    if (termColumn > 1) {
      AppendCsi(to, termColumn, 'G');  // CHA
    } else {
      to += '\r';
    }
    if (horizontal.empty() || to.size() < horizontal.size()) horizontal = to;
  }
  if (vertical.size() + horizontal.size() < best.size()) {
    best = vertical;
    best += horizontal;
  }
  // To the start of a row below or above.
  if (fromRow >= 0 && fromRow != row && termColumn == 1) {
    ShortSequence start;
    AppendCsi(start, std::abs(row - fromRow), row > fromRow ? 'E' : 'F');  // CNL, CPL
    if (start.size() < best.size()) best = start;
  }
  return best;
}

void Renderer::MoveTo(std::string& out, int column, int row, uint16_t style) {
  if (atRow_ == row && atColumn_ == column) return;
  ShortSequence move = Move(atColumn_, atRow_, column, row);
  if (atRow_ == row && atColumn_ >= 0 && column > atColumn_ && column - atColumn_ <= BridgeCells) {
    // The cells between show what want_ holds already: written again, the pen they leave
    // is counted with the SGR the next cell needs after either way.
    std::string bridge;
    Pen bridged = pen_;
    uint8_t inks[BridgeCells];
    for (int i = atColumn_; i < column; ++i) {
      AppendCell(bridge, want_[static_cast<size_t>(i)], bridged);
      inks[i - atColumn_] = InkOf(bridged.style);
    }
    uint16_t afterBridge = bridged.style;
    uint16_t afterMove = pen_.style;
    std::string sgrBridge;
    std::string sgrMove;
    rendition_.AppendSgr(sgrBridge, style, afterBridge);
    rendition_.AppendSgr(sgrMove, style, afterMove);
    if (bridge.size() + sgrBridge.size() < move.size() + sgrMove.size()) {
      out += bridge;
      pen_ = bridged;
      Shown* shown = &shown_[static_cast<size_t>(row) * static_cast<size_t>(columns_)];
      for (int i = atColumn_; i < column; ++i) shown[i].ink = inks[i - atColumn_];
      atColumn_ = column;
      return;
    }
  }
  out += move.View();
  atColumn_ = column;
  atRow_ = row;
}

int Renderer::NextChange(int row, int from) const {
  const Shown* shown = &shown_[static_cast<size_t>(row) * static_cast<size_t>(columns_)];
  int column = from;
  while (column < columns_ && want_[static_cast<size_t>(column)] == shown[column]) ++column;
  return column;
}

bool Renderer::Repeats(const Shown& cell) const {
  if (glyphs_ == GlyphEncoding::DecGraphics)
    return encodings_.repeatAscii && !Cp437SevenBit[cell.ch].graphics;
  return Cp437ToUnicode[cell.ch] < 0x80 ? encodings_.repeatAscii : encodings_.repeatOthers;
}

uint8_t Renderer::WriteRun(std::string& out, int column, int row, int count, int next) {
  const Shown& cell = want_[static_cast<size_t>(column)];
  Pen pen = pen_;
  std::string written;
  AppendCell(written, cell, pen);
  std::string glyph;
  Charset charset = pen.charset;
  AppendGlyph(glyph, cell.ch, charset);
  // In the 7-bit form only a glyph drawn from ASCII in G0 is repeated.
  bool repeats = Repeats(cell) && (glyphs_ == GlyphEncoding::Utf8 || charset == Charset::Ascii);
  if (repeats && count > 1 &&
      CsiLength(count - 1) < static_cast<size_t>(count - 1) * glyph.size()) {
    AppendCsi(written, count - 1, 'b');
  } else {
    for (int i = 1; i < count; ++i) written += glyph;
  }
  int end = column + count;
  // At the terminal's last column the cursor stays put (autowrap is off).
  bool lastColumn = offsetColumn_ + end >= termColumns_;
  if (encodings_.eraseInColour && (cell.style & (BlankStyle | MonoBase)) == BlankStyle) {
    // Erased, the blanks leave the cursor where they start.
    Pen erasePen = pen_;
    std::string erase;
    rendition_.AppendSgr(erase, cell.style, erasePen.style);
    AppendCsi(erase, count, 'X');
    size_t afterErase = next < columns_ ? Move(column, row, next, row).size() : 0;
    size_t afterWrite = next < columns_ ? Move(lastColumn ? -1 : end, row, next, row).size() : 0;
    if (erase.size() + afterErase < written.size() + afterWrite) {
      out += erase;
      pen_ = erasePen;
      atColumn_ = column;
      atRow_ = row;
      return NoInk;
    }
  }
  out += written;
  pen_ = pen;
  atRow_ = row;
  atColumn_ = lastColumn ? -1 : end;
  return InkOf(pen.style);
}

void Renderer::RenderRow(std::string& out, int row) {
  Shown* shown = &shown_[static_cast<size_t>(row) * static_cast<size_t>(columns_)];
  int column = NextChange(row, 0);
  while (column < columns_) {
    const Shown& cell = want_[static_cast<size_t>(column)];
    MoveTo(out, column, row, cell.style);
    // The run of changed cells like this one; where it is repeated, it may take in
    // unchanged cells like it up to its last changed one.
    int end = column + 1;
    while (end < columns_ && want_[static_cast<size_t>(end)] == cell && !(shown[end] == cell))
      ++end;
    if (Repeats(cell)) {
      int last = end;
      for (int i = end; i < columns_ && want_[static_cast<size_t>(i)] == cell; ++i) {
        if (!(shown[i] == cell)) last = i + 1;
      }
      end = last;
    }
    uint8_t ink = WriteRun(out, column, row, end - column, NextChange(row, end));
    for (int i = column; i < end; ++i) {
      shown[i] = want_[static_cast<size_t>(i)];
      shown[i].ink = ink;
    }
    column = NextChange(row, end);
  }
}

void Renderer::PlaceCursor(std::string& out, const Frame& frame) {
  bool want = frame.cursorVisible && frame.cursorColumn >= 0 &&
              frame.cursorColumn < frame.columns && frame.cursorRow >= firstRow_ &&
              frame.cursorRow < frame.rows;
  if (!want) {
    if (cursorVisible_ != 0) out += "\x1b[?25l";
    cursorVisible_ = 0;
    return;
  }
  size_t at = static_cast<size_t>(frame.cursorRow) * static_cast<size_t>(frame.columns) +
              static_cast<size_t>(frame.cursorColumn);
  Shown& under = shown_[at];
  uint8_t attr = frame.cells[2 * at + 1];
  bool blank = !mono_ && (under.style & (BlankStyle | MonoBase)) == BlankStyle;
  if (blank && under.ink != (attr & 0x0F)) {
    // The blank written again with the foreground as well as the background.
    out += Move(atColumn_, atRow_, frame.cursorColumn, frame.cursorRow).View();
    Shown inked{' ', NoInk, static_cast<uint16_t>((under.style & 0x70) | (attr & 0x0F))};
    AppendCell(out, inked, pen_);
    under.ink = InkOf(pen_.style);
    bool lastColumn = offsetColumn_ + frame.cursorColumn + 1 >= termColumns_;
    atColumn_ = lastColumn ? -1 : frame.cursorColumn + 1;
    atRow_ = frame.cursorRow;
  }
  if (atColumn_ != frame.cursorColumn || atRow_ != frame.cursorRow) {
    out += Move(atColumn_, atRow_, frame.cursorColumn, frame.cursorRow).View();
    atColumn_ = frame.cursorColumn;
    atRow_ = frame.cursorRow;
  }
  // A cursor that starts in the upper half of the character cell is a block.
  int shape = CursorIsUnderline(frame.mode, frame.cursorStart, frame.cursorEnd) ? 1 : 0;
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

void Renderer::Clear(std::string& out, const Frame& frame, bool mono, bool blinkVisible) {
  size_t cells = static_cast<size_t>(frame.columns) * static_cast<size_t>(frame.rows);
  Shown erased = mono ? Shown{' ', NoInk, MonoBase + Normal} : Unknown;
  out += "\x1b[0";
  pen_.style = mono ? MonoBase + Normal : PenReset;
  // Only where the frame fills the terminal: around a centred frame the terminal keeps
  // its own background.
  bool fills = termColumns_ == frame.columns && termRows_ == frame.rows - firstRow_;
  if (!mono && encodings_.eraseInColour && fills) {
    int count[8] = {};
    for (size_t i = static_cast<size_t>(firstRow_ * frame.columns); i < cells; ++i) {
      Shown cell = Appearance(frame.cells[2 * i], frame.cells[2 * i + 1], false, blinkVisible);
      if (cell.style & BlankStyle) ++count[(cell.style >> 4) & 7];
    }
    int bg = static_cast<int>(std::max_element(count, count + 8) - count);
    out += ';';
    rendition_.AppendColour(out, bg, true);
    pen_.style = static_cast<uint16_t>(PenDefaultFg | bg << 4);
    erased = {' ', NoInk, static_cast<uint16_t>(BlankStyle | bg << 4)};
  }
  out += "m\x1b[2J";
  shown_.assign(cells, erased);
  rendered_.assign(2 * cells, 0);
  rowBlink_.assign(static_cast<size_t>(frame.rows), false);
  want_.resize(static_cast<size_t>(frame.columns));
  atColumn_ = atRow_ = -1;
  columns_ = frame.columns;
  rows_ = frame.rows;
  valid_ = true;
  noticeShown_ = false;
}

std::string Renderer::Render(const Frame& frame, bool blinkVisible, int termColumns, int termRows) {
  std::string out;
  bool sizeChanged = termColumns != termColumns_ || termRows != termRows_;
  termColumns_ = termColumns;
  termRows_ = termRows;
  // A terminal a row short, as the common 80 x 24 is, leaves out a top row that shows
  // nothing but blanks and shade, which is the backdrop's top row on every screen.
  int firstRow = 0;
  if (termRows == frame.rows - 1) {
    firstRow = 1;
    for (int column = 0; column < frame.columns; ++column) {
      if (!Backdrop(frame.cells[2 * column])) firstRow = 0;
    }
  }
  if (termColumns < frame.columns || termRows < frame.rows - firstRow) {
    if (!noticeShown_ || sizeChanged) {
      out = Notice(frame, termColumns, termRows);
      pen_ = {PenReset, glyphs_ == GlyphEncoding::DecGraphics ? Charset::Ascii : pen_.charset};
    }
    noticeShown_ = true;
    valid_ = false;
    cursorVisible_ = 0;
    return out;
  }

  bool mono = IsMonochromeMode(frame.mode) || tier_ == ColourTier::Monochrome;
  bool redraw = !valid_ || sizeChanged || noticeShown_ || frame.columns != columns_ ||
                frame.rows != rows_ || firstRow != firstRow_;
  firstRow_ = firstRow;
  if (redraw) Clear(out, frame, mono, blinkVisible);
  offsetColumn_ = (termColumns - frame.columns) / 2;
  offsetRow_ = (termRows - (frame.rows - firstRow)) / 2 - firstRow;
  // Rows whose bytes are those last rendered show what they showed, unless the mode
  // changed or they blink and the phase did.
  bool everyRow = redraw || mono != mono_;
  bool blinkChanged = blinkVisible != blinkVisible_;
  mono_ = mono;
  blinkVisible_ = blinkVisible;

  size_t rowBytes = 2 * static_cast<size_t>(frame.columns);
  for (int row = firstRow; row < frame.rows; ++row) {
    const uint8_t* bytes = frame.cells + static_cast<size_t>(row) * rowBytes;
    uint8_t* last = rendered_.data() + static_cast<size_t>(row) * rowBytes;
    size_t r = static_cast<size_t>(row);
    if (!everyRow && !(blinkChanged && rowBlink_[r]) && std::memcmp(bytes, last, rowBytes) == 0) {
      continue;
    }
    std::memcpy(last, bytes, rowBytes);
    bool blink = false;
    for (int column = 0; column < frame.columns; ++column) {
      uint8_t attr = bytes[2 * column + 1];
      blink = blink || (attr & BlinkAttr) != 0;
      want_[static_cast<size_t>(column)] = Appearance(bytes[2 * column], attr, mono, blinkVisible);
    }
    rowBlink_[r] = blink;
    RenderRow(out, row);
  }
  PlaceCursor(out, frame);
  return out;
}

std::string Renderer::MainScreenLines(const Frame& frame, int termColumns) const {
  bool mono = IsMonochromeMode(frame.mode) || tier_ == ColourTier::Monochrome;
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
    Pen pen{PenReset, charset};
    for (int column = from; column <= to; ++column) {
      size_t i = static_cast<size_t>(row) * static_cast<size_t>(frame.columns) +
                 static_cast<size_t>(column);
      AppendCell(out, Appearance(frame.cells[2 * i], frame.cells[2 * i + 1], mono, true), pen);
    }
    charset = pen.charset;
    out += "\x1b[0m\r\n";
  }
  if (charset == Charset::Graphics) out += AsciiSet;
  return out;
}

}  // namespace daltrove
