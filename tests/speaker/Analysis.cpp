// The sound measurements.

#include "tests/speaker/Analysis.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace daltrove {

// Turns 16-bit samples into figures a test can compare. Interpolated crossing times feed both the
// plain mean frequency and the burst search, which splits a recording by loudness and then fits a
// line to the periods inside each stretch. The amplitude measurement stands apart, correlating the
// samples with a single frequency. Nothing is kept between calls, and rate must be nonzero because
// sample indexes are divided by it.
std::vector<double> RisingCrossings(const std::vector<int16_t>& samples, uint32_t rate,
                                    int hysteresis) {
  std::vector<double> crossings;
  bool armed = false;
  for (size_t i = 1; i < samples.size(); ++i) {
    if (samples[i] < -hysteresis) armed = true;
    if (armed && samples[i - 1] < 0 && samples[i] >= 0) {
      double a = samples[i - 1];
      double b = samples[i];
      // With -300 at index 9 and 100 at index 10, the crossing lies at 9 + 300/400 = 9.75 samples.
      // The divisor cannot be zero, since a < 0 <= b.
      crossings.push_back((static_cast<double>(i - 1) + (-a / (b - a))) / rate);
      armed = false;
    }
  }
  return crossings;
}

double MeanFrequency(const std::vector<double>& crossings, double fromS, double toS) {
  double first = -1.0;
  double last = -1.0;
  size_t periods = 0;
  for (double t : crossings) {
    if (t < fromS || t > toS) continue;
    if (first < 0) {
      first = t;
    } else {
      ++periods;
    }
    last = t;
  }
  // Three crossings bound two periods, so the first one only sets the start; fewer than two
  // crossings give 0.
  return periods == 0 ? 0.0 : periods / (last - first);
}

std::vector<Burst> FindBursts(const std::vector<int16_t>& samples, uint32_t rate, int floor,
                              double gapS) {
  std::vector<std::pair<size_t, size_t>> spans;
  auto gap = static_cast<size_t>(gapS * rate);
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) <= floor) continue;
    // Distance is counted from the last loud sample, so the brief dips as a tone passes through
    // zero do not split it.
    if (spans.empty() || i - spans.back().second > gap) {
      spans.push_back({i, i});
    } else {
      spans.back().second = i;
    }
  }
  std::vector<double> crossings = RisingCrossings(samples, rate, floor);
  std::vector<Burst> bursts;
  for (auto [first, last] : spans) {
    Burst burst{static_cast<double>(first) / rate, static_cast<double>(last) / rate, 0, 0, 0};
    // Least squares over (middle of each period, 1 / period).
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 1; i < crossings.size(); ++i) {
      // Only periods lying wholly inside the burst count.
      if (crossings[i - 1] < burst.startS || crossings[i] > burst.endS) continue;
      double x = (crossings[i - 1] + crossings[i]) / 2;
      double y = 1.0 / (crossings[i] - crossings[i - 1]);
      n += 1;
      sx += x;
      sy += y;
      sxx += x * x;
      sxy += x * y;
    }
    burst.periods = static_cast<size_t>(n);
    if (n >= 2) {
      double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
      double offset = (sy - slope * sx) / n;
      // The line is extended to the burst's edges, because the period midpoints all lie inside
      // them.
      burst.startHz = offset + slope * burst.startS;
      burst.endHz = offset + slope * burst.endS;
    } else if (n == 1) {
      burst.startHz = burst.endHz = sy;
    }
    bursts.push_back(burst);
  }
  return bursts;
}

double Amplitude(const std::vector<int16_t>& samples, uint32_t rate, double hz) {
  double re = 0, im = 0, gain = 0;
  size_t n = samples.size();
  for (size_t i = 0; i < n; ++i) {
    double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / n);
    double phase = 2 * std::numbers::pi * hz * static_cast<double>(i) / rate;
    re += samples[i] * window * std::cos(phase);
    im -= samples[i] * window * std::sin(phase);
    gain += window;
  }
  // A sine of amplitude A correlates to about A * gain / 2, hence the factor 2. Fewer than two
  // samples leave gain at zero.
  return 2 * std::hypot(re, im) / gain;
}

std::string Describe(const Burst& burst) {
  char text[160];
  std::snprintf(text, sizeof text, "%.4f s to %.4f s (%.4f s), %.1f Hz to %.1f Hz, %zu periods",
                burst.startS, burst.endS, burst.Seconds(), burst.startHz, burst.endHz,
                burst.periods);
  return text;
}

}  // namespace daltrove
