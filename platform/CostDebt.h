// The emulated clock of a host that runs in real time: what takes time on a PC (a port
// read, a key test, a tone change) runs up a debt on top of real time. The debt is slept
// off once it passes LimitUs, so that polling loops pace as on the PC without a sleep per
// microsecond, and real time spent idle waiting for input pays it off, so that it is
// never slept off later while a key is being answered. A host may also put a delay off
// (a wait that wants no input over a screen that does not change): the clock moves on at
// once and the delay's time is slept off, in one wait, before the next change.
#pragma once

#include <algorithm>
#include <cstdint>

namespace daltrove {

class CostDebt {
 public:
  static constexpr uint64_t LimitUs = 2'000;

  uint64_t NowUs(uint64_t realUs) const { return realUs + debtUs_; }
  // Adds a cost; true when the costs (put-off delays aside) are due: the host waits until
  // SettleUntil(realUs) and then calls Settled.
  bool Add(uint32_t us) {
    debtUs_ += us;
    return debtUs_ - delayUs_ >= LimitUs;
  }
  // Moves the clock on to deadlineUs without waiting; false when it is already there.
  bool PutOff(uint64_t deadlineUs, uint64_t realUs) {
    uint64_t nowUs = NowUs(realUs);
    if (deadlineUs <= nowUs) return false;
    delayUs_ += deadlineUs - nowUs;
    debtUs_ += deadlineUs - nowUs;
    return true;
  }
  bool HasPutOff() const { return delayUs_ != 0; }
  uint64_t SettleUntil(uint64_t realUs) const { return realUs + debtUs_; }
  void Settled() { debtUs_ = delayUs_ = 0; }
  // The real moment at which the emulated clock reaches deadlineUs.
  uint64_t RealDeadline(uint64_t deadlineUs) const {
    return deadlineUs > debtUs_ ? deadlineUs - debtUs_ : 0;
  }
  // A host's wait: pump(realDeadlineUs) waits in real time until that moment or, as the
  // host was asked, until input comes. A wait for input only (deadlineUs UINT64_MAX) has
  // the real time it took pay the debt off.
  template <class RealClock, class Pump>
  void Wait(uint64_t deadlineUs, RealClock realUs, Pump pump) {
    if (deadlineUs == UINT64_MAX) {
      uint64_t startUs = realUs();
      pump(UINT64_MAX);
      PayIdle(realUs() - startUs);
      return;
    }
    pump(RealDeadline(deadlineUs));
  }
  // idleUs of real time went by waiting for input.
  void PayIdle(uint64_t idleUs) {
    debtUs_ -= std::min(debtUs_, idleUs);
    delayUs_ = std::min(delayUs_, debtUs_);
  }
  uint64_t DebtUs() const { return debtUs_; }

 private:
  uint64_t debtUs_ = 0;   // how far the emulated clock is ahead of the real one
  uint64_t delayUs_ = 0;  // the part of it that put-off delays make
};

}  // namespace daltrove
