// The emulated clock of a host that runs in real time: what takes time on a PC (a port
// read, a key test, a tone change) runs up a debt on top of real time. The debt is slept
// off once it passes LimitUs, so that polling loops pace as on the PC without a sleep per
// microsecond, and real time spent idle waiting for input pays it off, so that it is
// never slept off later while a key is being answered.
#pragma once

#include <algorithm>
#include <cstdint>

namespace daltrove {

class CostDebt {
 public:
  static constexpr uint64_t LimitUs = 2'000;

  uint64_t NowUs(uint64_t realUs) const { return realUs + debtUs_; }
  // Adds a cost; true when the debt is due: the host waits until SettleUntil(realUs) and
  // then calls Settled.
  bool Add(uint32_t us) {
    debtUs_ += us;
    return debtUs_ >= LimitUs;
  }
  uint64_t SettleUntil(uint64_t realUs) const { return realUs + debtUs_; }
  void Settled() { debtUs_ = 0; }
  // The real moment at which the emulated clock reaches deadlineUs.
  uint64_t RealDeadline(uint64_t deadlineUs) const {
    return deadlineUs > debtUs_ ? deadlineUs - debtUs_ : 0;
  }
  // idleUs of real time went by waiting for input.
  void PayIdle(uint64_t idleUs) { debtUs_ -= std::min(debtUs_, idleUs); }
  uint64_t DebtUs() const { return debtUs_; }

 private:
  uint64_t debtUs_ = 0;  // emulated cost not yet slept off
};

}  // namespace daltrove
