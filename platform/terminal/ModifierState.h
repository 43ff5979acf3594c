// The BIOS keyboard flag bytes 0040:0017 and 0040:0018 as the terminal reports modifier
// keys: kitty press and release events, the modifier state sent with each key, focus loss,
// or the Linux console's shift state. A release that never comes cannot leave a modifier
// held: a key event without it, focus loss or StuckAfterUs of silence clears it.
#pragma once

#include <cstdint>

#include "platform/terminal/KeyDecoder.h"

namespace daltrove {

class ModifierState {
 public:
  static constexpr uint64_t StuckAfterUs = 5'000'000;

  // Takes one decoded event at nowUs; true when the flag bytes changed.
  bool Apply(const InputEvent& event, uint64_t nowUs);
  // Takes the Linux console's shift state (TIOCLINUX subcode 6); true when changed.
  bool ApplyConsoleState(uint8_t state);
  // Lets go of held modifiers after StuckAfterUs without a modifier event.
  bool Expire(uint64_t nowUs);
  // When Expire would let go; UINT64_MAX when nothing is held.
  uint64_t DeadlineUs() const;

  uint8_t Flags1() const;  // 0040:0017
  uint8_t Flags2() const;  // 0040:0018

 private:
  bool Set(uint16_t held, uint8_t locks);

  uint16_t held_ = 0;         // one bit per ModifierKey held down
  uint8_t locks_ = 0;         // lock states as in 0040:0017 bits 4 to 6
  uint64_t lastEventUs_ = 0;  // the last modifier event, for letting go of a stuck one
};

}  // namespace daltrove
