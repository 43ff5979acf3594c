// How the page plays a batch of tone changes on Web Audio's oscillator. Each change is set
// at its time, except in a glide: changes that follow one another within half a period of
// their tone (the timer loads a new divisor only at the end of a half, so such steps are
// never heard one by one) and lie on a straight line to within one count of the timer.
// A glide is reached by a linear ramp from the change before it, so that a key's click of
// 41 steps costs the page two calls on the audio parameter instead of 41.
#pragma once

#include <cstdint>

namespace daltrove {

// A byte each, as page.js reads them.
enum class ToneStep : uint8_t {
  Set = 0,   // the change set at its time (a silence or a change not placed: as it says)
  Ramp = 1,  // ramped to at its time, from the change set or ramped to before it
  Skip = 2,  // on the ramp to a later change
};

// For count changes, each a pair of doubles in changes (hz, 0 for silence, and the audio
// time in us, below 0 when not placed), in the timeline's order: how each is played.
void PlanToneSteps(const double* changes, int count, ToneStep* steps);

}  // namespace daltrove
