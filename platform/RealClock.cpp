// The monotonic clock: clock_gettime, and in the page the browser's performance clock.

#include "platform/RealClock.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <time.h>
#endif

namespace daltrove {

namespace {

uint64_t MonotonicUs() {
#ifdef __EMSCRIPTEN__
  return static_cast<uint64_t>(emscripten_get_now() * 1000);  // performance.now(), in ms
#else
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1'000'000 + static_cast<uint64_t>(now.tv_nsec) / 1000;
#endif
}

}  // namespace

RealClock::RealClock() : startUs_(MonotonicUs()) {}

uint64_t RealClock::Us() const {
  return MonotonicUs() - startUs_;
}

}  // namespace daltrove
