// A terminal that takes each byte as a character and knows the DEC special graphics set,
// for the tests of the 7-bit form: cursor placement and clearing, SGR and the other
// sequences passed over, ESC ( 0 and ESC ( B; what each cell shows, as Unicode; and the
// bytes such a terminal would take as control codes.
#pragma once

#include <string>
#include <vector>

namespace daltrove {

// What the DEC special graphics set shows for a byte; the byte itself outside 5Fh-7Eh.
char32_t DecGraphicsGlyph(char ch);

class SevenBitTerminal {
 public:
  SevenBitTerminal(int columns, int rows);

  void Feed(const std::string& bytes);
  char32_t At(int column, int row) const { return cells_[Index(column, row)]; }  // 0-based
  std::string RowText(int row) const;                                            // as UTF-8
  bool Graphics() const { return graphics_; }  // G0 holds the DEC set
  int Controls() const { return controls_; }   // C0 bytes outside sequences, CR and LF too
  int EightBit() const { return eightBit_; }   // bytes 7Fh-FFh: 80h-9Fh are C1 controls

 private:
  size_t Index(int column, int row) const {
    return static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column);
  }
  // The sequence at bytes[at] (an ESC), acted on; where the next byte is.
  size_t Sequence(const std::string& bytes, size_t at);

  int columns_;
  int rows_;
  std::vector<char32_t> cells_;
  int column_ = 0;
  int row_ = 0;
  bool graphics_ = false;
  int controls_ = 0;
  int eightBit_ = 0;
};

}  // namespace daltrove
