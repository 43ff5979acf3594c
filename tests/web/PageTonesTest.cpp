// How the page plays tone changes: a key's click (41 steps 50 us apart) as one ramp; the
// error buzz (a step a millisecond, longer than half its tone's period) step by step; a
// bend, a silence and changes not yet placed on the audio clock; the line's tolerance of
// one timer count.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Pit.h"
#include "platform/web/PageTones.h"

namespace daltrove {
namespace {

struct Change {
  double hz;
  double atUs;
};

// The steps as letters: S set, R ramp, - skipped.
std::string Plan(const std::vector<Change>& changes) {
  std::vector<double> pairs;
  for (const Change& change : changes) {
    pairs.push_back(change.hz);
    pairs.push_back(change.atUs);
  }
  std::vector<ToneStep> steps(changes.size());
  PlanToneSteps(pairs.data(), static_cast<int>(changes.size()), steps.data());
  std::string letters;
  for (ToneStep step : steps)
    letters += step == ToneStep::Set ? 'S' : step == ToneStep::Ramp ? 'R' : '-';
  return letters;
}

// count changes from hz down by a hertz each (as the timer gives it), stepUs apart from
// atUs, then silence.
std::vector<Change> Sweep(int hz, int count, double atUs, double stepUs) {
  std::vector<Change> changes;
  for (int i = 0; i < count; ++i) {
    changes.push_back(
        {PitFrequencyHz(PitDivisor(static_cast<uint32_t>(hz - i))), atUs + i * stepUs});
  }
  changes.push_back({0, atUs + count * stepUs});
  return changes;
}

TEST(PageTones, GlidesAreRampedAndStepsAreSet) {
  const struct {
    const char* what;
    std::vector<Change> changes;
    std::string plan;
  } cases[] = {
      {"the click: 800 to 760 Hz, 50 us a step", Sweep(800, 41, 1000, 50),
       "S" + std::string(39, '-') + "RS"},
      {"the buzz: 850 to 800 Hz, 1 ms a step", Sweep(850, 51, 1000, 1000), std::string(52, 'S')},
      {"up and down again: two ramps",
       {{1000, 0}, {1010, 50}, {1020, 100}, {1010, 150}, {1000, 200}},
       "S-R-R"},
      {"silence between: the ramp starts again",
       {{800, 0}, {799, 50}, {798, 100}, {0, 150}, {797, 200}, {796, 250}},
       "S-RSSR"},
      {"not placed: each as it is", {{800, -1}, {799, -1}, {798, -1}}, "SSS"},
      {"one change", {{800, 0}}, "S"},
      {"two, close together", {{800, 0}, {1600, 50}}, "SR"},
      // One count at 1000 Hz is 1000 * 1000 / 1193182, 0.84 Hz.
      {"within a count of the line", {{1000, 0}, {1000.8, 50}, {1000, 100}}, "S-R"},
      {"off the line by more", {{1000, 0}, {1000.9, 50}, {1000, 100}}, "SRR"},
      // Half a period at 1000 Hz is 500 us.
      {"just under half a period apart", {{1000, 0}, {1000, 499}, {1000, 998}}, "S-R"},
      {"half a period apart", {{1000, 0}, {1000, 500}, {1000, 1000}}, "SSS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Plan(c.changes), c.plan);
  }
}

}  // namespace
}  // namespace daltrove
