// The page's screen: a frame is compared with the one kept, cell by cell and cursor, so
// that a wait with nothing new on the screen draws nothing.

#include "platform/web/PageScreen.h"

#include <algorithm>
#include <cstring>

#include "platform/Display.h"
#include "platform/Font.h"

namespace daltrove {

namespace {

bool SameLook(const Frame& a, const Frame& b) {
  return a.columns == b.columns && a.rows == b.rows && a.mode == b.mode &&
         a.cursorVisible == b.cursorVisible && a.cursorColumn == b.cursorColumn &&
         a.cursorRow == b.cursorRow && a.cursorStart == b.cursorStart && a.cursorEnd == b.cursorEnd;
}

}  // namespace

bool PageScreen::Present(const Frame& frame) {
  size_t bytes = static_cast<size_t>(2 * frame.columns * frame.rows);
  if (haveFrame_ && SameLook(frame, frame_) && cells_.size() == bytes &&
      std::memcmp(frame.cells, cells_.data(), bytes) == 0) {
    return false;
  }
  cells_.assign(frame.cells, frame.cells + bytes);
  frame_ = frame;
  frame_.cells = cells_.data();
  haveFrame_ = true;
  textBlinks_ = AnyCellBlinks(cells_.data(), bytes / 2);
  cursorBlinks_ = frame.cursorVisible && frame.cursorStart <= frame.cursorEnd;
  return true;
}

BlinkPhase PageScreen::PhaseAt(uint64_t nowUs) const {
  return {!textBlinks_ || BlinkVisibleAt(nowUs), !cursorBlinks_ || CursorVisibleAt(nowUs)};
}

bool PageScreen::PhaseChanged(uint64_t nowUs) const {
  BlinkPhase now = PhaseAt(nowUs);
  return now.text != drawn_.text || now.cursor != drawn_.cursor;
}

uint64_t PageScreen::NextChangeUs(uint64_t nowUs) const {
  if (!haveFrame_) return UINT64_MAX;
  uint64_t next = UINT64_MAX;
  if (textBlinks_) next = NextBlinkChangeUs(nowUs);
  if (cursorBlinks_) next = std::min(next, NextCursorChangeUs(nowUs));
  return next;
}

const std::vector<uint8_t>& PageScreen::Draw(BlinkPhase phase) {
  Rasterise(frame_, VgaFont(), phase, picture_);
  rgba_.resize(picture_.pixels.size() * 4);
  ToRgba(picture_, rgba_.data());
  drawn_ = phase;
  ++draws_;
  return rgba_;
}

}  // namespace daltrove
