// When a keyboard test looks at the terminal again. The PC's keyboard interrupt put a key
// into the buffer as it came, and a test only read the buffer; the terminal host has to
// ask the system (a poll) to learn of input, and a program tests the keyboard several
// times for every key it answers. A test that comes less than one timer tick of emulated
// time after the last look answers from what the host knows already; every wait looks
// anyway, so a key typed while the program computes is seen at its next wait at the
// latest, and a stretch of computing longer than a tick looks once a tick.
#pragma once

#include <cstdint>

#include "platform/Pit.h"

namespace daltrove {

class LookPacing {
 public:
  static constexpr uint64_t WindowUs = PitTickUs;

  // The terminal was looked at (a poll returned) at nowUs on the emulated clock.
  void Looked(uint64_t nowUs) {
    lastUs_ = nowUs;
    looked_ = true;
  }
  // Whether a keyboard test at nowUs looks again: never looked, or a tick or more since.
  // A clock behind the last look (the look was taken before the idle time paid off a
  // debt) counts as no time since.
  bool Due(uint64_t nowUs) const {
    return !looked_ || (nowUs > lastUs_ && nowUs - lastUs_ >= WindowUs);
  }

 private:
  uint64_t lastUs_ = 0;  // the emulated clock at the last look
  bool looked_ = false;  // there was one
};

}  // namespace daltrove
