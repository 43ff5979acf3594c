// The test terminal: a small parser of what the renderer sends.

#include "tests/terminal/TestTerminal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Cp437.h"

namespace daltrove {

// Plays a byte stream onto a grid of cells, so that a test can compare glyphs, looks, cursor and
// counters with what it expects. Feed splits the stream: an ESC goes to Sequence, which passes CSI
// sequences on to Csi, and glyphs go to Print. Print stamps cells with the current pen, which Sgr
// changes, so colours must arrive before the text they apply to. The pen, cursor and character set
// carry over from one Feed to the next, but a sequence cut off at the end of the bytes is not
// resumed.
std::string Printable(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes)
    text += c == 0x1B ? std::string("\\e") : std::string(1, static_cast<char>(c));
  return text;
}

namespace {

// The DEC special graphics set from 5Fh: blank, diamond, checkerboard, HT FF CR LF,
// degree, plus-minus, NL VT, the corners and crossing, scan lines 1 3 5 7 9, the tees,
// the vertical line, less-equal, greater-equal, pi, not-equal, pound, middle dot.
constexpr char32_t DecGraphicsFrom5F[32] = {
    0x0020, 0x25C6, 0x2592, 0x2409, 0x240C, 0x240D, 0x240A, 0x00B0, 0x00B1, 0x2424, 0x240B,
    0x2518, 0x2510, 0x250C, 0x2514, 0x253C, 0x23BA, 0x23BB, 0x2500, 0x23BC, 0x23BD, 0x251C,
    0x2524, 0x2534, 0x252C, 0x2502, 0x2264, 0x2265, 0x03C0, 0x2260, 0x00A3, 0x00B7,
};

std::string DescribeColour(const TermColour& c) {
  char text[24];
  if (c.kind == TermColour::Default) return "default";
  if (c.kind == TermColour::Indexed) {
    std::snprintf(text, sizeof text, "index %u", c.value);
  } else {
    // Six digits with leading zeros, so 0x00AA00 reads #00AA00.
    std::snprintf(text, sizeof text, "#%06X", c.value);
  }
  return text;
}

}  // namespace

// The table is indexed from 5Fh: 'q' is 71h, so entry 12h (18) gives 2500h, the horizontal line.
char32_t DecGraphicsGlyph(char ch) {
  if (ch < 0x5F || ch > 0x7E) return static_cast<char32_t>(ch);
  return DecGraphicsFrom5F[ch - 0x5F];
}

std::string Describe(const Look& look) {
  std::string text = DescribeColour(look.fg) + " on " + DescribeColour(look.bg);
  if (look.bold) text += ", bold";
  if (look.underline) text += ", underline";
  if (look.reverse) text += ", reverse";
  return text;
}

TestTerminal::TestTerminal(int columns, int rows, Features features)
    : columns_(columns), rows_(rows), features_(features) {
  // The pen still has its default look here, so the screen starts as blanks in default colours
  // whatever eraseInColour says.
  cells_.assign(static_cast<size_t>(columns * rows), Erased());
}

// Takes at most the background from the pen; bold, underline, reverse and the foreground never
// reach an erased cell.
TestTerminal::Cell TestTerminal::Erased() const {
  Cell cell{U' ', Look{}};
  if (features_.eraseInColour) cell.look.bg = pen_.bg;
  return cell;
}

// A glyph beyond ASCII takes several bytes, so an offset in this text is not a column number.
std::string TestTerminal::RowText(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) AppendUtf8(text, At(column, row));
  return text;
}

void TestTerminal::Print(char32_t ch) {
  if (graphics_ && ch < 0x80) ch = DecGraphicsGlyph(static_cast<char>(ch));
  cells_[Index(column_, row_)] = Cell{ch, pen_};
  // Kept after translation to Unicode, so REP can store it again without consulting the character
  // set.
  last_ = ch;
  // Autowrap is off: at the last column the cursor stays.
  column_ = std::min(column_ + 1, columns_ - 1);
}

// Parameters apply from left to right, and an unknown one drops the rest while the changes before
// it stay.
void TestTerminal::Sgr(const std::vector<int>& n) {
  if (n.empty()) {
    pen_ = Look{};
    return;
  }
  for (size_t i = 0; i < n.size(); ++i) {
    int p = n[i];
    if (p == 0) {
      pen_ = Look{};
    } else if (p == 1) {
      pen_.bold = true;
    } else if (p == 22) {
      pen_.bold = false;
    } else if (p == 4) {
      pen_.underline = true;
    } else if (p == 24) {
      pen_.underline = false;
    } else if (p == 7) {
      pen_.reverse = true;
    } else if (p == 27) {
      pen_.reverse = false;
    } else if (p >= 30 && p <= 37) {
      pen_.fg = {TermColour::Indexed, static_cast<uint32_t>(p - 30)};
    } else if (p >= 90 && p <= 97) {
      // The bright colours follow the first eight: 94 gives index 12.
      pen_.fg = {TermColour::Indexed, static_cast<uint32_t>(p - 90 + 8)};
    } else if (p >= 40 && p <= 47) {
      pen_.bg = {TermColour::Indexed, static_cast<uint32_t>(p - 40)};
    } else if (p >= 100 && p <= 107) {
      pen_.bg = {TermColour::Indexed, static_cast<uint32_t>(p - 100 + 8)};
    } else if (p == 39) {
      pen_.fg = {};
    } else if (p == 49) {
      pen_.bg = {};
    } else if ((p == 38 || p == 48) && i + 2 < n.size() && n[i + 1] == 5) {
      (p == 38 ? pen_.fg : pen_.bg) = {TermColour::Indexed, static_cast<uint32_t>(n[i + 2])};
      // Steps over the 5 and the index, which would otherwise be read as styles of their own.
      i += 2;
    } else if ((p == 38 || p == 48) && i + 4 < n.size() && n[i + 1] == 2) {
      // 255, 128, 0 packs to 0xFF8000.
      uint32_t rgb = static_cast<uint32_t>(n[i + 2] << 16 | n[i + 3] << 8 | n[i + 4]);
      (p == 38 ? pen_.fg : pen_.bg) = {TermColour::Rgb, rgb};
      i += 4;
    } else {
      ++unknown_;
      return;
    }
  }
}

void TestTerminal::Csi(const std::string& params, char final) {
  bool privateMode = !params.empty() && (params[0] == '?' || params[0] == '>');
  bool intermediate = !params.empty() && params.back() == ' ';
  if (intermediate && final == 'q') return;  // the cursor's shape
  // Handled before the numbers are split, because atoi would read "?25" as 0.
  if (privateMode) {
    if (params == "?25" && (final == 'h' || final == 'l')) cursorVisible_ = final == 'h';
    if (final == 'h' || final == 'l' || final == 'c') return;  // modes, the console's cursor
    ++unknown_;
    return;
  }
  std::vector<int> n;
  // Runs at least once even for empty parameters, so n[0] exists below; an empty field counts as
  // 0, and ";5" gives 0 and 5.
  for (size_t from = 0; from <= params.size();) {
    size_t semicolon = params.find(';', from);
    if (semicolon == std::string::npos) semicolon = params.size();
    n.push_back(std::atoi(params.substr(from, semicolon - from).c_str()));
    from = semicolon + 1;
  }
  int first = std::max(n[0], 1);  // a count or place, where 0 and empty mean 1
  switch (final) {
    case 'H':
      // Places arrive 1-based and are held 0-based, clamped to the screen: "5;10" sets row_ 4 and
      // column_ 9.
      row_ = std::clamp(first, 1, rows_) - 1;
      column_ = std::clamp(n.size() > 1 ? std::max(n[1], 1) : 1, 1, columns_) - 1;
      break;
    case 'A':
      row_ = std::max(row_ - first, 0);
      break;
    case 'B':
      row_ = std::min(row_ + first, rows_ - 1);
      break;
    case 'C':
      column_ = std::min(column_ + first, columns_ - 1);
      break;
    case 'D':
      column_ = std::max(column_ - first, 0);
      break;
    case 'E':
      row_ = std::min(row_ + first, rows_ - 1);
      column_ = 0;
      break;
    case 'F':
      row_ = std::max(row_ - first, 0);
      column_ = 0;
      break;
    case 'G':
      column_ = std::clamp(first, 1, columns_) - 1;
      break;
    case 'd':
      row_ = std::clamp(first, 1, rows_) - 1;
      break;
    case 'J':
      // Tests the raw n[0], since first has already turned a missing or zero parameter into 1.
      if (n[0] != 2) {
        ++unknown_;
        break;
      }
      // The cursor stays where it was.
      std::fill(cells_.begin(), cells_.end(), Erased());
      break;
    case 'X':
      // Stops at the end of the row and leaves the cursor in place.
      for (int c = column_; c < std::min(column_ + first, columns_); ++c)
        cells_[Index(c, row_)] = Erased();
      break;
    case 'b':
      // A refused REP draws nothing and is counted, so a test sees a renderer that relies on it.
      // AsciiOnly also refuses while the DEC set is selected, whatever the last glyph was.
      if (features_.repeat == Repeat::None ||
          (features_.repeat == Repeat::AsciiOnly && (last_ >= 0x80 || graphics_))) {
        ++unknown_;
        break;
      }
      // Uses the present pen, not the one the glyph was first printed with; a count past the right
      // edge keeps rewriting the last column.
      for (int i = 0; i < first; ++i) {
        cells_[Index(column_, row_)] = Cell{last_, pen_};
        column_ = std::min(column_ + 1, columns_ - 1);
      }
      break;
    case 'm':
      Sgr(params.empty() ? std::vector<int>{} : n);
      break;
    case 'n':
      if (n[0] != 6) {
        ++unknown_;
        break;
      }
      reports_.push_back(column_ + 1);
      break;
    default:
      ++unknown_;
      break;
  }
}

// Returns at least at + 1, so Feed always advances; the result may lie one past the end, which
// ends its loop.
size_t TestTerminal::Sequence(const std::string& bytes, size_t at) {
  size_t i = at + 1;
  if (i >= bytes.size()) return i;
  char kind = bytes[i++];
  if (kind == '(') {
    // Any designator other than '0' goes back to plain characters.
    if (i < bytes.size()) graphics_ = bytes[i] == '0';
    return i + 1;
  }
  if (kind != '[') {
    ++unknown_;
    return i;
  }
  // Parameters run up to the first byte in 40h-7Eh, the final one: in ESC [ 5 ; 1 0 H they are
  // "5;10".
  size_t from = i;
  while (i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7E)) ++i;
  if (i >= bytes.size()) return i;
  Csi(bytes.substr(from, i - from), bytes[i]);
  return i + 1;
}

void TestTerminal::Feed(const std::string& bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1B) {
      i = Sequence(bytes, i);
      continue;
    }
    ++i;
    if (b >= 0x80 && features_.utf8) {
      // The lead byte tells how many continuation bytes follow, and the mask keeps its payload
      // bits. E2 94 80 has two: 2, then 14h and 0 shifted in by six bits each, give 2500h.
      int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
      char32_t ch = b & (0x3F >> more);
      for (int k = 0; k < more && i < bytes.size(); ++k)
        ch = ch << 6 | (static_cast<unsigned char>(bytes[i++]) & 0x3F);
      Print(ch);
    } else if (b >= 0x7F) {
      // With UTF-8 on, only 7Fh gets here; otherwise 7Fh-FFh do, and none of them draws or moves
      // the cursor.
      ++eightBit_;
    } else if (b == '\r' || b == '\n' || b == '\b') {
      ++cursorControls_;
      if (b == '\r') column_ = 0;
      // Keeps the column, and at the bottom row stays there without scrolling.
      if (b == '\n') row_ = std::min(row_ + 1, rows_ - 1);
      if (b == '\b') column_ = std::max(column_ - 1, 0);
    } else if (b < 0x20) {
      ++controls_;
    } else {
      Print(b);
    }
  }
}

}  // namespace daltrove
