// The keyboard script: events at virtual times, typed characters with the scan codes of
// their keys on the US layout.

#include "platform/headless/Script.h"

#include <string_view>

namespace daltrove {

// May also move the time back: HeadlessHost sorts its copy of the events by time, keeping the
// order of equal ones.
Script& Script::At(uint64_t ms) {
  nowUs_ = ms * 1000;
  return *this;
}

Script& Script::After(uint64_t ms) {
  nowUs_ += ms * 1000;
  return *this;
}

Script& Script::Gap(uint64_t ms) {
  gapUs_ = ms * 1000;
  return *this;
}

Script& Script::Key(KeyPair key) {
  // The event takes the time before the gap is added: after At(100), two keys at the default gap
  // fall at 100 and 150 ms.
  events_.push_back({nowUs_, HostInput::Keystroke(key)});
  nowUs_ += gapUs_;
  return *this;
}

Script& Script::Key(char ch) {
  return Key(KeyPair{static_cast<uint8_t>(ch), UsScanOf(ch)});
}

Script& Script::Keys(std::initializer_list<KeyPair> list) {
  for (KeyPair key : list) Key(key);
  return *this;
}

Script& Script::Type(std::string_view text) {
  for (char ch : text) Key(ch);
  return *this;
}

Script& Script::Press(uint16_t modifiers) {
  // Flags add up and each event carries the whole word: Press(1) then Press(4) sends 1, then 5,
  // and Release(1) then sends 4.
  flags_ |= modifiers;
  events_.push_back({nowUs_, HostInput::FlagWord(flags_)});
  nowUs_ += gapUs_;
  return *this;
}

Script& Script::Release(uint16_t modifiers) {
  flags_ &= static_cast<uint16_t>(~modifiers);
  events_.push_back({nowUs_, HostInput::FlagWord(flags_)});
  nowUs_ += gapUs_;
  return *this;
}

Script& Script::CtrlBreak() {
  events_.push_back({nowUs_, HostInput::CtrlBreak()});
  nowUs_ += gapUs_;
  return *this;
}

}  // namespace daltrove
