// The selection in cells, its text, its picture and pasted text as keystrokes.

#include "platform/CellSelection.h"

#include <algorithm>
#include <utility>

#include "platform/Cp437.h"
#include "platform/PcKeyboard.h"

namespace daltrove {

namespace {

// Turns pointer gestures into a selection of screen cells, and pasted text into keystrokes.
// CellSelection holds two end cells, a shape and a shown flag; Start, Extend and SelectWord set
// them, and Contains answers from them for one cell at a time. SelectedText and InvertSelection
// walk the frame's cells in row order and ask Contains about each, so the copied text and the
// inverted picture agree. PasteKeystrokes works apart from the selection, decoding UTF-8 into code
// page 437 and then into key pairs.
constexpr uint8_t Blank = ' ';
constexpr uint8_t Nbsp = 0xFF;  // drawn as a blank

// A cell is two bytes with its character first, so column 5 of row 1 on 80 columns is byte 170.
// Nothing is checked here: the caller keeps column and row inside the frame.
uint8_t CodeAt(const Frame& frame, int column, int row) {
  return frame.cells[2 * (static_cast<size_t>(row) * frame.columns + column)];
}

bool IsBlank(uint8_t code) {
  return code == 0 || code == Blank || code == Nbsp;
}

bool IsDigit(uint8_t code) {
  return code >= '0' && code <= '9';
}

// Letters and digits, the accented letters of code page 437 (80h-A5h) and its sharp s.
bool IsWordCode(uint8_t code) {
  return IsDigit(code) || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
         (code >= 0x80 && code <= 0xA5) || code == 0xE1;
}

// Whether the cell belongs to a word: a word's code, or a point or minus that a digit
// follows (as in "30.48" and "-2.5"; the full stop that ends a sentence does not).
bool InWord(const Frame& frame, int column, int row) {
  uint8_t code = CodeAt(frame, column, row);
  if (IsWordCode(code)) return true;
  if (code != '.' && code != '-') return false;
  if (column + 1 >= frame.columns) return false;
  uint8_t next = CodeAt(frame, column + 1, row);
  // In "-.5" the minus counts because a point follows, and the point because a digit does. A minus
  // between digits counts too, so "10-20" is one word.
  return IsDigit(next) || (code == '-' && next == '.');
}

bool Before(Cell a, Cell b) {
  return a.row != b.row ? a.row < b.row : a.column < b.column;
}

Cell Clamped(Cell cell, const Frame& frame) {
  return {std::clamp(cell.column, 0, frame.columns - 1), std::clamp(cell.row, 0, frame.rows - 1)};
}

}  // namespace

void InvertCell(Picture& picture, const Frame& frame, Cell cell) {
  // The cell size comes from the picture, so any scale works: 720 pixels over 80 columns give 9 a
  // cell.
  int cellWidth = picture.width / frame.columns;
  int cellHeight = picture.height / frame.rows;
  for (int y = cell.row * cellHeight; y < (cell.row + 1) * cellHeight; ++y) {
    uint8_t* line = picture.pixels.data() + static_cast<size_t>(y) * picture.width;
    for (int x = cell.column * cellWidth; x < (cell.column + 1) * cellWidth; ++x) {
      // Inverting twice gives the old colour back (1 to 14 to 1), which holds for colours 0 to 15.
      line[x] = static_cast<uint8_t>(15 - line[x]);
    }
  }
}

namespace {

// The keystroke that types a character of code page 437.
KeyPair TypedPair(uint8_t code) {
  if (code < 0x80) {
    UsKey key = UsKeyOf(static_cast<char>(code));
    if (key.key != PcKey::None) {
      std::optional<KeyPair> pair = BiosKeystroke(key.key, key.shift ? LeftShift : 0);
      if (pair) return *pair;
    }
  }
  return {code, 0};
}

}  // namespace

void CellSelection::Start(Cell at, SelectionShape shape) {
  anchor_ = at;
  end_ = at;
  shape_ = shape;
  shown_ = false;
}

void CellSelection::Extend(Cell to) {
  // Movement inside the first cell selects nothing. Once another cell has been reached, coming
  // back leaves the first cell selected.
  if (!shown_ && to == anchor_) return;
  end_ = to;
  shown_ = true;
}

void CellSelection::SelectWord(const Frame& frame, Cell at) {
  // Cleared before the tests, so a double-click on a blank also removes the old selection.
  Clear();
  if (frame.cells == nullptr || frame.columns <= 0 || frame.rows <= 0) return;
  at = Clamped(at, frame);
  if (!InWord(frame, at.column, at.row)) return;
  int first = at.column;
  while (first > 0 && InWord(frame, first - 1, at.row)) --first;
  int last = at.column;
  while (last + 1 < frame.columns && InWord(frame, last + 1, at.row)) ++last;
  anchor_ = {first, at.row};
  end_ = {last, at.row};
  shape_ = SelectionShape::Runs;
  shown_ = true;
}

void CellSelection::Clear() {
  *this = CellSelection{};
}

bool CellSelection::Contains(Cell cell) const {
  if (!shown_) return false;
  if (shape_ == SelectionShape::Rectangle) {
    return cell.column >= std::min(anchor_.column, end_.column) &&
           cell.column <= std::max(anchor_.column, end_.column) &&
           cell.row >= std::min(anchor_.row, end_.row) &&
           cell.row <= std::max(anchor_.row, end_.row);
  }
  Cell first = anchor_;
  Cell last = end_;
  // A drag may run backwards. The copies are put in reading order and the members stay as dragged.
  if (Before(last, first)) std::swap(first, last);
  return !Before(cell, first) && !Before(last, cell);
}

std::string SelectedText(const Frame& frame, const CellSelection& selection) {
  std::string text;
  if (selection.Empty() || frame.cells == nullptr) return text;
  bool any = false;
  for (int row = 0; row < frame.rows; ++row) {
    std::string line;
    bool selected = false;
    size_t kept = 0;  // the line's length up to its last character that is not blank
    for (int column = 0; column < frame.columns; ++column) {
      if (!selection.Contains({column, row})) continue;
      selected = true;
      uint8_t code = CodeAt(frame, column, row);
      AppendUtf8(line, IsBlank(code) ? U' ' : Cp437ToUnicode[code]);
      // Counted in bytes of UTF-8, not in cells, as the append below needs.
      if (!IsBlank(code)) kept = line.size();
    }
    if (!selected) continue;
    // A flag and not text.empty(), so that a blank first row still gives its line end.
    if (any) text += '\n';
    any = true;
    text.append(line, 0, kept);
  }
  return text;
}

void InvertSelection(Picture& picture, const Frame& frame, const CellSelection& selection) {
  if (selection.Empty() || frame.columns <= 0 || frame.rows <= 0) return;
  // Only cells of the frame are visited, so a selection reaching past its edges cannot write
  // outside the picture.
  for (int row = 0; row < frame.rows; ++row) {
    for (int column = 0; column < frame.columns; ++column) {
      if (selection.Contains({column, row})) InvertCell(picture, frame, {column, row});
    }
  }
}

std::vector<HostInput> PasteKeystrokes(std::string_view utf8) {
  std::vector<HostInput> keys;
  for (size_t at = 0; at < utf8.size() && keys.size() < PasteLimit;) {
    Utf8Step step = DecodeUtf8(utf8, at);
    // A character cut off at the end of the text is dropped, and what came before it is still
    // typed.
    if (step.kind == Utf8Step::Incomplete) break;
    at += step.length;
    if (step.kind != Utf8Step::CodePoint) continue;
    char32_t c = step.codePoint;
    if (c == '\r' || c == '\n') {
      if (c == '\r' && at < utf8.size() && utf8[at] == '\n') ++at;
      keys.push_back(HostInput::PastedKey(PlainPair(PcKey::Enter)));
    } else if (c == '\t') {
      keys.push_back(HostInput::PastedKey(PlainPair(PcKey::Tab)));
    } else if (c >= 0x20 && c != 0x7F) {
      // The glyphs of the control codes would type control keys (1Bh is Esc): dropped.
      int code = UnicodeToCp437(c);
      if (code >= 0x20 && code != 0x7F)
        keys.push_back(HostInput::PastedKey(TypedPair(static_cast<uint8_t>(code))));
    }
  }
  return keys;
}

}  // namespace daltrove
