// The tone schedule. A change is placed by its emulated distance from the anchor; the
// anchor is set afresh when an effect starts after everything placed has been rendered,
// and when a change would fall among samples already rendered (the program fell behind
// the device) or too far ahead of them (its clock ran ahead of the device's).

#include "platform/sound/ToneSchedule.h"

#include <algorithm>

namespace daltrove {

uint64_t ToneSchedule::Place(uint64_t atUs, uint64_t renderedUs, bool startsSound) {
  bool reanchor = !anchored_ || (startsSound && lastUs_ <= renderedUs) || atUs < anchorAtUs_;
  uint64_t audioUs = 0;
  if (!reanchor) {
    audioUs = anchorAudioUs_ + (atUs - anchorAtUs_);
    reanchor = audioUs < renderedUs || audioUs > renderedUs + latencyUs_ + slackUs_;
  }
  if (reanchor) {
    anchored_ = true;
    anchorAtUs_ = atUs;
    anchorAudioUs_ = std::max(renderedUs + latencyUs_, lastUs_);
    audioUs = anchorAudioUs_;
  }
  lastUs_ = std::max(audioUs, lastUs_);
  return lastUs_;
}

}  // namespace daltrove
