// The audible host. The costs of emulated work are slept off once they reach a
// millisecond, so emulated time stays within about a millisecond of real time and a
// sweep reaches the speaker at the pace a PC would play it. This is what the audio
// device's timeline is measured against: the disk audio driver writes its file at
// real-time pace, and the speaker places each tone by its emulated time.

#include "tests/speaker/AudibleHost.h"

#include <thread>

namespace daltrove {

namespace {
constexpr uint64_t SleepChunkUs = 1000;
}

AudibleHost::AudibleHost(Speaker* speaker)
    : speaker_(speaker), start_(std::chrono::steady_clock::now()) {}

void AudibleHost::SleepOff() {
  std::this_thread::sleep_until(start_ + std::chrono::microseconds(nowUs_));
  sleptUs_ = nowUs_;
}

void AudibleHost::PassUs(uint32_t us) {
  nowUs_ += us;
  if (nowUs_ - sleptUs_ >= SleepChunkUs) SleepOff();
}

void AudibleHost::WaitUntil(uint64_t deadlineUs, bool) {
  if (deadlineUs == UINT64_MAX) throw HostStop{};
  if (deadlineUs > nowUs_) nowUs_ = deadlineUs;
  SleepOff();
}

void AudibleHost::ToneOn(uint32_t hz) {
  tones_.push_back({nowUs_, hz});
  if (speaker_ != nullptr) speaker_->ToneOn(hz, nowUs_);
}

void AudibleHost::ToneOff() {
  tones_.push_back({nowUs_, 0});
  if (speaker_ != nullptr) speaker_->ToneOff(nowUs_);
}

}  // namespace daltrove
