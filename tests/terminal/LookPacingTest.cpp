// When a keyboard test polls the terminal again: a tick of emulated time after the last
// look, at once before any look, and never for a clock behind the last look.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "platform/terminal/LookPacing.h"

namespace daltrove {
namespace {

TEST(LookPacing, TheWindowIsOneTimerTick) {
  // 65536 counts of the timer's 1193182 Hz clock: 54.925 ms, 18.2 ticks a second.
  EXPECT_EQ(LookPacing::WindowUs, 54'925u);
}

TEST(LookPacing, ATestLooksAgainATickAfterTheLastLook) {
  struct Case {
    const char* name;
    std::optional<uint64_t> lookedUs;  // the last look; none yet
    uint64_t testUs;                   // the keyboard test
    bool looks;
  };
  // clang-format off
  const Case cases[] = {
      {"never looked, at the start",  std::nullopt,         0,                   true},
      {"never looked, later",         std::nullopt,         5'000'000,           true},
      {"at the look",                 1'000'000,            1'000'000,           false},
      {"just after the look",         1'000'000,            1'000'002,           false},
      {"a microsecond short",         1'000'000,            1'054'924,           false},
      {"a tick after",                1'000'000,            1'054'925,           true},
      {"long after",                  1'000'000,            9'000'000,           true},
      {"the clock behind the look",   1'000'000,            999'000,             false},
      {"a look at 0, a tick on",      0,                    54'925,              true},
      {"a look at 0, just after",     0,                    1,                   false},
      {"near the clock's end",        UINT64_MAX - 54'925,  UINT64_MAX,          true},
      {"near the clock's end, short", UINT64_MAX - 54'925,  UINT64_MAX - 1,      false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LookPacing looks;
    if (c.lookedUs) looks.Looked(*c.lookedUs);
    EXPECT_EQ(looks.Due(c.testUs), c.looks);
  }
}

TEST(LookPacing, EachLookStartsTheWindowAgain) {
  // A program that tests the keyboard every 10 ms of emulated time while it computes:
  // it looks at its first test, then at the first test a tick after each look.
  LookPacing looks;
  int polls = 0;
  uint64_t lastPollUs = 0;
  for (uint64_t us = 0; us <= 500'000; us += 10'000) {
    if (!looks.Due(us)) continue;
    if (polls > 0) {
      EXPECT_GE(us - lastPollUs, LookPacing::WindowUs);
      EXPECT_LT(us - lastPollUs, LookPacing::WindowUs + 10'000);
    }
    looks.Looked(us);
    lastPollUs = us;
    ++polls;
  }
  EXPECT_EQ(polls, 9);  // at 0, 60, 120, ... 480 ms
}

}  // namespace
}  // namespace daltrove
