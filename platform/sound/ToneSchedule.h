// Places tone changes stamped with the emulated clock on the audio device's timeline.
// The changes of one effect keep their emulated spacing, so a sweep plays as long as it
// took; each effect that starts from silence plays a fixed latency after the samples
// already handed to the device, so the sound stays in step with the screen.
#pragma once

#include <cstdint>

namespace daltrove {

class ToneSchedule {
 public:
  // latencyUs: how far ahead of the rendered samples a new effect starts. slackUs: how
  // much further ahead a change may run before it is pulled back to the latency.
  ToneSchedule(uint64_t latencyUs, uint64_t slackUs) : latencyUs_(latencyUs), slackUs_(slackUs) {}

  // The audio time (microseconds on the device's timeline) for a change at emulated time
  // atUs, given the audio time up to which samples have been rendered. startsSound says
  // the change turns a silent speaker on. Times given out never go backwards.
  uint64_t Place(uint64_t atUs, uint64_t renderedUs, bool startsSound);

 private:
  uint64_t latencyUs_;          // where a new effect starts, ahead of the rendered samples
  uint64_t slackUs_;            // how much further a change may run ahead
  bool anchored_ = false;       // an emulated time is tied to an audio time
  uint64_t anchorAtUs_ = 0;     // that emulated time
  uint64_t anchorAudioUs_ = 0;  // and its audio time
  uint64_t lastUs_ = 0;         // the audio time given out last
};

}  // namespace daltrove
