// The monotonic clock, through clock_gettime (in the page, the browser's performance clock).

#include "platform/RealClock.h"

#include <time.h>

namespace daltrove {

namespace {

uint64_t MonotonicUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1'000'000 + static_cast<uint64_t>(now.tv_nsec) / 1000;
}

}  // namespace

RealClock::RealClock() : startUs_(MonotonicUs()) {}

uint64_t RealClock::Us() const {
  return MonotonicUs() - startUs_;
}

}  // namespace daltrove
