// The emulated clock of a host that runs in real time: what takes time on a PC (a port
// read, a key test, a tone change) runs up a debt on top of real time. The debt is slept
// off once it passes the host's limit (DefaultLimitUs unless the host chooses), so that
// polling loops pace as on the PC without a sleep per microsecond, and real time spent idle waiting
// for input pays it off, so that it is never slept off later while a key is being answered. A host
// may also put a delay off (a wait that wants no input over a screen that does not change): the
// clock moves on at once and the delay's time is slept off, in one wait, before the next change. A
// sleep that overruns its moment leaves the overrun as credit against the next debt, so that a run
// of short delays (the steps of a sound effect) lasts what the emulated clock says.
#pragma once

#include <algorithm>
#include <cstdint>

namespace daltrove {

class CostDebt {
 public:
  static constexpr int64_t DefaultLimitUs = 2'000;

  explicit CostDebt(int64_t limitUs = DefaultLimitUs) : limitUs_(limitUs) {}
  int64_t LimitUs() const { return limitUs_; }

  uint64_t NowUs(uint64_t realUs) const { return Plus(realUs, debtUs_); }
  // Adds a cost; true when the costs (put-off delays aside) are due: the host then calls
  // Settle.
  bool Add(uint32_t us) {
    debtUs_ += us;
    return debtUs_ - delayUs_ >= limitUs_;
  }
  // Moves the clock on to deadlineUs without waiting; false when it is already there.
  bool PutOff(uint64_t deadlineUs, uint64_t realUs) {
    uint64_t nowUs = NowUs(realUs);
    if (deadlineUs <= nowUs) return false;
    delayUs_ += static_cast<int64_t>(deadlineUs - nowUs);
    debtUs_ += static_cast<int64_t>(deadlineUs - nowUs);
    return true;
  }
  bool HasPutOff() const { return delayUs_ != 0; }
  // Sleeps the debt off: pump(realDeadlineUs) waits in real time until that moment. The
  // emulated clock then stands where it stood before the sleep; what the sleep overran,
  // up to the limit, is owed back by the next sleep, and a longer overrun is time lost.
  template <class RealClock, class Pump>
  void Settle(RealClock realUs, Pump pump) {
    uint64_t untilUs = Plus(realUs(), debtUs_);
    pump(untilUs);
    uint64_t afterUs = realUs();
    int64_t overUs = afterUs > untilUs ? static_cast<int64_t>(afterUs - untilUs) : 0;
    debtUs_ = -std::min(overUs, limitUs_);
    delayUs_ = 0;
  }
  // The real moment at which the emulated clock reaches deadlineUs.
  uint64_t RealDeadlineUs(uint64_t deadlineUs) const { return Plus(deadlineUs, -debtUs_); }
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
    pump(RealDeadlineUs(deadlineUs));
  }
  // idleUs of real time went by waiting for input; a credit left by an overrun is spent.
  void PayIdle(uint64_t idleUs) {
    if (debtUs_ <= 0) {
      debtUs_ = delayUs_ = 0;
      return;
    }
    debtUs_ -= static_cast<int64_t>(std::min<uint64_t>(static_cast<uint64_t>(debtUs_), idleUs));
    delayUs_ = std::min(delayUs_, debtUs_);
  }
  // How far the emulated clock is ahead of the real one; below 0 after an overrun.
  int64_t DebtUs() const { return debtUs_; }

 private:
  // A moment moved by a signed amount, never below 0; never is never.
  static uint64_t Plus(uint64_t us, int64_t byUs) {
    if (us == UINT64_MAX) return us;
    if (byUs >= 0) return us + static_cast<uint64_t>(byUs);
    return us > static_cast<uint64_t>(-byUs) ? us - static_cast<uint64_t>(-byUs) : 0;
  }

  int64_t limitUs_;      // the debt that falls due
  int64_t debtUs_ = 0;   // how far the emulated clock is ahead of the real one
  int64_t delayUs_ = 0;  // the part of it that put-off delays make
};

}  // namespace daltrove
