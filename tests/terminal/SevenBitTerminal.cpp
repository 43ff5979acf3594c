// The test terminal of the 7-bit form: a small parser of what the renderer sends.

#include "tests/terminal/SevenBitTerminal.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Cp437.h"

namespace daltrove {

namespace {

// The DEC special graphics set from 5Fh: blank, diamond, checkerboard, HT FF CR LF,
// degree, plus-minus, NL VT, the corners and crossing, scan lines 1 3 5 7 9, the tees,
// the vertical line, less-equal, greater-equal, pi, not-equal, pound, middle dot.
constexpr char32_t DecGraphicsFrom5F[32] = {
    0x0020, 0x25C6, 0x2592, 0x2409, 0x240C, 0x240D, 0x240A, 0x00B0, 0x00B1, 0x2424, 0x240B,
    0x2518, 0x2510, 0x250C, 0x2514, 0x253C, 0x23BA, 0x23BB, 0x2500, 0x23BC, 0x23BD, 0x251C,
    0x2524, 0x2534, 0x252C, 0x2502, 0x2264, 0x2265, 0x03C0, 0x2260, 0x00A3, 0x00B7,
};

}  // namespace

char32_t DecGraphicsGlyph(char ch) {
  if (ch < 0x5F || ch > 0x7E) return static_cast<char32_t>(ch);
  return DecGraphicsFrom5F[ch - 0x5F];
}

SevenBitTerminal::SevenBitTerminal(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<size_t>(columns * rows), U' ') {}

std::string SevenBitTerminal::RowText(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) AppendUtf8(text, At(column, row));
  return text;
}

size_t SevenBitTerminal::Sequence(const std::string& bytes, size_t at) {
  size_t i = at + 1;
  if (i >= bytes.size()) return i;
  char kind = bytes[i++];
  if (kind == '(') {
    if (i < bytes.size()) graphics_ = bytes[i] == '0';
    return i + 1;
  }
  if (kind != '[') return i;
  size_t from = i;
  while (i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7E)) ++i;
  if (i >= bytes.size()) return i;
  std::string params = bytes.substr(from, i - from);
  char final = bytes[i];
  if (final == 'H' && (params.empty() || params[0] != '?')) {
    size_t semicolon = params.find(';');
    int row = std::atoi(params.substr(0, semicolon).c_str());
    int column = semicolon == std::string::npos ? 1 : std::atoi(params.c_str() + semicolon + 1);
    row_ = std::clamp(row, 1, rows_) - 1;
    column_ = std::clamp(column, 1, columns_) - 1;
  } else if (final == 'J' && params == "2") {
    std::fill(cells_.begin(), cells_.end(), U' ');
  }
  return i + 1;
}

void SevenBitTerminal::Feed(const std::string& bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1B) {
      i = Sequence(bytes, i);
      continue;
    }
    ++i;
    if (b >= 0x7F) {
      ++eightBit_;
    } else if (b < 0x20) {
      ++controls_;
      if (b == '\r') column_ = 0;
      if (b == '\n') row_ = std::min(row_ + 1, rows_ - 1);
    } else {
      cells_[Index(column_, row_)] = graphics_ ? DecGraphicsGlyph(static_cast<char>(b)) : b;
      column_ = std::min(column_ + 1, columns_ - 1);
    }
  }
}

}  // namespace daltrove
