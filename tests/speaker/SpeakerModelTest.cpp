// The speaker model: the divisor a tone gets, the frequency rendered, a tone change
// mid-way, silence after ToneOff, late changes, rendering independent of the buffer
// size, no aliases below the tone, and the four effects timed by the headless host.

#include "platform/sound/SpeakerModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/speaker/Analysis.h"
#include "tests/speaker/SoundTour.h"
#include "tests/support/ToolkitRun.h"

namespace daltrove {
namespace {

constexpr uint32_t Rate = 44100;
constexpr size_t Buffer = 512;
constexpr int Hysteresis = 300;

std::vector<int16_t> RenderAll(SpeakerModel& model, size_t count, size_t chunk = Buffer) {
  std::vector<int16_t> samples(count);
  for (size_t at = 0; at < count; at += chunk) {
    model.Render(samples.data() + at, std::min(chunk, count - at));
  }
  return samples;
}

size_t SampleAt(double seconds) {
  return static_cast<size_t>(seconds * Rate);
}

TEST(SpeakerModel, ZeroCrossingsGiveTheDivisorsFrequency) {
  for (uint32_t hz : {500u, 800u, 1000u, 2500u, 4000u, 5000u, 7000u}) {
    SCOPED_TRACE(hz);
    SpeakerModel model(Rate);
    model.ToneOn(hz, 0);
    std::vector<int16_t> samples = RenderAll(model, Rate / 2);
    double measured = MeanFrequency(RisingCrossings(samples, Rate, Hysteresis), 0.01, 0.5);
    EXPECT_NEAR(measured, PitFrequencyHz(PitDivisor(hz)), 0.2);
  }
}

TEST(SpeakerModel, ANewToneTakesOverWithoutAGap) {
  SpeakerModel model(Rate);
  model.ToneOn(1000, 0);
  model.ToneOn(3000, 250000);
  std::vector<int16_t> samples = RenderAll(model, Rate / 2);
  std::vector<double> crossings = RisingCrossings(samples, Rate, Hysteresis);
  EXPECT_NEAR(MeanFrequency(crossings, 0.01, 0.249), PitFrequencyHz(PitDivisor(1000)), 0.5);
  EXPECT_NEAR(MeanFrequency(crossings, 0.252, 0.5), PitFrequencyHz(PitDivisor(3000)), 0.5);
  std::vector<Burst> bursts = FindBursts(samples, Rate, Hysteresis, 0.002);
  EXPECT_EQ(bursts.size(), 1u);
}

TEST(SpeakerModel, ToneOffSilencesWithinOneBuffer) {
  for (uint32_t hz : {500u, 1000u, 5000u}) {
    SCOPED_TRACE(hz);
    SpeakerModel model(Rate);
    model.ToneOn(hz, 20000);
    model.ToneOff(100000);
    std::vector<int16_t> samples = RenderAll(model, Rate / 4);
    auto loud = [&](size_t from, size_t to) {
      return std::any_of(samples.begin() + from, samples.begin() + to,
                         [](int16_t s) { return std::abs(s) > Hysteresis; });
    };
    auto silent = [&](size_t from, size_t to) {
      return std::all_of(samples.begin() + from, samples.begin() + to,
                         [](int16_t s) { return s == 0; });
    };
    EXPECT_TRUE(silent(0, SampleAt(0.020)));
    EXPECT_TRUE(loud(SampleAt(0.090), SampleAt(0.100)));
    EXPECT_TRUE(silent(SampleAt(0.100) + Buffer, samples.size()));
  }
}

TEST(SpeakerModel, AChangeAlreadyPastTakesEffectAtTheNextSample) {
  SpeakerModel model(Rate);
  std::vector<int16_t> before = RenderAll(model, Rate / 10);
  model.ToneOn(1000, 0);
  std::vector<int16_t> after = RenderAll(model, Rate / 10);
  EXPECT_TRUE(std::all_of(before.begin(), before.end(), [](int16_t s) { return s == 0; }));
  auto first =
      std::find_if(after.begin(), after.end(), [](int16_t s) { return std::abs(s) > Hysteresis; });
  ASSERT_NE(first, after.end());
  EXPECT_LT(first - after.begin(), 40);  // the impulse's own delay: half its 32 taps
  double measured = MeanFrequency(RisingCrossings(after, Rate, Hysteresis), 0.005, 0.1);
  EXPECT_NEAR(measured, PitFrequencyHz(PitDivisor(1000)), 1.0);
}

TEST(SpeakerModel, TheBufferSizeDoesNotChangeTheSound) {
  auto render = [](size_t chunk) {
    SpeakerModel model(Rate);
    for (int i = 0; i < 200; ++i) model.ToneOn(600 + 17 * i, 1000 + 50 * i);
    model.ToneOff(30000);
    model.ToneOn(850, 40000);
    model.ToneOff(41000);
    return RenderAll(model, Rate / 20, chunk);
  };
  std::vector<int16_t> reference = render(Buffer);
  for (size_t chunk : {1u, 7u, 333u, 4096u}) {
    SCOPED_TRACE(chunk);
    EXPECT_EQ(render(chunk), reference);
  }
}

// A square wave's 9th harmonic of a 5013 Hz tone lies at 45120 Hz, above the sample
// rate; sampled naively it folds back to 1020 Hz at a ninth of the fundamental.
TEST(SpeakerModel, HarmonicsAboveHalfTheRateDoNotFoldBack) {
  SpeakerModel model(Rate);
  model.ToneOn(5000, 0);
  std::vector<int16_t> samples = RenderAll(model, Rate);
  double tone = PitFrequencyHz(PitDivisor(5000));
  double fundamental = Amplitude(samples, Rate, tone);
  for (int harmonic : {5, 7, 9, 11, 13}) {
    double alias = std::abs(harmonic * tone - Rate * std::round(harmonic * tone / Rate));
    SCOPED_TRACE(std::to_string(harmonic) + " folds to " + std::to_string(alias) + " Hz");
    EXPECT_LT(Amplitude(samples, Rate, alias), fundamental * 1e-3);
  }
}

// The effects as the toolkit plays them, timed by the headless host's emulated clock
// (each ToneOn costs 50 us), rendered by the model.
TEST(SpeakerModel, TheFourEffectsTimedByTheEmulatedClock) {
  RunResult run = RunToolkit({}, SoundTour);
  ASSERT_EQ(run.status, 0);
  constexpr uint64_t LeadUs = 10000;
  SpeakerModel model(Rate);
  for (const Tone& tone : run.tones) model.ToneOn(tone.hz, tone.atUs + LeadUs);
  std::vector<int16_t> samples = RenderAll(model, SampleAt((run.endUs + LeadUs) / 1e6 + 0.05));
  ExpectSoundTour(samples, Rate, run.tones);
}

}  // namespace
}  // namespace daltrove
