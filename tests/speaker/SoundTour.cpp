// The sound tour and its check.

#include "tests/speaker/SoundTour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Console.h"
#include "platform/sound/SpeakerModel.h"
#include "tests/speaker/Analysis.h"
#include "ui/Keyboard.h"
#include "ui/Windows.h"

namespace daltrove {

namespace {

// Plays four effects separated by quiet and checks a recording of them against two references: a
// table of expected frequencies and lengths, and the tone log of the same run. Bursts, log lengths
// and table rows are matched by position, so the order of calls in the tour must stay that of the
// table.
struct Effect {
  const char* name;
  double startHz;      // 0: too short to measure a frequency
  double endHz;        // the frequency it ends at
  double hzTolerance;  // a fraction of the frequency
  double minS;         // the length the effect must have
  double maxS;
};

// clang-format off
constexpr Effect TourEffects[] = {
//    name              startHz  endHz   hzTolerance  minS    maxS
    { "opening sweep",   500,    5000,   0.05,        0.200,  0.300 },
    { "closing sweep",   5000,   500,    0.05,        0.200,  0.300 },
    { "error buzz",      850,    800,    0.03,        0.045,  0.065 },
    { "key click",       0,      0,      0,           0.001,  0.004 },
};
// clang-format on

constexpr int QuietFloor = static_cast<int>(SpeakerModel::Amplitude / 20);
// Far shorter than the tour's 300 ms pauses, so neighbouring effects stay separate bursts.
constexpr double BurstGapS = 0.010;
constexpr double LogToleranceS = 0.002;

}  // namespace

std::vector<Burst> TourBursts(const std::vector<int16_t>& samples, uint32_t rate) {
  return FindBursts(samples, rate, QuietFloor, BurstGapS);
}

std::vector<double> EffectLengths(const std::vector<Tone>& log) {
  std::vector<double> lengths;
  bool sounding = false;
  uint64_t startUs = 0;
  for (const Tone& tone : log) {
    // Only the first tone after silence sets the start, so a sweep's later steps extend one
    // effect: 500 Hz at 0 us, 600 Hz at 50 us and 0 at 200000 us give a single length of 0.2 s. An
    // effect with no closing silence is left out.
    if (tone.hz != 0 && !sounding) startUs = tone.atUs;
    if (tone.hz == 0 && sounding) lengths.push_back((tone.atUs - startUs) / 1e6);
    sounding = tone.hz != 0;
  }
  return lengths;
}

void SoundTour() {
  SoundOn = true;
  OpenWindow(false, 10, 5, 40, 12, 0x1F, DoubleFrame, 0x1E);
  DelayMs(TourQuietMs);
  CloseWindow();
  DelayMs(TourQuietMs);
  SoundError();
  DelayMs(TourQuietMs);
  SoundClick();
  DelayMs(TourQuietMs);
}

void ExpectSoundTour(const std::vector<int16_t>& samples, uint32_t rate,
                     const std::vector<Tone>& log) {
  std::vector<Burst> bursts = TourBursts(samples, rate);
  std::vector<double> logged = EffectLengths(log);
  std::string found;
  for (const Burst& burst : bursts) found += Describe(burst) + "\n";
  SCOPED_TRACE("bursts found:\n" + found);
  // These two assertions return on a mismatch, which keeps the indexing by i below within bounds.
  ASSERT_EQ(bursts.size(), std::size(TourEffects));
  ASSERT_EQ(logged.size(), std::size(TourEffects));
  for (size_t i = 0; i < bursts.size(); ++i) {
    const Effect& effect = TourEffects[i];
    const Burst& burst = bursts[i];
    SCOPED_TRACE(effect.name);
    EXPECT_GE(burst.Seconds(), effect.minS);
    EXPECT_LE(burst.Seconds(), effect.maxS);
    EXPECT_NEAR(burst.Seconds(), logged[i], LogToleranceS);
    // The key click has no frequency to compare, so only its length is checked.
    if (effect.startHz == 0) continue;
    // The tolerance scales with the frequency: 500 Hz at 0.05 accepts 475 to 525 Hz.
    EXPECT_NEAR(burst.startHz, effect.startHz, effect.startHz * effect.hzTolerance);
    EXPECT_NEAR(burst.endHz, effect.endHz, effect.endHz * effect.hzTolerance);
  }
}

}  // namespace daltrove
