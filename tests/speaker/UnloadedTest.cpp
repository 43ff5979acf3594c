// Linking the speaker costs nothing until it is opened: a run with sound on, a model
// rendering and a failed open all leave SDL unloaded, so a run without /S never has it.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/sound/SpeakerModel.h"
#include "platform/speaker/AudioSpeaker.h"
#include "tests/speaker/SoundTour.h"
#include "tests/support/ToolkitRun.h"

namespace daltrove {
namespace {

bool SdlLoaded() {
  void* library = dlopen(AudioLibrary, RTLD_NOW | RTLD_NOLOAD);
  if (library != nullptr) dlclose(library);
  return library != nullptr;
}

TEST(AudioSpeaker, SdlIsNotLoadedUntilTheSpeakerIsOpened) {
  EXPECT_FALSE(SdlLoaded());
  RunResult run = RunToolkit({}, SoundTour);
  SpeakerModel model(AudioSampleRate);
  for (const Tone& tone : run.tones) model.ToneOn(tone.hz, tone.atUs);
  int16_t samples[512];
  model.Render(samples, 512);
  EXPECT_EQ(OpenAudioSpeakerFrom("libdaltrove-no-such-sdl.so.0"), nullptr);
  EXPECT_FALSE(SdlLoaded());
}

}  // namespace
}  // namespace daltrove
