// Copy and paste as a terminal has them, for the hosts that show the screen under a pointer
// (the window, the page): the cells a drag or a double-click selects, the text of a selection
// as Unicode, the selection drawn inverted over the picture, and pasted text as the
// keystrokes that type it. The hosts only turn their pointer and clipboard into these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Host.h"
#include "platform/HostInput.h"
#include "platform/Rasteriser.h"

namespace daltrove {

// A cell of the screen, 0-based.
struct Cell {
  int column;
  int row;
  bool operator==(const Cell&) const = default;
};

// How a drag selects.
enum class SelectionShape : uint8_t {
  Runs,       // the text from one cell to the other, row by row, as terminals select
  Rectangle,  // the cells of the rectangle between the two
};

class CellSelection {
 public:
  // The pointer went down on a cell: nothing is selected until it moves to another.
  void Start(Cell at, SelectionShape shape);
  // It moved to a cell with its button held: the cells from the first one to this.
  void Extend(Cell to);
  // A double-click: the word or number under the pointer, on its row; nothing on a blank.
  void SelectWord(const Frame& frame, Cell at);
  void Clear();

  bool Empty() const { return !shown_; }
  // Whether the cell is selected.
  bool Contains(Cell cell) const;
  bool operator==(const CellSelection&) const = default;

 private:
  Cell anchor_{0, 0};  // where the pointer went down (or the word's first cell)
  Cell end_{0, 0};     // where it is now (or the word's last cell)
  SelectionShape shape_ = SelectionShape::Runs;
  bool shown_ = false;  // anything is selected
};

// The selected characters as UTF-8, code page 437 as Unicode: one line a row, joined by
// '\n', each without its trailing blanks.
std::string SelectedText(const Frame& frame, const CellSelection& selection);

// The selected cells of a picture of frame, each pixel's colour turned round (colour c
// becomes 15 - c: black white, blue yellow), as a terminal shows its selection.
void InvertSelection(Picture& picture, const Frame& frame, const CellSelection& selection);
// One cell of a picture of frame so turned round.
void InvertCell(Picture& picture, const Frame& frame, Cell cell);

// The most characters one paste types.
constexpr size_t PasteLimit = 64;

// Text from a clipboard as the keystrokes that type it, through the shared key table: each
// character the key that types it on the US layout (Shift as needed), or, when no key
// does, its code with scan code 0; a line end ("\r\n", "\n" or "\r") is Enter, a tab Tab.
// Characters that code page 437 lacks, other control characters and the glyphs of the
// control codes (U+2190 is code 1Bh, Esc) are dropped; at most PasteLimit keystrokes. Each waits
// for room in the BIOS buffer (HostInput::Pasted).
std::vector<HostInput> PasteKeystrokes(std::string_view utf8);

}  // namespace daltrove
