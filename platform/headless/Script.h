// A script of what a user does at the keyboard, at virtual times: keystrokes as the BIOS
// gives them, modifier keys pressed and released, and Ctrl-Break.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace daltrove {

struct Keystroke {
  uint8_t ch;    // character code, 0 for an extended key
  uint8_t scan;  // BIOS scan code
};

namespace keys {
constexpr Keystroke BackSpace{8, 0x0E};
constexpr Keystroke Tab{9, 0x0F};
constexpr Keystroke Enter{13, 0x1C};
constexpr Keystroke Esc{27, 0x01};
constexpr Keystroke F1{0, 0x3B};
constexpr Keystroke F2{0, 0x3C};
constexpr Keystroke F10{0, 0x44};
constexpr Keystroke Home{0, 0x47};
constexpr Keystroke Up{0, 0x48};
constexpr Keystroke PgUp{0, 0x49};
constexpr Keystroke Left{0, 0x4B};
constexpr Keystroke Right{0, 0x4D};
constexpr Keystroke End{0, 0x4F};
constexpr Keystroke Down{0, 0x50};
constexpr Keystroke PgDn{0, 0x51};
constexpr Keystroke Ins{0, 0x52};
constexpr Keystroke Del{0, 0x53};
}  // namespace keys

// Bits of the BIOS keyboard flag bytes 0040:0017 (low byte) and 0040:0018 (high byte).
enum Modifier : uint16_t {
  RightShift = 0x0001,
  LeftShift = 0x0002,
  CtrlKey = 0x0004,
  AltKey = 0x0008,
  ScrollLockState = 0x0010,
  CapsLockState = 0x0040,
  LeftCtrl = 0x0100,
  LeftAlt = 0x0200,
  SysReqKey = 0x0400,
  ScrollLockKey = 0x1000,
  NumLockKey = 0x2000,
  CapsLockKey = 0x4000,
};

struct ScriptEvent {
  enum Kind : uint8_t { Key, Flags, Break };
  uint64_t atUs;  // virtual time of the event
  Kind kind;
  Keystroke key;   // for Key
  uint16_t flags;  // for Flags: the whole flag word after the event
};

// Builder: each event happens at the script's current time, which then moves on by the
// gap between keys (50 ms unless set), so that keys arrive as a person types them.
class Script {
 public:
  Script& At(uint64_t ms);     // the current time, in milliseconds from power-on
  Script& After(uint64_t ms);  // moves the current time on
  Script& Gap(uint64_t ms);    // the time between one key and the next
  Script& Key(Keystroke key);
  Script& Key(char ch);  // a typed character, with the scan code of its key
  Script& Keys(std::initializer_list<Keystroke> list);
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

// The scan code of the key that types an ASCII character on a US keyboard (0 if none).
uint8_t ScanCodeOf(char ch);

}  // namespace daltrove
