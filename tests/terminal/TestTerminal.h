// A terminal for the renderer's tests: it decodes UTF-8 or, for the 7-bit form, takes each
// byte as a character; it knows the DEC special graphics set, cursor placement and moves
// (CUP, CR, LF, BS, CUU, CUD, CUF, CUB, CNL, CPL, CHA, VPA), SGR colours and styles,
// clearing and ECH (in the current background only where it erases in colour), and REP as
// real terminals do it: after any glyph, after ASCII only (a REP after another glyph does
// nothing, as in tmux 3.3), or not at all (GNU screen). It keeps what each cell shows,
// counts what it does not know and the bytes a 7-bit terminal would take as control codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace daltrove {

// The bytes with ESC shown as \e, for failure messages.
std::string Printable(const std::string& bytes);

// What the DEC special graphics set shows for a byte; the byte itself outside 5Fh-7Eh.
char32_t DecGraphicsGlyph(char ch);

// A colour as the terminal holds it.
struct TermColour {
  enum Kind : uint8_t { Default, Indexed, Rgb } kind = Default;
  uint32_t value = 0;  // the palette index, or 0xRRGGBB
  bool operator==(const TermColour&) const = default;
};

// The rendition a cell is drawn in.
struct Look {
  TermColour fg;
  TermColour bg;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool operator==(const Look&) const = default;
};

std::string Describe(const Look& look);

class TestTerminal {
 public:
  enum class Repeat : uint8_t { None, AsciiOnly, Any };
  struct Features {
    bool utf8 = true;              // decodes UTF-8; else each byte is a character
    Repeat repeat = Repeat::None;  // what REP repeats
    bool eraseInColour = false;    // ED and ECH erase in the current background (bce)
  };
  TestTerminal(int columns, int rows, Features features);

  void Feed(const std::string& bytes);
  char32_t At(int column, int row) const { return cells_[Index(column, row)].ch; }  // 0-based
  const Look& LookAt(int column, int row) const { return cells_[Index(column, row)].look; }
  std::string RowText(int row) const;          // as UTF-8
  bool Graphics() const { return graphics_; }  // G0 holds the DEC set
  int Controls() const { return controls_; }   // C0 bytes outside sequences but CR, LF, BS
  int CursorControls() const { return cursorControls_; }  // CR, LF and BS
  int EightBit() const { return eightBit_; }  // 7-bit form: bytes 7Fh-FFh, C1 among them
  int Unknown() const { return unknown_; }    // sequences this terminal does not do
  int CursorColumn() const { return column_; }
  int CursorRow() const { return row_; }
  bool CursorVisible() const { return cursorVisible_; }
  // The cursor's column (1-based) at each request for its position (CSI 6 n), in order.
  const std::vector<int>& CursorReports() const { return reports_; }

 private:
  struct Cell {
    char32_t ch;
    Look look;
  };
  size_t Index(int column, int row) const {
    return static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column);
  }
  // The sequence at bytes[at] (an ESC), acted on; where the next byte is.
  size_t Sequence(const std::string& bytes, size_t at);
  void Csi(const std::string& params, char final);
  void Sgr(const std::vector<int>& numbers);
  void Print(char32_t ch);
  Cell Erased() const;

  int columns_;
  int rows_;
  Features features_;
  std::vector<Cell> cells_;
  Look pen_;
  int column_ = 0;
  int row_ = 0;
  char32_t last_ = U' ';  // the last glyph printed, for REP
  bool graphics_ = false;
  bool cursorVisible_ = true;
  int controls_ = 0;
  int cursorControls_ = 0;
  int eightBit_ = 0;
  int unknown_ = 0;
  std::vector<int> reports_;
};

}  // namespace daltrove
