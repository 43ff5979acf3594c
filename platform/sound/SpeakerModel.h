// The PC speaker as a sound source: the timer's square wave, switched on and off at
// given moments, rendered as band-limited samples through the gentle low-pass of a
// small paper-cone speaker. Pure computation, so it is tested without an audio device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/Pit.h"

namespace daltrove {

class SpeakerModel {
 public:
  explicit SpeakerModel(uint32_t sampleRate);

  // Tone changes at microseconds on the model's own timeline (sample 0 is at 0 us), in
  // the order of their times. A change before the samples already rendered takes effect
  // at the first sample not yet rendered. ToneOn(0) is ToneOff.
  void ToneOn(uint32_t hz, uint64_t atUs);
  void ToneOff(uint64_t atUs);

  // The next count samples, mono, signed 16-bit.
  void Render(int16_t* out, size_t count);

  uint32_t SampleRate() const { return sampleRate_; }
  uint64_t RenderedSamples() const { return rendered_; }

  // The peak level of a steady tone, in sample units.
  static constexpr double Amplitude = 6000.0;

 private:
  struct Change {
    uint64_t tick;     // when, in timer clock ticks from the start
    uint16_t divisor;  // the new divisor, 0 for silence
  };

  void Apply(const Change& change);
  void Step(uint64_t tick, double delta);
  uint64_t EndTick(uint64_t sample) const;

  uint32_t sampleRate_;         // output samples per second
  uint64_t rendered_ = 0;       // samples handed out so far
  uint64_t doneTick_ = 0;       // every edge before this tick is in deltas_
  std::deque<Change> changes_;  // tone changes not yet reached
  bool gate_ = false;           // the speaker is switched on
  bool high_ = false;           // the timer's output is high
  uint16_t divisor_ = 0;        // the divisor loaded last
  uint64_t edgeTick_ = 0;       // when the output toggles next, while the gate is on
  double level_ = 0.0;          // the band-limited speaker level at the next sample
  std::vector<float> deltas_;   // level changes, as band-limited impulses, from rendered_
  uint64_t quietFrom_ = 0;      // first sample after which no step's impulse reaches
  double cone1_ = 0.0;          // the first low-pass stage of the cone
  double cone2_ = 0.0;          // the second, whose output is heard
  double coneCoefficient_;      // the stages' shared coefficient
};

}  // namespace daltrove
