// The speaker on the computer's audio output. SDL is loaded when the speaker is opened,
// not linked, so a machine without it still runs (silently), and a run without sound
// never touches it. Tone changes go from the program's thread to SDL's audio thread
// through a locked list, each with its place on the audio timeline; the audio thread
// feeds them to the speaker model and renders what the device asks for. The device
// always gets samples, so a late change is heard late, never as a gap.

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sound/SpeakerModel.h"
#include "platform/sound/ToneSchedule.h"
#include "platform/speaker/AudioSpeaker.h"

namespace daltrove {

namespace {

constexpr uint16_t BufferSamples = 512;  // one device buffer, about 12 ms
constexpr uint64_t LatencyUs = 40000;    // an effect starts this far ahead of the device
constexpr uint64_t SlackUs = 250000;     // room for a whole sweep handed over at once
constexpr uint64_t TailUs = 20000;       // played after the last change before closing
constexpr size_t MaxPending = 1 << 16;   // changes kept while the device does not ask

// The SDL entry points used, looked up in the loaded library.
struct SdlCalls {
  decltype(&SDL_SetHint) setHint;
  decltype(&SDL_LogSetOutputFunction) logSetOutputFunction;
  decltype(&SDL_InitSubSystem) initSubSystem;
  decltype(&SDL_QuitSubSystem) quitSubSystem;
  decltype(&SDL_OpenAudioDevice) openAudioDevice;
  decltype(&SDL_PauseAudioDevice) pauseAudioDevice;
  decltype(&SDL_GetAudioDeviceStatus) getAudioDeviceStatus;
  decltype(&SDL_CloseAudioDevice) closeAudioDevice;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

bool LoadSdl(const char* name, SdlCalls& sdl) {
  void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  bool found = Find(library, "SDL_SetHint", sdl.setHint) &&
               Find(library, "SDL_LogSetOutputFunction", sdl.logSetOutputFunction) &&
               Find(library, "SDL_InitSubSystem", sdl.initSubSystem) &&
               Find(library, "SDL_QuitSubSystem", sdl.quitSubSystem) &&
               Find(library, "SDL_OpenAudioDevice", sdl.openAudioDevice) &&
               Find(library, "SDL_PauseAudioDevice", sdl.pauseAudioDevice) &&
               Find(library, "SDL_GetAudioDeviceStatus", sdl.getAudioDeviceStatus) &&
               Find(library, "SDL_CloseAudioDevice", sdl.closeAudioDevice);
  // Once found the library stays loaded: the audio back ends it loads may keep threads.
  if (!found) dlclose(library);
  return found;
}

void SDLCALL DropLog(void*, int, SDL_LogPriority, const char*) {}

// Sends standard error to /dev/null while SDL and the audio back ends below it open and
// close devices: they report missing cards there, and that would land on the screen.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;  // the real standard error
};

struct TimedTone {
  uint32_t hz;       // 0 for silence
  uint64_t audioUs;  // its place on the audio timeline
};

class SdlSpeaker final : public Speaker {
 public:
  explicit SdlSpeaker(const SdlCalls& sdl) : sdl_(sdl), model_(AudioSampleRate) {
    pending_.reserve(1024);
    inbox_.reserve(1024);
  }

  ~SdlSpeaker() override {
    if (device_ != 0) {
      PlayOut();
      QuietStderr quiet;
      sdl_.closeAudioDevice(device_);
    }
    QuietStderr quiet;
    sdl_.quitSubSystem(SDL_INIT_AUDIO);
  }

  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  bool Open() {
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(AudioSampleRate);
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = BufferSamples;
    want.callback = &SdlSpeaker::Feed;
    want.userdata = this;
    SDL_AudioSpec have{};
    QuietStderr quiet;
    device_ = sdl_.openAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    sdl_.pauseAudioDevice(device_, 0);
    return true;
  }

  void ToneOn(uint32_t hz, uint64_t atUs) override {
    bool starts = hz != 0 && !sounding_;
    sounding_ = hz != 0;
    Schedule(hz, schedule_.Place(atUs, renderedUs_.load(), starts));
  }

  void ToneOff(uint64_t atUs) override {
    sounding_ = false;
    Schedule(0, schedule_.Place(atUs, renderedUs_.load(), false));
  }

 private:
  void Schedule(uint32_t hz, uint64_t audioUs) {
    lastUs_ = audioUs;
    std::lock_guard lock(mutex_);
    if (pending_.size() < MaxPending) pending_.push_back({hz, audioUs});
  }

  static void SDLCALL Feed(void* self, Uint8* stream, int bytes) {
    static_cast<SdlSpeaker*>(self)->Fill(reinterpret_cast<int16_t*>(stream),
                                         static_cast<size_t>(bytes) / sizeof(int16_t));
  }

  // On the audio thread: take the changes that came, render the device's buffer.
  void Fill(int16_t* out, size_t count) {
    {
      std::lock_guard lock(mutex_);
      inbox_.swap(pending_);
    }
    for (const TimedTone& tone : inbox_) model_.ToneOn(tone.hz, tone.audioUs);
    inbox_.clear();
    model_.Render(out, count);
    renderedUs_.store(model_.RenderedSamples() * 1000000 / AudioSampleRate);
  }

  // Lets what is scheduled be heard before the device closes; sleeps while it plays.
  void PlayOut() {
    uint64_t targetUs = lastUs_ + TailUs;
    uint64_t rendered = renderedUs_.load();
    if (targetUs <= rendered) return;
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::microseconds(targetUs - rendered) + std::chrono::milliseconds(500);
    while (renderedUs_.load() < targetUs && std::chrono::steady_clock::now() < deadline &&
           sdl_.getAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  SdlCalls sdl_;
  SDL_AudioDeviceID device_ = 0;
  ToneSchedule schedule_{LatencyUs, SlackUs};  // program thread only
  bool sounding_ = false;                      // program thread: the last change was a tone
  uint64_t lastUs_ = 0;                        // program thread: audio time of the last change
  std::mutex mutex_;
  std::vector<TimedTone> pending_;       // changes not yet taken, under mutex_
  std::vector<TimedTone> inbox_;         // audio thread: the changes being applied
  SpeakerModel model_;                   // audio thread only
  std::atomic<uint64_t> renderedUs_{0};  // audio time up to which samples are rendered
};

}  // namespace

// Blocks every signal in this thread while it lives, so that the threads the audio
// library starts inherit that mask: signals then reach the main thread only, whose
// handlers give the terminal back.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

std::unique_ptr<Speaker> OpenAudioSpeakerFrom(const char* library) {
  SignalsBlocked blocked;
  SdlCalls sdl{};
  if (!LoadSdl(library, sdl)) return nullptr;
  sdl.logSetOutputFunction(&DropLog, nullptr);
  sdl.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl.setHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Daltrove");
  sdl.setHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "PC speaker");
  {
    QuietStderr quiet;
    if (sdl.initSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  }
  auto speaker = std::make_unique<SdlSpeaker>(sdl);
  if (!speaker->Open()) return nullptr;
  return speaker;
}

std::unique_ptr<Speaker> OpenAudioSpeaker() {
  return OpenAudioSpeakerFrom(AudioLibrary);
}

}  // namespace daltrove
