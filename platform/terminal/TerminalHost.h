// The terminal host: the emulated PC in a real terminal. The screen is drawn on the
// alternate screen, centred, only damaged cells sent, as UTF-8 or, where the terminal
// does not decode it, in 7-bit form; keys and modifier keys go into the BIOS keyboard
// buffer and flag bytes; every wait blocks in poll() until input, a signal, a blink
// change or the deadline, and a keyboard test polls only a timer tick after the last look
// (LookPacing.h); emulated costs are slept off, never spun, and a delay that wants no
// input is slept off only before the next thing the user would see or hear.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/CostDebt.h"
#include "platform/Host.h"
#include "platform/HostInput.h"
#include "platform/RealClock.h"
#include "platform/ShownFrame.h"
#include "platform/speaker/Speaker.h"
#include "platform/terminal/KeyDecoder.h"
#include "platform/terminal/LookPacing.h"
#include "platform/terminal/ModifierState.h"
#include "platform/terminal/Renderer.h"
#include "platform/terminal/Tty.h"

namespace daltrove {

class TerminalHost final : public Host {
 public:
  static constexpr uint64_t QueryWaitUs = 100'000;   // for the terminal's answers at start
  static constexpr uint64_t ConsolePollUs = 20'000;  // Linux console shift state, while waiting

  // Opens the controlling terminal and takes it over; null and a reason when there is none.
  static std::unique_ptr<TerminalHost> Open(std::string& error);
  ~TerminalHost() override;

  // No colours: the host presents a monochrome adapter (mode 7).
  bool Monochrome() const { return tier_ == ColourTier::Monochrome; }
  ColourTier Tier() const { return tier_; }
  // The terminal speaks the kitty keyboard protocol, so modifier keys are seen.
  bool ReportsModifiers() const { return kitty_ || consoleShift_; }

  // The speaker that plays ToneOn and ToneOff, stamped with the emulated clock; without
  // one the host is silent.
  void SetSpeaker(std::unique_ptr<Speaker> speaker) { speaker_ = std::move(speaker); }
  // On the Linux console, its own tone as a speaker; null elsewhere.
  std::unique_ptr<Speaker> ConsoleTone();

  uint64_t NowUs() override;
  void PassUs(uint32_t us) override;
  void Poll() override;
  void WaitUntil(uint64_t deadlineUs, bool wakeOnInput) override;
  void Present(const Frame& frame) override;
  void ToneOn(uint32_t hz) override;
  void ToneOff() override;
  void End(const Frame& frame, const Ending& ending) override;

 private:
  TerminalHost(std::unique_ptr<Tty> tty, ColourTier tier, Encodings encodings, bool linuxConsole);

  void Start();
  std::string EnterSequence() const;
  std::string RestoreSequence() const;
  // The real clock less the time the PC stood still: the clock the emulated one and the
  // display's blink run on.
  uint64_t RunUs() const;
  // Reads input, handles signals, blink and timeouts until runDeadlineUs (on RunUs), or
  // until input has been delivered when wakeOnInput; at least one look at the terminal
  // unless look is false and the deadline has come; never while the PC stands still.
  void Pump(uint64_t runDeadlineUs, bool wakeOnInput, bool look = true);
  void ReadInput();
  // The decoder's events: answers noted, keys and flag changes queued and delivered.
  void Take(const std::vector<InputEvent>& events, uint64_t nowUs);
  void Deliver();
  void Timers(uint64_t nowUs);
  void HandleSignals();
  void Show();  // renders the last frame presented and writes it
  // Sleeps off the delays put off until a change: the time they stand for passes before
  // the user sees or hears anything new.
  void SleepOffDelays();
  void SettleDebt();  // sleeps the emulated costs and put-off delays off
  void Send(const std::string& bytes);
  [[noreturn]] void Lost();

  std::unique_ptr<Tty> tty_;  // the controlling terminal
  ColourTier tier_;           // the colours it shows
  Encodings encodings_;       // REP as the probe found, ECH as its entry says
  bool linuxConsole_;         // the Linux console: its palette, tone and shift state
  GlyphEncoding glyphs_ = GlyphEncoding::Utf8;  // as the start-up probe found
  Renderer renderer_;                           // the frame into bytes
  KeyDecoder decoder_;                          // the terminal's bytes into keys and answers
  ModifierState modifiers_;                     // the modifier keys as the terminal reports them
  InputQueue queue_;                            // keys and flag changes on their way into the PC
  bool running_ = false;                        // the machine is there to take keys
  bool flagsGiven_ = false;                     // the flags as they stood at the start have gone in
  bool delivered_ = false;  // input went in during this pump (or the start-up answer came)

  ShownFrame shown_{CgaFrames, false};  // the last frame presented; the cursor is the terminal's
  bool blinkVisible_ = true;            // the text blink phase rendered last
  int columns_ = 80;                    // the terminal's size
  int rows_ = 25;

  RealClock clock_;          // real time since the host started
  CostDebt debt_;            // how far the emulated clock is ahead of RunUs
  LookPacing looks_;         // when a keyboard test polls the terminal again
  bool paused_ = false;      // the PC stands still: the terminal shows the too-small notice
  uint64_t pausedAtUs_ = 0;  // the real clock when it began to
  uint64_t pausedUs_ = 0;    // real time it stood still before

  bool kitty_ = false;                // kitty keyboard protocol flags pushed
  bool answered_ = false;             // the device-attributes answer came
  bool autowrapWasOn_ = true;         // the terminal's modes before start, where it told
  bool cursorWasVisible_ = true;      // likewise
  std::vector<int> probeColumns_;     // where the glyph probe's parts left the cursor
  bool consoleShift_ = false;         // the Linux console's shift state can be read
  uint64_t nextConsolePollUs_ = 0;    // when to read it next while waiting
  bool ended_ = false;                // the terminal was given back
  std::unique_ptr<Speaker> speaker_;  // null: no sound
};

}  // namespace daltrove
