// A script of what a user does at the keyboard, at virtual times: keystrokes as the BIOS
// gives them, modifier keys pressed and released, and Ctrl-Break.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/HostInput.h"
#include "platform/PcKeyboard.h"

namespace daltrove {

// Keystrokes of the keys scripts press most, as the BIOS stores them with no modifier.
namespace stroke {
constexpr KeyPair BackSpace = PlainPair(PcKey::Backspace);
constexpr KeyPair Tab = PlainPair(PcKey::Tab);
constexpr KeyPair Enter = PlainPair(PcKey::Enter);
constexpr KeyPair Esc = PlainPair(PcKey::Esc);
constexpr KeyPair F1 = PlainPair(PcKey::F1);
constexpr KeyPair F2 = PlainPair(PcKey::F2);
constexpr KeyPair F10 = PlainPair(PcKey::F10);
constexpr KeyPair Home = PlainPair(PcKey::Home);
constexpr KeyPair Up = PlainPair(PcKey::Up);
constexpr KeyPair PgUp = PlainPair(PcKey::PgUp);
constexpr KeyPair Left = PlainPair(PcKey::Left);
constexpr KeyPair Right = PlainPair(PcKey::Right);
constexpr KeyPair End = PlainPair(PcKey::End);
constexpr KeyPair Down = PlainPair(PcKey::Down);
constexpr KeyPair PgDn = PlainPair(PcKey::PgDn);
constexpr KeyPair Ins = PlainPair(PcKey::Insert);
constexpr KeyPair Del = PlainPair(PcKey::Delete);
}  // namespace stroke

// One thing the user does, at its moment, as every host hands it to the PC.
struct ScriptEvent {
  uint64_t atUs;    // virtual time of the event
  HostInput input;  // a keystroke, the whole flag word after a modifier key, or Ctrl-Break
};

// Builder: each event happens at the script's current time, which then moves on by the
// gap between keys (50 ms unless set), so that keys arrive as a person types them.
class Script {
 public:
  Script& At(uint64_t ms);     // the current time, in milliseconds from power-on
  Script& After(uint64_t ms);  // moves the current time on
  Script& Gap(uint64_t ms);    // the time between one key and the next
  Script& Key(KeyPair key);
  Script& Key(char ch);  // a typed character, with the scan code of its key
  Script& Keys(std::initializer_list<KeyPair> list);
  Script& Type(std::string_view text);
  Script& Press(uint16_t modifiers);
  Script& Release(uint16_t modifiers);
  Script& CtrlBreak();

  const std::vector<ScriptEvent>& Events() const { return events_; }

 private:
  std::vector<ScriptEvent> events_;
  uint64_t nowUs_ = 0;
  uint64_t gapUs_ = 50'000;
  uint16_t flags_ = 0;
};

}  // namespace daltrove
