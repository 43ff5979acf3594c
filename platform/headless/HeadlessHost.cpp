// The headless host. Waiting jumps the virtual clock to the next scripted event or the
// deadline; a wait for input with nothing left in the script stops the run.

#include "platform/headless/HeadlessHost.h"

#include <algorithm>

#include "platform/Machine.h"

namespace daltrove {

HeadlessHost::HeadlessHost(const Script& script, uint64_t limitUs)
    : events_(script.Events()), limitUs_(limitUs) {
  std::stable_sort(events_.begin(), events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.atUs < b.atUs; });
}

void HeadlessHost::CheckLimit() {
  if (nowUs_ > limitUs_) {
    reason_ = StopReason::TimeLimit;
    throw HostStop{};
  }
}

void HeadlessHost::PassUs(uint32_t us) {
  if (timeObserver_ != nullptr) timeObserver_(nowUs_, nowUs_ + us);
  nowUs_ += us;
  CheckLimit();
}

// The script's events that are due go into the queue, which hands them on as every host's
// does: after a flag change the rest waits for the program's next wait.
bool HeadlessHost::DeliverDue() {
  while (next_ < events_.size() && events_[next_].atUs <= nowUs_)
    queue_.Add(events_[next_++].input);
  return queue_.Deliver();
}

void HeadlessHost::Poll() {
  DeliverDue();
}

void HeadlessHost::WaitUntil(uint64_t deadlineUs, bool wakeOnInput) {
  ++waits_;
  queue_.Release();
  if (DeliverDue() && wakeOnInput) return;
  if (wakeOnInput && next_ < events_.size() && events_[next_].atUs <= deadlineUs) {
    nowUs_ = std::max(nowUs_, events_[next_].atUs);
    CheckLimit();
    DeliverDue();
    return;
  }
  if (deadlineUs == UINT64_MAX) {
    reason_ = StopReason::ScriptOver;
    throw HostStop{};
  }
  nowUs_ = std::max(nowUs_, deadlineUs);
  CheckLimit();
  DeliverDue();
}

void HeadlessHost::Present(const Frame& frame) {
  ++presents_;
  if (presentObserver_ != nullptr) presentObserver_(frame);
}

void HeadlessHost::ToneOn(uint32_t hz) {
  tones_.push_back({nowUs_, hz});
}

void HeadlessHost::ToneOff() {
  tones_.push_back({nowUs_, 0});
}

void HeadlessHost::End(const Frame& frame, const Ending& ending) {
  ending_ = ending;
  cells_.assign(frame.cells, frame.cells + 2 * frame.columns * frame.rows);
  final_ = frame;
  final_.cells = cells_.data();
}

}  // namespace daltrove
