// The real clock of the hosts that run in real time: microseconds of the system's
// monotonic clock since the host started.
#pragma once

#include <cstdint>

namespace daltrove {

class RealClock {
 public:
  RealClock();
  uint64_t Us() const;

 private:
  uint64_t startUs_;  // the monotonic clock when the host started
};

}  // namespace daltrove
