// The four sound effects in a row, as a program for any host, and the check of what a
// recording of it must hold: a window opens (rising sweep) and closes (falling sweep),
// then the error buzz and a key click, each after 300 ms of quiet.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/headless/HeadlessHost.h"
#include "tests/speaker/Analysis.h"

namespace daltrove {

constexpr uint16_t TourQuietMs = 300;

void SoundTour();

// The emulated length of each effect in a tone log, in seconds: from the tone that
// breaks the silence to the silence after it.
std::vector<double> EffectLengths(const std::vector<Tone>& log);

// The bursts of sound in a recording of the tour.
std::vector<Burst> TourBursts(const std::vector<int16_t>& samples, uint32_t rate);

// Checks the bursts in samples against the four effects, and their lengths against the
// emulated lengths in the tone log the program gave.
void ExpectSoundTour(const std::vector<int16_t>& samples, uint32_t rate,
                     const std::vector<Tone>& log);

}  // namespace daltrove
