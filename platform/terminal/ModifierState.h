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

  // The flag word: 0040:0017 in the low byte, 0040:0018 in the high byte.
  uint16_t Flags() const { return keys_.Flags(); }

 private:
  bool Set(uint16_t held, uint16_t locks);

  HeldModifiers keys_;        // the modifier keys held and the lock states
  uint64_t lastEventUs_ = 0;  // the last modifier event, for letting go of a stuck one
};

}  // namespace daltrove
