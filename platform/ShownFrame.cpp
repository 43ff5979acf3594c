// The kept frame: compared cell by cell and cursor with a new one, so that a wait with
// nothing new on the screen shows nothing new.

#include "platform/ShownFrame.h"

#include <algorithm>

#include "platform/SameBytes.h"

namespace daltrove {

namespace {

// Leaves the cells out, since Differs compares them by content; their pointers can differ while
// the screens are equal.
bool SameLook(const Frame& a, const Frame& b) {
  return a.columns == b.columns && a.rows == b.rows && a.mode == b.mode &&
         a.cursorVisible == b.cursorVisible && a.cursorColumn == b.cursorColumn &&
         a.cursorRow == b.cursorRow && a.cursorStart == b.cursorStart && a.cursorEnd == b.cursorEnd;
}

}  // namespace

bool ShownFrame::Differs(const Frame& frame) const {
  size_t bytes = 2 * static_cast<size_t>(frame.columns) * static_cast<size_t>(frame.rows);
  // The size is tested before SameBytes, which would otherwise read past cells_; 80 x 25 cells
  // take 4000 bytes, two a cell.
  return !has_ || !SameLook(frame, frame_) || cells_.size() != bytes ||
         !SameBytes(frame.cells, cells_.data(), bytes);
}

bool ShownFrame::Take(const Frame& frame) {
  if (!Differs(frame)) return false;
  size_t bytes = 2 * static_cast<size_t>(frame.columns) * static_cast<size_t>(frame.rows);
  cells_.assign(frame.cells, frame.cells + bytes);
  frame_ = frame;
  // The copied struct still points at the caller's cells, so it is turned to cells_, and only
  // after assign, which may move the storage.
  frame_.cells = cells_.data();
  has_ = true;
  textBlinks_ = AnyCellBlinks(cells_.data(), bytes / 2);
  // A start line greater than the end line counts as no cursor, so it causes no blinking.
  cursorBlinks_ = drawsCursor_ && frame.cursorVisible && frame.cursorStart <= frame.cursorEnd;
  return true;
}

BlinkPhase ShownFrame::PhaseAt(uint64_t us) const {
  return {!textBlinks_ || BlinkVisibleAt(us, clock_),
          !cursorBlinks_ || CursorVisibleAt(us, clock_)};
}

uint64_t ShownFrame::NextChangeUs(uint64_t us) const {
  if (!has_) return UINT64_MAX;
  uint64_t next = UINT64_MAX;
  if (textBlinks_) next = NextBlinkChangeUs(us, clock_);
  // Text and cursor change at their own times; the earlier one counts.
  if (cursorBlinks_) next = std::min(next, NextCursorChangeUs(us, clock_));
  return next;
}

}  // namespace daltrove
