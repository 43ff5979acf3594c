// The headless host: a virtual clock, a scripted keyboard, a log of tones and the final
// screen, so that tests run the whole program in no real time at all.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Host.h"
#include "platform/HostInput.h"
#include "platform/headless/Script.h"

namespace daltrove {

struct Tone {
  uint64_t atUs;  // when the speaker changed
  uint32_t hz;    // the new frequency, 0 for silence
};

enum class StopReason : uint8_t {
  Exited,      // the program ended by itself
  ScriptOver,  // the script was over and the program waited for a key
  TimeLimit,   // the virtual time limit passed: a hang
};

class HeadlessHost final : public Host {
 public:
  // Watchers for tests that look inside a run: one called at every PassUs with the clock
  // before and after (between two costs nothing else can pass time), one at every Present.
  // Either may keep what it sees in the test's own variables.
  using TimeObserver = std::function<void(uint64_t fromUs, uint64_t toUs)>;
  using PresentObserver = std::function<void(const Frame& frame)>;

  HeadlessHost(const Script& script, uint64_t limitUs);

  uint64_t NowUs() override { return nowUs_; }
  void PassUs(uint32_t us) override;
  void Poll() override;
  void WaitUntil(uint64_t deadlineUs, bool wakeOnInput) override;
  void Present(const Frame& frame) override;
  void ToneOn(uint32_t hz) override;
  void ToneOff() override;
  void End(const Frame& frame, const Ending& ending) override;

  StopReason Reason() const { return reason_; }
  const Ending& Result() const { return ending_; }
  const std::vector<Tone>& Tones() const { return tones_; }
  const std::vector<uint8_t>& Cells() const { return cells_; }  // the final screen
  const Frame& Final() const { return final_; }                 // cells point into Cells()
  uint32_t Presents() const { return presents_; }
  uint32_t Waits() const { return waits_; }  // WaitUntil calls: how often the program slept
  void ObserveTime(TimeObserver observer) { timeObserver_ = observer; }
  void ObservePresents(PresentObserver observer) { presentObserver_ = observer; }
  uint32_t KeysDropped() const { return queue_.Dropped(); }

 private:
  void CheckLimit();
  bool DeliverDue();  // the events due go in; true when any reached the PC

  std::vector<ScriptEvent> events_;            // the script, in time order
  size_t next_ = 0;                            // the first event not yet due
  InputQueue queue_;                           // events due, on their way into the PC
  uint64_t nowUs_ = 0;                         // the virtual clock
  uint64_t limitUs_;                           // past it the run counts as a hang
  StopReason reason_ = StopReason::Exited;     // how the run stopped
  Ending ending_{-1, false, 0};                // as the machine handed it over
  std::vector<Tone> tones_;                    // every speaker change, with its time
  std::vector<uint8_t> cells_;                 // the final screen
  Frame final_{};                              // its frame; cells point into cells_
  uint32_t presents_ = 0;                      // Present calls
  uint32_t waits_ = 0;                         // WaitUntil calls
  TimeObserver timeObserver_ = nullptr;        // a test's watcher of PassUs, or none
  PresentObserver presentObserver_ = nullptr;  // a test's watcher of Present, or none
};

}  // namespace daltrove
