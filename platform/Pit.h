// The PC's programmable interval timer as the speaker uses it: channel 2 counts down its
// input clock and toggles the speaker each half of the divisor, a square wave.
#pragma once

#include <algorithm>
#include <cstdint>

namespace daltrove {

constexpr uint32_t PitClockHz = 1193182;  // the timer's input clock

// Channel 0's period as the BIOS leaves it (divisor 65536): the clock tick, 18.2 a second.
constexpr uint64_t PitTickUs = 65536ull * 1'000'000 / PitClockHz;

// The divisor the timer is loaded with for a tone of hz hertz: the clock over hz, kept
// within what the counter holds for a square wave (2 to 65535), so tones under 19 Hz get
// the largest divisor and hz 0 too.
constexpr uint16_t PitDivisor(uint32_t hz) {
  uint32_t divisor = hz == 0 ? UINT16_MAX : PitClockHz / hz;
  return static_cast<uint16_t>(std::clamp<uint32_t>(divisor, 2, UINT16_MAX));
}

// The frequency a divisor really gives.
constexpr double PitFrequencyHz(uint16_t divisor) {
  return static_cast<double>(PitClockHz) / divisor;
}

}  // namespace daltrove
