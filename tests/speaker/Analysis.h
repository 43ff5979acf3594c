// Measures recorded speaker sound as a listener with an oscilloscope would: where the
// bursts of tone lie, how long each lasts, and the frequencies it starts and ends at,
// from the rising zero crossings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace daltrove {

struct Burst {
  double startS;   // first sample above the noise floor, in seconds
  double endS;     // last such sample
  double startHz;  // frequency at the start, from a straight line fitted to the periods
  double endHz;    // frequency at the end, from the same line
  size_t periods;  // whole periods measured

  double Seconds() const { return endS - startS; }
};

// Rising zero crossings in seconds, between samples by linear interpolation. A crossing
// counts only after the signal has been below -hysteresis since the last one.
std::vector<double> RisingCrossings(const std::vector<int16_t>& samples, uint32_t rate,
                                    int hysteresis);

// The mean frequency of the crossings between fromS and toS.
double MeanFrequency(const std::vector<double>& crossings, double fromS, double toS);

// Stretches of sound above floor separated by at least gapS of quiet.
std::vector<Burst> FindBursts(const std::vector<int16_t>& samples, uint32_t rate, int floor,
                              double gapS);

// The amplitude of the component at hz, through a Hann window (a one-bin Goertzel).
double Amplitude(const std::vector<int16_t>& samples, uint32_t rate, double hz);

std::string Describe(const Burst& burst);

}  // namespace daltrove
