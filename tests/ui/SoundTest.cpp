// The four speaker effects: every whole frequency in order, then silence; only the error
// buzz waits a millisecond after each step; nothing at all without sound effects.

#include <gtest/gtest.h>

#include <vector>

#include "platform/Console.h"
#include "tests/support/ToolkitRun.h"
#include "ui/Keyboard.h"

namespace daltrove {
namespace {

struct EffectCase {
  const char* name;
  void (*effect)();
  uint32_t firstHz;
  uint32_t lastHz;
  bool waits;  // a 1 ms wait after each step
};

const EffectCase Effects[] = {
    {"SoundError", SoundError, 850, 800, true},
    {"SoundClick", SoundClick, 800, 760, false},
    {"SoundOpen", SoundOpen, 500, 5000, false},
    {"SoundClose", SoundClose, 5000, 500, false},
};

TEST(SoundEffects, EveryFrequencyInOrderThenSilence) {
  for (const EffectCase& c : Effects) {
    SCOPED_TRACE(c.name);
    RunResult run = RunToolkit({}, [&] {
      SoundOn = true;
      c.effect();
    });
    EXPECT_EQ(run.status, 0);
    std::vector<uint32_t> expected;
    int step = c.firstHz <= c.lastHz ? 1 : -1;
    for (int hz = static_cast<int>(c.firstHz);; hz += step) {
      expected.push_back(static_cast<uint32_t>(hz));
      if (hz == static_cast<int>(c.lastHz)) break;
    }
    EXPECT_EQ(run.Frequencies(), expected);
    ASSERT_EQ(run.tones.size(), expected.size() + 1);
    EXPECT_EQ(run.tones.back().hz, 0u) << "ends with silence";
    // Between two tone changes: the cost of setting a tone, and the buzz's millisecond.
    for (size_t i = 1; i < run.tones.size(); ++i) {
      uint64_t gapUs = run.tones[i].atUs - run.tones[i - 1].atUs;
      if (c.waits) {
        ASSERT_GE(gapUs, 1000 + ToneOnCostUs) << "step " << i;
        ASSERT_LT(gapUs, 1100 + ToneOnCostUs) << "step " << i;
      } else {
        ASSERT_EQ(gapUs, ToneOnCostUs) << "step " << i;
      }
    }
  }
}

TEST(SoundEffects, SilentWithoutSoundOn) {
  for (const EffectCase& c : Effects) {
    SCOPED_TRACE(c.name);
    RunResult run = RunToolkit({}, c.effect);
    EXPECT_TRUE(run.tones.empty());
    EXPECT_EQ(run.endUs, 0u) << "returns at once";
  }
}

TEST(SoundEffects, SameRunTwiceSameLog) {
  auto program = [] {
    SoundOn = true;
    SoundClick();
    SoundError();
  };
  RunResult first = RunToolkit({}, program);
  RunResult second = RunToolkit({}, program);
  ASSERT_EQ(first.tones.size(), second.tones.size());
  for (size_t i = 0; i < first.tones.size(); ++i) {
    EXPECT_EQ(first.tones[i].atUs, second.tones[i].atUs);
    EXPECT_EQ(first.tones[i].hz, second.tones[i].hz);
  }
}

}  // namespace
}  // namespace daltrove
