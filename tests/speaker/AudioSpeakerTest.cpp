// The speaker through SDL's audio: the four effects written by SDL's disk audio driver
// and measured in the file it writes; no audio driver, a device that cannot be opened
// or no SDL library give no speaker, print nothing, and leave SDL able to open later.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/Machine.h"
#include "platform/speaker/AudioSpeaker.h"
#include "tests/speaker/AudibleHost.h"
#include "tests/speaker/SoundTour.h"
#include "tests/support/ScopedEnv.h"
#include "ui/Toolkit.h"

namespace daltrove {
namespace {

// Everything written to standard output and standard error while it lives.
class CapturedOutput {
 public:
  CapturedOutput() : file_(std::tmpfile()) {
    std::fflush(stdout);
    std::fflush(stderr);
    for (int fd : {1, 2}) {
      saved_[fd - 1] = dup(fd);
      dup2(fileno(file_), fd);
    }
  }
  ~CapturedOutput() {
    Restore();
    std::fclose(file_);
  }

  std::string Text() {
    Restore();
    std::string text;
    std::rewind(file_);
    for (int ch; (ch = std::fgetc(file_)) != EOF;) text += static_cast<char>(ch);
    return text;
  }

 private:
  void Restore() {
    if (saved_[0] < 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    for (int fd : {1, 2}) {
      dup2(saved_[fd - 1], fd);
      close(saved_[fd - 1]);
      saved_[fd - 1] = -1;
    }
  }

  std::FILE* file_;
  int saved_[2];  // the real standard output and error, -1 once given back
};

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("daltrove-" + std::to_string(getpid()) + "-" + name))
      .string();
}

std::vector<int16_t> ReadSamples(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
  std::copy(bytes.begin(), bytes.begin() + samples.size() * sizeof(int16_t),
            reinterpret_cast<char*>(samples.data()));
  return samples;
}

TEST(AudioSpeaker, TheDiskDriversFileHoldsTheFourEffects) {
  std::string path = TempPath("tour.raw");
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", path.c_str());
  std::unique_ptr<Speaker> speaker = OpenAudioSpeaker();
  ASSERT_NE(speaker, nullptr);
  ResetToolkitState();
  AudibleHost host(speaker.get());
  int status = RunMachine(host, MachineConfig{}, SoundTour);
  ResetToolkitState();
  speaker.reset();  // plays out what is scheduled and closes the file
  std::vector<int16_t> samples = ReadSamples(path);
  std::filesystem::remove(path);
  EXPECT_EQ(status, 0);
  ExpectSoundTour(samples, AudioSampleRate, host.Tones());
}

TEST(AudioSpeaker, NoSpeakerPrintsNothingAndLeavesSdlUsable) {
  struct Case {
    const char* name;
    const char* driver;   // SDL_AUDIODRIVER, null: unset
    const char* file;     // SDL_DISKAUDIOFILE
    const char* library;  // where SDL is looked for
  };
  std::string good = TempPath("after.raw");
  const Case cases[] = {
      {"no such audio driver", "daltrove-no-such-driver", nullptr, AudioLibrary},
      {"a device that cannot be opened", "disk", "/nonexistent/daltrove.raw", AudioLibrary},
      {"no SDL library", "disk", good.c_str(), "libdaltrove-no-such-sdl.so.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
    ScopedEnv file("SDL_DISKAUDIOFILE", c.file);
    CapturedOutput output;
    bool opened = OpenAudioSpeakerFrom(c.library) != nullptr;
    std::string printed = output.Text();
    EXPECT_FALSE(opened);
    EXPECT_EQ(printed, "");
  }
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", good.c_str());
  CapturedOutput output;
  std::unique_ptr<Speaker> speaker = OpenAudioSpeaker();
  bool opened = speaker != nullptr;
  speaker.reset();
  std::string printed = output.Text();
  std::filesystem::remove(good);
  EXPECT_TRUE(opened);
  EXPECT_EQ(printed, "");
}

// Whatever audio this machine has, or none: opening and closing print nothing.
TEST(AudioSpeaker, TheMachinesOwnAudioPrintsNothing) {
  ScopedEnv driver("SDL_AUDIODRIVER", nullptr);
  CapturedOutput output;
  std::unique_ptr<Speaker> speaker = OpenAudioSpeaker();
  if (speaker) speaker->ToneOn(1000, 0);
  if (speaker) speaker->ToneOff(20000);
  speaker.reset();
  EXPECT_EQ(output.Text(), "");
}

}  // namespace
}  // namespace daltrove
