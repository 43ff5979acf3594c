// The speaker model. The timer's output is a 1-bit signal, so the sound is a sequence of
// steps at exact timer ticks: each step is added as a band-limited impulse (a windowed
// sinc, one table per sub-sample phase) and the impulses are summed into the level, so
// no edge aliases however high the tone. Two one-pole low-passes then soften the square
// as a small cone does. The gate switched off leaves the cone at rest (level 0), the
// timer's high and low halves drive it to +1 and -1.

#include "platform/sound/SpeakerModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace daltrove {

namespace {

constexpr int KernelTaps = 32;        // width of one band-limited impulse, in samples
constexpr int KernelPhases = 256;     // sub-sample positions an impulse can take
constexpr double KernelCutoff = 0.3;  // fraction of the sample rate; leaves room for the window
constexpr double ConeCutoffHz = 6000.0;
constexpr uint64_t Million = 1000000;

using Kernel = std::array<std::array<float, KernelTaps>, KernelPhases>;

// Blackman-windowed sinc impulses delayed by half the width, each phase summing to 1 so
// that a step of d moves the level by exactly d.
const Kernel& ImpulseKernel() {
  static const Kernel kernel = [] {
    Kernel table{};
    constexpr double half = KernelTaps / 2.0;
    for (int phase = 0; phase < KernelPhases; ++phase) {
      double offset = static_cast<double>(phase) / KernelPhases;
      double sum = 0.0;
      std::array<double, KernelTaps> taps{};
      for (int k = 0; k < KernelTaps; ++k) {
        double x = k - half - offset;
        double window = 0.0;
        if (std::abs(x) < half) {
          double w = std::numbers::pi * x / half;
          window = 0.42 + 0.5 * std::cos(w) + 0.08 * std::cos(2 * w);
        }
        double y = 2 * KernelCutoff * x;
        double sinc = y == 0.0 ? 1.0 : std::sin(std::numbers::pi * y) / (std::numbers::pi * y);
        taps[k] = 2 * KernelCutoff * sinc * window;
        sum += taps[k];
      }
      for (int k = 0; k < KernelTaps; ++k) table[phase][k] = static_cast<float>(taps[k] / sum);
    }
    return table;
  }();
  return kernel;
}

// e^x by its series, halved until the series is short and squared back: the filter's one
// coefficient is all that needs it, and without exp and round the terminal program maps
// no libm, whose loading costs more memory than the whole screen model.
double Exp(double x) {
  int halvings = 0;
  while (x < -0.5 || x > 0.5) {
    x /= 2;
    ++halvings;
  }
  double term = 1.0;
  double sum = 1.0;
  for (int n = 1; n <= 20; ++n) {
    term *= x / n;
    sum += term;
  }
  while (halvings-- > 0) sum *= sum;
  return sum;
}

// Rounded half away from zero, for values well within the range of int64_t.
double Round(double x) {
  return static_cast<double>(static_cast<int64_t>(x < 0 ? x - 0.5 : x + 0.5));
}

uint64_t UsToTicks(uint64_t us) {
  return us / Million * PitClockHz + us % Million * PitClockHz / Million;
}

}  // namespace

SpeakerModel::SpeakerModel(uint32_t sampleRate)
    : sampleRate_(sampleRate),
      coneCoefficient_(1.0 - Exp(-2 * std::numbers::pi * ConeCutoffHz / sampleRate)) {
  ImpulseKernel();
}

void SpeakerModel::ToneOn(uint32_t hz, uint64_t atUs) {
  uint64_t tick = UsToTicks(atUs);
  if (!changes_.empty()) tick = std::max(tick, changes_.back().tick);
  changes_.push_back({tick, hz == 0 ? uint16_t{0} : PitDivisor(hz)});
}

void SpeakerModel::ToneOff(uint64_t atUs) {
  ToneOn(0, atUs);
}

// The first tick whose edge falls at or after the given sample.
uint64_t SpeakerModel::EndTick(uint64_t sample) const {
  return (sample * PitClockHz + sampleRate_ - 1) / sampleRate_;
}

// A step of delta in the speaker level at a timer tick, as a band-limited impulse.
void SpeakerModel::Step(uint64_t tick, double delta) {
  uint64_t whole = tick / PitClockHz * sampleRate_;
  uint64_t fine = tick % PitClockHz * sampleRate_ * KernelPhases / PitClockHz;
  uint64_t sample = whole + fine / KernelPhases;
  const auto& taps = ImpulseKernel()[fine % KernelPhases];
  float* at = deltas_.data() + (sample - rendered_);
  for (int k = 0; k < KernelTaps; ++k) at[k] += static_cast<float>(delta) * taps[k];
  quietFrom_ = sample + KernelTaps;
}

// The gate goes on (the timer starts high) or off; a new divisor while sounding is
// loaded as the timer does in its square-wave mode, at the end of the current half.
void SpeakerModel::Apply(const Change& change) {
  if (change.divisor == 0) {
    if (gate_) Step(change.tick, high_ ? -1.0 : 1.0);
    gate_ = false;
    return;
  }
  divisor_ = change.divisor;
  if (gate_) return;
  gate_ = true;
  high_ = true;
  Step(change.tick, 1.0);
  edgeTick_ = change.tick + (divisor_ + 1) / 2;
}

void SpeakerModel::Render(int16_t* out, size_t count) {
  if (deltas_.size() < count + KernelTaps) deltas_.resize(count + KernelTaps, 0.0f);
  uint64_t endTick = EndTick(rendered_ + count);
  for (;;) {
    uint64_t changeTick =
        changes_.empty() ? UINT64_MAX : std::max(changes_.front().tick, doneTick_);
    uint64_t edgeTick = gate_ ? edgeTick_ : UINT64_MAX;
    if (std::min(changeTick, edgeTick) >= endTick) break;
    if (changeTick <= edgeTick) {
      Change change = changes_.front();
      changes_.pop_front();
      change.tick = changeTick;
      Apply(change);
    } else {
      Step(edgeTick_, high_ ? -2.0 : 2.0);
      high_ = !high_;
      // The timer counts down by two: an odd divisor gives the high half one tick more.
      edgeTick_ += high_ ? (divisor_ + 1) / 2 : divisor_ / 2;
    }
  }
  doneTick_ = endTick;

  double a = coneCoefficient_;
  for (size_t i = 0; i < count; ++i) {
    level_ += deltas_[i];
    // At rest the sum of impulses is exactly 0; drop the rounding it gathered.
    if (!gate_ && rendered_ + i >= quietFrom_) level_ = 0.0;
    cone1_ += a * (level_ - cone1_);
    cone2_ += a * (cone1_ - cone2_);
    if (level_ == 0.0 && std::abs(cone1_) + std::abs(cone2_) < 1e-9) cone1_ = cone2_ = 0.0;
    double sample = Round(cone2_ * Amplitude);
    out[i] = static_cast<int16_t>(std::clamp(sample, -32767.0, 32767.0));
  }
  deltas_.erase(deltas_.begin(), deltas_.begin() + static_cast<std::ptrdiff_t>(count));
  rendered_ += count;
}

}  // namespace daltrove
