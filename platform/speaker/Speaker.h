// The PC speaker as the native hosts sound it: tone changes stamped with the emulated
// clock, played through the computer's audio output (or the Linux console's own tone).
#pragma once

#include <cstdint>
#include <memory>

namespace daltrove {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // A square wave of hz hertz from emulated time atUs on, or silence.
  virtual void ToneOn(uint32_t hz, uint64_t atUs) = 0;
  virtual void ToneOff(uint64_t atUs) = 0;
};

// The speaker on the default audio device; null when there is none, when the audio
// library is missing, or when the device cannot be opened. Prints nothing either way.
std::unique_ptr<Speaker> OpenAudioSpeaker();

}  // namespace daltrove
