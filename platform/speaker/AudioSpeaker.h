// The audio speaker's facts for its tests: the format the device is opened with, the
// library it loads, and opening from a named library.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/speaker/Speaker.h"

namespace daltrove {

constexpr uint32_t AudioSampleRate = 44100;  // mono, signed 16-bit, native byte order
constexpr const char* AudioLibrary = "libSDL2-2.0.so.0";

// OpenAudioSpeaker with SDL looked for in the given library.
std::unique_ptr<Speaker> OpenAudioSpeakerFrom(const char* library);

}  // namespace daltrove
