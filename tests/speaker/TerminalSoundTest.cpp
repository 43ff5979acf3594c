// The four sound effects through the terminal host itself, in a pseudo-terminal, recorded
// by SDL's disk audio driver: each lasts what the emulated clock says it lasts on the PC,
// within a tenth, although the host sleeps off each of the effects' millisecond steps in
// real time.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Machine.h"
#include "platform/speaker/AudioSpeaker.h"
#include "platform/terminal/TerminalHost.h"
#include "tests/speaker/SoundTour.h"
#include "tests/support/ToolkitRun.h"
#include "ui/Toolkit.h"

namespace daltrove {
namespace {

// Passes tone changes on and keeps them, as the headless host logs them.
class LoggingSpeaker final : public Speaker {
 public:
  LoggingSpeaker(std::unique_ptr<Speaker> speaker, std::vector<Tone>& log)
      : speaker_(std::move(speaker)), log_(log) {}
  void ToneOn(uint32_t hz, uint64_t atUs) override {
    log_.push_back({atUs, hz});
    speaker_->ToneOn(hz, atUs);
  }
  void ToneOff(uint64_t atUs) override {
    log_.push_back({atUs, 0});
    speaker_->ToneOff(atUs);
  }

 private:
  std::unique_ptr<Speaker> speaker_;
  std::vector<Tone>& log_;
};

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("daltrove-" + std::to_string(getpid()) + "-" + name))
      .string();
}

// In the child, on the pseudo-terminal: the tour on the terminal host, the tone log
// written to logPath as lines of "time hz". Ends the process.
[[noreturn]] void PlayTourOnTheTerminal(const std::string& logPath) {
  std::string error;
  std::unique_ptr<TerminalHost> host = TerminalHost::Open(error);
  if (!host) _exit(90);
  std::unique_ptr<Speaker> audio = OpenAudioSpeaker();
  if (!audio) _exit(91);
  std::vector<Tone> log;
  host->SetSpeaker(std::make_unique<LoggingSpeaker>(std::move(audio), log));
  ResetToolkitState();
  int status = RunMachine(*host, MachineConfig{}, SoundTour);
  host.reset();  // the speaker plays out what is scheduled and closes the file
  std::ofstream out(logPath);
  for (const Tone& tone : log) out << tone.atUs << ' ' << tone.hz << '\n';
  out.close();
  _exit(status);
}

std::vector<Tone> ReadLog(const std::string& path) {
  std::vector<Tone> log;
  std::ifstream in(path);
  Tone tone{};
  while (in >> tone.atUs >> tone.hz) log.push_back(tone);
  return log;
}

std::vector<int16_t> ReadSamples(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
  std::copy(bytes.begin(), bytes.begin() + samples.size() * sizeof(int16_t),
            reinterpret_cast<char*>(samples.data()));
  return samples;
}

TEST(TerminalSound, EachEffectLastsWhatThePcsClockSays) {
  // The PC's lengths: the tour on the headless host's virtual clock.
  std::vector<double> nominal = EffectLengths(RunToolkit({}, SoundTour).tones);
  ASSERT_EQ(nominal.size(), 4u);

  std::string sound = TempPath("terminal-tour.raw");
  std::string logPath = TempPath("terminal-tour.log");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", sound.c_str(), 1);
  winsize size{25, 80, 0, 0};
  int master = -1;
  pid_t child = forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(child, 0);
  if (child == 0) PlayTourOnTheTerminal(logPath);
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  // The terminal answers nothing and takes all the program writes, until it ends.
  char buffer[4096];
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 10'000) <= 0) break;
    if (read(master, buffer, sizeof buffer) <= 0) break;
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(master);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "90: no terminal, 91: no audio device";

  std::vector<int16_t> samples = ReadSamples(sound);
  std::vector<Tone> log = ReadLog(logPath);
  std::filesystem::remove(sound);
  std::filesystem::remove(logPath);
  ExpectSoundTour(samples, AudioSampleRate, log);
  std::vector<Burst> bursts = TourBursts(samples, AudioSampleRate);
  ASSERT_EQ(bursts.size(), nominal.size());
  const char* names[] = {"opening sweep", "closing sweep", "error buzz", "key click"};
  for (size_t i = 0; i < nominal.size(); ++i) {
    SCOPED_TRACE(names[i]);
    // The click is a single step of a millisecond, too short to weigh.
    if (i == 3) continue;
    EXPECT_LE(bursts[i].Seconds(), 1.1 * nominal[i]) << "the PC's " << nominal[i] << " s";
    EXPECT_GE(bursts[i].Seconds(), 0.9 * nominal[i]) << "the PC's " << nominal[i] << " s";
  }
}

}  // namespace
}  // namespace daltrove
