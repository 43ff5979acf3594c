// A host that keeps real time as the terminal host does and passes the speaker to an
// audio speaker, with no screen and no keyboard: a wait for a key ends the run. Tones
// are logged as the headless host logs them.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/Host.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/speaker/Speaker.h"

namespace daltrove {

class AudibleHost final : public Host {
 public:
  explicit AudibleHost(Speaker* speaker);  // null: silent

  uint64_t NowUs() override { return nowUs_; }
  void PassUs(uint32_t us) override;
  void Poll() override {}
  void WaitUntil(uint64_t deadlineUs, bool wakeOnInput) override;
  void Present(const Frame&) override {}
  void ToneOn(uint32_t hz) override;
  void ToneOff() override;
  void End(const Frame&, const Ending& ending) override { ending_ = ending; }

  const std::vector<Tone>& Tones() const { return tones_; }
  const Ending& Result() const { return ending_; }

 private:
  void SleepOff();

  Speaker* speaker_;
  std::chrono::steady_clock::time_point start_;  // real time at emulated 0
  uint64_t nowUs_ = 0;                           // the emulated clock
  uint64_t sleptUs_ = 0;                         // emulated time already slept off
  std::vector<Tone> tones_;
  Ending ending_{-1, false};
};

}  // namespace daltrove
