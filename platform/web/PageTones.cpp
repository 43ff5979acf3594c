// The page's tone changes grouped into glides.

#include "platform/web/PageTones.h"

#include <cmath>

#include "platform/Pit.h"

namespace daltrove {

namespace {

double Hz(const double* changes, int i) {
  return changes[2 * i];
}
double AtUs(const double* changes, int i) {
  return changes[2 * i + 1];
}

// Whether the change at i is heard only as part of a glide into the next one.
bool GlidesOn(const double* changes, int i) {
  return AtUs(changes, i + 1) - AtUs(changes, i) < 500'000.0 / Hz(changes, i);
}

// Whether the changes between from and to lie on the line from one to the other, each to
// within the step of one timer count at its frequency (f * f / PitClockHz).
bool OnLine(const double* changes, int from, int to) {
  double spanUs = AtUs(changes, to) - AtUs(changes, from);
  double rise = Hz(changes, to) - Hz(changes, from);
  for (int k = from + 1; k < to; ++k) {
    double along = spanUs > 0 ? (AtUs(changes, k) - AtUs(changes, from)) / spanUs : 1.0;
    double hz = Hz(changes, k);
    if (std::abs(hz - (Hz(changes, from) + along * rise)) > hz * hz / PitClockHz) return false;
  }
  return true;
}

}  // namespace

void PlanToneSteps(const double* changes, int count, ToneStep* steps) {
  int from = -1;  // where the ramp being drawn starts: a change set or ramped to
  for (int i = 0; i < count; ++i) {
    steps[i] = ToneStep::Set;
    if (Hz(changes, i) <= 0 || AtUs(changes, i) < 0) {
      from = -1;
      continue;
    }
    if (from >= 0 && GlidesOn(changes, i - 1)) {
      if (i - 1 > from && OnLine(changes, from, i)) {
        steps[i - 1] = ToneStep::Skip;
      } else {
        from = i - 1;  // a bend: a new ramp starts where the last one ended
      }
      steps[i] = ToneStep::Ramp;
      continue;
    }
    from = i;
  }
}

}  // namespace daltrove
