// The rows as text and the announcement of a change, from the cells alone.

#include "platform/web/ScreenReading.h"

#include "platform/Cp437.h"
#include "platform/SameBytes.h"

namespace daltrove {

namespace {

uint8_t CodeAt(const Frame& frame, int column, int row) {
  if (frame.cells == nullptr) return 0;
  return frame.cells[2 * (static_cast<size_t>(row) * frame.columns + column)];
}

// Whether a row's cells, characters and colours, are the same in both frames (of the same
// size); a quick answer for the rows a change did not touch.
bool SameRow(const Frame& before, const Frame& after, int row) {
  if (before.cells == nullptr) return false;
  size_t bytes = 2 * static_cast<size_t>(after.columns);
  size_t at = bytes * static_cast<size_t>(row);
  return SameBytes(before.cells + at, after.cells + at, bytes);
}

uint8_t AttrAt(const Frame& frame, int column, int row) {
  if (frame.cells == nullptr) return 0;
  return frame.cells[2 * (static_cast<size_t>(row) * frame.columns + column) + 1];
}

// The shades, the frame lines and the blocks (B0h-DFh), which draw and do not read.
bool IsDrawing(uint8_t code) {
  return code >= 0xB0 && code <= 0xDF;
}

bool IsBlank(uint8_t code) {
  return code == 0 || code == ' ' || code == 0xFF;
}

// The spoken text of cells first to last of a row: the drawing characters and blanks as
// single spaces, none at either end.
std::string Spoken(const Frame& frame, int row, int first, int last) {
  std::string text;
  bool space = false;
  for (int column = first; column <= last; ++column) {
    uint8_t code = CodeAt(frame, column, row);
    if (IsBlank(code) || IsDrawing(code)) {
      space = !text.empty();
      continue;
    }
    if (space) text += ' ';
    space = false;
    AppendUtf8(text, Cp437ToUnicode[code]);
  }
  return text;
}

// Whether the cell next to a run belongs to its text: the same colours, and no frame line.
bool Continues(const Frame& frame, int row, int column, uint8_t attr) {
  return column >= 0 && column < frame.columns && AttrAt(frame, column, row) == attr &&
         !IsDrawing(CodeAt(frame, column, row));
}

}  // namespace

namespace {

// A row's characters as UTF-8, without trailing blanks.
std::string RowText(const Frame& frame, int row) {
  std::string line;
  line.reserve(3 * static_cast<size_t>(frame.columns));  // UTF-8: up to 3 bytes a cell
  size_t kept = 0;
  for (int column = 0; column < frame.columns; ++column) {
    uint8_t code = CodeAt(frame, column, row);
    AppendUtf8(line, IsBlank(code) ? U' ' : Cp437ToUnicode[code]);
    if (!IsBlank(code)) kept = line.size();
  }
  line.resize(kept);
  return line;
}

// Whether a row's characters are the same in both frames, of the same size.
bool SameCodes(const Frame& before, const Frame& after, int row) {
  for (int column = 0; column < after.columns; ++column) {
    if (CodeAt(before, column, row) != CodeAt(after, column, row)) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> ScreenRows(const Frame& frame) {
  std::vector<std::string> rows;
  rows.reserve(static_cast<size_t>(frame.rows));
  for (int row = 0; row < frame.rows; ++row) rows.push_back(RowText(frame, row));
  return rows;
}

std::string Announcement(const Frame& before, const Frame& after) {
  if (after.cells == nullptr || after.rows <= 0 || after.columns <= 0) return "";
  // A screen of another size counts as new throughout.
  Frame old = before;
  if (old.columns != after.columns || old.rows != after.rows) old.cells = nullptr;
  int hint = after.rows - 1;
  std::string hintNow = Spoken(after, hint, 0, after.columns - 1);
  if (!hintNow.empty() && hintNow != Spoken(old, hint, 0, after.columns - 1)) return hintNow;

  std::string said;
  for (int row = 0; row < hint; ++row) {
    if ((after.cursorVisible && after.cursorRow == row) || SameRow(old, after, row)) continue;
    int first = -1;
    int last = -1;
    for (int column = 0; column < after.columns; ++column) {
      if (CodeAt(old, column, row) == CodeAt(after, column, row)) continue;
      if (first < 0) first = column;
      last = column;
    }
    if (first < 0) continue;
    while (Continues(after, row, first - 1, AttrAt(after, first, row))) --first;
    while (Continues(after, row, last + 1, AttrAt(after, last, row))) ++last;
    std::string text = Spoken(after, row, first, last);
    if (text.empty()) continue;
    if (!said.empty()) said += ' ';
    said += text;
  }
  return said;
}

void Narrator::Presented(uint64_t nowUs) {
  due_ = true;
  presentedUs_ = nowUs;
}

uint64_t Narrator::DueUs() const {
  return due_ ? presentedUs_ + QuietUs : UINT64_MAX;
}

bool Narrator::Read(const Frame& frame, uint64_t nowUs, bool waitingForKey,
                    std::string& announcement) {
  if (!due_ || (!waitingForKey && nowUs < DueUs())) return false;
  due_ = false;
  announcement = Announcement(frame_, frame);
  // Only the rows whose characters changed are made again.
  if (frame_.cells != nullptr && frame_.columns == frame.columns && frame_.rows == frame.rows &&
      rows_.size() == static_cast<size_t>(frame.rows)) {
    for (int row = 0; row < frame.rows; ++row) {
      if (!SameRow(frame_, frame, row) && !SameCodes(frame_, frame, row))
        rows_[static_cast<size_t>(row)] = RowText(frame, row);
    }
  } else {
    rows_ = ScreenRows(frame);
  }
  size_t bytes = 2 * static_cast<size_t>(frame.columns) * static_cast<size_t>(frame.rows);
  cells_.assign(frame.cells, frame.cells + bytes);
  frame_ = frame;
  frame_.cells = cells_.data();
  return true;
}

}  // namespace daltrove
