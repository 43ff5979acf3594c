// The entry field. Characters go at the end, BackSpace and Left take the last one away,
// Del clears the line; every key clicks, a refused one buzzes after its click.

#include "ui/Field.h"

#include "platform/Console.h"
#include "platform/Heap.h"
#include "ui/Faults.h"
#include "ui/Screen.h"
#include "ui/Text.h"

namespace daltrove {

namespace {

uint8_t CutLength(std::string_view text, uint8_t width) {
  return static_cast<uint8_t>(text.size() < width ? text.size() : width);
}

}  // namespace

CharSet MakeCharSet(std::string_view chars) {
  CharSet set;
  for (char ch : chars) set.set(static_cast<uint8_t>(ch));
  return set;
}

void* ScreenField::Obtain(uint16_t bytes) {
  return AllocateOrFault(bytes, fault::ScreenField);
}

ScreenField::ScreenField(std::string_view text, uint8_t column, uint8_t row, uint8_t width,
                         const CharSet& allowed, bool upcase, uint8_t attr)
    : length_(0),
      text_{},
      column_(column),
      row_(row),
      width_(width),
      allowed_(allowed),
      upcase_(upcase),
      attr_(attr),
      finished_(false),
      blockBytes_(0) {
  SetText(text);
}

void ScreenField::Done() {
  CursorOff();
  uint16_t bytes = blockBytes_;
  this->~ScreenField();
  Release(this, bytes);
}

// Nothing to do while waiting: block in the host until input comes instead of spinning.
void ScreenField::Idle() {
  WaitForInput();
}

void ScreenField::Draw() {
  std::string cells(text_, length_);
  cells.resize(width_, ' ');
  WriteAt(cells, column_, row_, attr_);
  if (length_ < width_) {
    PlaceCursor(static_cast<uint8_t>(column_ + length_), row_);
  } else {
    PlaceCursor(static_cast<uint8_t>(column_ + width_ - 1), row_);
  }
}

void ScreenField::Show() {
  Draw();
  CursorOn();
}

void ScreenField::Edit(KeyCode& key) {
  finished_ = false;
  key = 0;
  while (!finished_) {
    while (!KeyAvailable()) Idle();
    uint8_t ch = ReadKeyChar();
    SoundClick();
    if (ch == 0 || ch == key::BackSpace || ch == key::Enter || ch == key::Esc) {
      KeyCode pressed = ch == 0 ? static_cast<KeyCode>(ReadKeyChar() | 0x80) : ch;
      if (pressed == key::Del) {
        length_ = 0;
        Draw();
      } else if (pressed == key::Left || pressed == key::BackSpace) {
        if (length_ > 0) {
          --length_;
          Draw();
        } else {
          SoundError();
        }
      } else {
        key = pressed;
        finished_ = true;
      }
    } else if (length_ < width_ && allowed_.test(ch)) {
      // The set is asked about the character as typed, before it is upper-cased.
      text_[length_++] = static_cast<char>(upcase_ ? UpCase(ch) : ch);
      Draw();
    } else {
      SoundError();
    }
  }
}

void ScreenField::SetText(std::string_view text) {
  length_ = CutLength(text, width_);
  text.copy(text_, length_);
}

std::string ScreenField::GetText() const {
  return std::string(text_, length_);
}

}  // namespace daltrove
