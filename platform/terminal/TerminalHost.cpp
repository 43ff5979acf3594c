// The terminal host: start-up queries and modes, the clock, the waiting loop, input
// delivery, presentation and the end.

#include "platform/terminal/TerminalHost.h"

#include <errno.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/Machine.h"
#include "platform/terminal/Capabilities.h"
#include "platform/terminal/ConsoleTone.h"
#include "platform/terminal/GlyphProbe.h"

namespace daltrove {

namespace {

// The kitty keyboard flags pushed: disambiguate (1), report event types (2), report
// alternate keys (4), report all keys as escape codes (8), report associated text (16).
constexpr const char* KittyPush = "\x1b[>31u";
constexpr const char* KittyPop = "\x1b[<u";
constexpr int LinuxShiftStateCode = 6;  // TIOCLINUX subcode: read the shift state

bool ReadConsoleShiftState(int fd, uint8_t& state) {
  char arg = LinuxShiftStateCode;
  if (ioctl(fd, TIOCLINUX, &arg) != 0) return false;
  state = static_cast<uint8_t>(arg);
  return true;
}

}  // namespace

std::unique_ptr<TerminalHost> TerminalHost::Open(std::string& error) {
  std::unique_ptr<Tty> tty = Tty::Open(error);
  if (!tty) return nullptr;
  // Before the terminal is touched: one that cannot place the cursor is left as it is.
  TerminalTraits traits = ReadTerminalTraits();
  if (!CanPlaceCursor(traits)) {
    error =
        "this terminal (TERM=" + traits.term + ") cannot place the cursor; run it in one that can";
    return nullptr;
  }
  if (!tty->AwaitForeground()) {
    error = "started in the background with no shell to bring it to the foreground";
    return nullptr;
  }
  std::unique_ptr<TerminalHost> host(new TerminalHost(std::move(tty), ChooseColourTier(traits),
                                                      ChooseEncodings(traits),
                                                      IsLinuxConsole(traits.term)));
  if (!host->tty_->EnterRaw()) {
    error = "cannot put the terminal into raw mode";
    return nullptr;
  }
  try {
    host->Start();
  } catch (const HostStop&) {
    error = "the terminal went away";
    return nullptr;
  }
  // From here on only the running machine calls the host.
  host->running_ = true;
  return host;
}

TerminalHost::TerminalHost(std::unique_ptr<Tty> tty, ColourTier tier, Encodings encodings,
                           bool linuxConsole)
    : tty_(std::move(tty)),
      tier_(tier),
      encodings_(encodings),
      linuxConsole_(linuxConsole),
      renderer_(tier, glyphs_, encodings) {}

TerminalHost::~TerminalHost() {
  if (!ended_) tty_->Restore();
}

uint64_t TerminalHost::RunUs() const {
  return (paused_ ? pausedAtUs_ : clock_.Us()) - pausedUs_;
}

std::string TerminalHost::EnterSequence() const {
  std::string out;
  if (!linuxConsole_) out += "\x1b[?1049h";
  out += "\x1b[?7l\x1b[?25l";
  if (kitty_) out += std::string(KittyPush) + "\x1b[?1004h";
  if (linuxConsole_) out += LinuxPaletteSequence();
  out += "\x1b[0m\x1b[2J";
  return out;
}

std::string TerminalHost::RestoreSequence() const {
  // CAN first: it ends any sequence a signal broke off in the middle.
  std::string out = "\x18";
  if (glyphs_ == GlyphEncoding::DecGraphics) out += AsciiSet;
  if (kitty_) out += std::string("\x1b[?1004l") + KittyPop;
  out += "\x1b[0m";
  out += linuxConsole_ ? std::string(LinuxPaletteReset) + "\x1b[?0c" : std::string("\x1b[0 q");
  if (autowrapWasOn_) out += "\x1b[?7h";
  out += cursorWasVisible_ ? "\x1b[?25h" : "\x1b[?25l";
  // The Linux console has no alternate screen: it is cleared instead.
  out += linuxConsole_ ? "\x1b[H\x1b[2J" : "\x1b[?1049l";
  return out;
}

void TerminalHost::Start() {
  tty_->SetRestoreSequence("\x18\x1b[0m");
  if (!linuxConsole_) {
    // The keyboard protocol, autowrap and cursor modes, the glyph probe, then the device
    // attributes that every terminal answers: what comes before that answer is all there is.
    decoder_.AwaitCursorReports(GlyphProbeReports);
    if (!tty_->Write(std::string("\x1b[?u\x1b[?7$p\x1b[?25$p") + GlyphProbe + "\x1b[c")) Lost();
    uint64_t until = clock_.Us() + QueryWaitUs;
    while (!answered_ && clock_.Us() < until) Pump(until, true);
    GlyphAnswers answers = ReadGlyphAnswers(probeColumns_);
    if (!answers.utf8) glyphs_ = GlyphEncoding::DecGraphics;
    encodings_.repeatAscii = answers.repeatsAscii;
    encodings_.repeatOthers = answers.repeatsOthers;
    renderer_ = Renderer(tier_, glyphs_, encodings_);
  }
  uint8_t shiftState = 0;
  consoleShift_ = linuxConsole_ && ReadConsoleShiftState(tty_->Fd(), shiftState);
  if (!tty_->ChangeModes(EnterSequence(), RestoreSequence())) Lost();
  tty_->Size(columns_, rows_);
}

std::unique_ptr<Speaker> TerminalHost::ConsoleTone() {
  if (!linuxConsole_) return nullptr;
  std::unique_ptr<Speaker> tone = OpenConsoleTone(tty_->Fd());
  if (tone) tty_->SilenceOnRestore();
  return tone;
}

uint64_t TerminalHost::NowUs() {
  return debt_.NowUs(RunUs());
}

void TerminalHost::PassUs(uint32_t us) {
  if (!debt_.Add(us)) return;
  // A PC shows video memory while it is busy: the screen as it stands goes out before the
  // costs are slept off.
  Present(CurrentFrame());
  SettleDebt();
}

void TerminalHost::SleepOffDelays() {
  if (debt_.HasPutOff()) SettleDebt();
}

void TerminalHost::SettleDebt() {
  debt_.Settle([this] { return RunUs(); },
               [&](uint64_t runDeadlineUs) { Pump(runDeadlineUs, false); });
  // Taken once the clock is settled: during the sleep it still runs the debt ahead.
  looks_.Looked(NowUs());
}

void TerminalHost::Poll() {
  // Soon after the last look the test answers from what came then, without a poll.
  bool look = looks_.Due(NowUs());
  Pump(0, false, look);
  if (look) looks_.Looked(NowUs());
}

void TerminalHost::WaitUntil(uint64_t deadlineUs, bool wakeOnInput) {
  // The program waits: what a flag change held back may go in now.
  queue_.Release();
  uint64_t now = RunUs();
  if (!wakeOnInput && deadlineUs != UINT64_MAX) {
    // No input wanted: the clock moves on to the deadline and the time is slept off before
    // the next change, unless a blink phase changes first.
    if (deadlineUs <= debt_.NowUs(now)) return;
    if (!shown_.Blinks() || shown_.NextChangeUs(now) >= debt_.RealDeadlineUs(deadlineUs)) {
      debt_.PutOff(deadlineUs, now);
      return;
    }
  }
  debt_.Wait(
      deadlineUs, [this] { return RunUs(); },
      [&](uint64_t runDeadlineUs) { Pump(runDeadlineUs, wakeOnInput); });
  looks_.Looked(NowUs());
}

void TerminalHost::Pump(uint64_t runDeadlineUs, bool wakeOnInput, bool look) {
  delivered_ = false;
  if (running_ && !flagsGiven_) {
    // The first call from the machine: the flags as they are, then what came during the
    // start-up queries.
    flagsGiven_ = true;
    SetShiftFlags(modifiers_.Flags());
  }
  Deliver();
  // The signals are taken, and the terminal read, only when poll finds them there. While
  // the notice stands, no deadline of the PC's comes.
  bool looked = !look;
  for (;;) {
    uint64_t now = clock_.Us();
    Timers(now);
    uint64_t run = RunUs();
    bool done = !paused_ && (run >= runDeadlineUs || (wakeOnInput && delivered_));
    if (done && looked) return;
    uint64_t wake = UINT64_MAX;  // on the real clock
    if (done) {
      wake = now;
    } else {
      wake = std::min(decoder_.DeadlineUs(), modifiers_.DeadlineUs());
      // The PC's deadline and its blink, from its clock, which runs with the real one
      // while it runs.
      if (!paused_ && runDeadlineUs != UINT64_MAX) wake = std::min(wake, now + runDeadlineUs - run);
      if (!paused_ && shown_.Blinks()) wake = std::min(wake, now + shown_.NextChangeUs(run) - run);
      if (consoleShift_ && wakeOnInput) wake = std::min(wake, nextConsolePollUs_);
    }
    timespec timeout{};
    if (wake > now && wake != UINT64_MAX) {
      timeout.tv_sec = static_cast<time_t>((wake - now) / 1'000'000);
      timeout.tv_nsec = static_cast<long>((wake - now) % 1'000'000 * 1000);
    }
    pollfd fds[2] = {{tty_->Fd(), POLLIN, 0}, {tty_->SignalFd(), POLLIN, 0}};
    int ready = ppoll(fds, 2, wake == UINT64_MAX ? nullptr : &timeout, nullptr);
    looked = true;
    if (ready < 0 && errno != EINTR) Lost();
    if (ready > 0) {
      if (fds[1].revents & POLLIN) HandleSignals();
      if (fds[0].revents & POLLIN) {
        ReadInput();
      } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        Lost();
      }
    }
    if (done) return;
  }
}

void TerminalHost::ReadInput() {
  uint8_t bytes[4096];
  ssize_t n = read(tty_->Fd(), bytes, sizeof bytes);
  if (n == 0) Lost();
  if (n < 0) {
    if (errno == EINTR || errno == EAGAIN) return;
    Lost();
  }
  uint64_t now = clock_.Us();
  std::vector<InputEvent> events;
  decoder_.Feed(bytes, static_cast<size_t>(n), now, events);
  Take(events, now);
}

// The decoder's events: the answers to the start-up queries are noted, keys and modifier
// changes become the PC's input, queued in order.
void TerminalHost::Take(const std::vector<InputEvent>& events, uint64_t nowUs) {
  for (const InputEvent& event : events) {
    switch (event.kind) {
      case InputEvent::Kind::KittyFlags:
        if (!answered_) kitty_ = true;
        break;
      case InputEvent::Kind::DeviceAttributes:
        answered_ = true;
        delivered_ = true;  // ends the start-up wait
        break;
      case InputEvent::Kind::CursorReport:
        if (!answered_) probeColumns_.push_back(event.value);
        break;
      case InputEvent::Kind::ModeReport:
        if (!answered_ && event.mode == AutowrapMode)
          autowrapWasOn_ = ModeReportSaysSet(event.value);
        if (!answered_ && event.mode == CursorShownMode)
          cursorWasVisible_ = ModeReportSaysSet(event.value);
        break;
      case InputEvent::Kind::Keystroke:
        // While the notice stands the PC stands still, and what is typed goes nowhere.
        if (!paused_) queue_.Add(HostInput::Keystroke({event.ch, event.scan}));
        break;
      default:
        if (modifiers_.Apply(event, nowUs)) queue_.Add(HostInput::FlagWord(modifiers_.Flags()));
        break;
    }
  }
  Deliver();
}

// What is queued goes into the PC once the machine runs; before that it waits.
void TerminalHost::Deliver() {
  if (running_ && flagsGiven_ && queue_.Deliver()) delivered_ = true;
}

void TerminalHost::Timers(uint64_t nowUs) {
  std::vector<InputEvent> events;
  decoder_.Expire(nowUs, events);
  if (!events.empty()) Take(events, nowUs);
  bool changed = modifiers_.Expire(nowUs);
  if (consoleShift_ && nowUs >= nextConsolePollUs_) {
    uint8_t state = 0;
    if (ReadConsoleShiftState(tty_->Fd(), state)) changed |= modifiers_.ApplyConsoleState(state);
    nextConsolePollUs_ = nowUs + ConsolePollUs;
  }
  if (changed) {
    queue_.Add(HostInput::FlagWord(modifiers_.Flags()));
    Deliver();
  }
  if (!paused_ && shown_.Blinks() && shown_.PhaseAt(RunUs()).text != blinkVisible_) Show();
}

void TerminalHost::HandleSignals() {
  Tty::Noted noted = tty_->TakeSignals();
  if (noted.continued) {
    // Back from a stop: the shell may have changed the settings, and a SIGTSTP gave
    // the screen back; take it all again and draw everything.
    // During the start-up queries the modes are not entered yet: Start enters them once.
    // Continued in the background (bg), EnterRaw stops the job again until fg.
    bool suspended = tty_->WasSuspended();
    if (!tty_->EnterRaw()) Lost();
    if (suspended && running_ && !tty_->ChangeModes(EnterSequence(), RestoreSequence())) Lost();
    renderer_.Invalidate();
  }
  if (noted.resized || noted.continued) {
    tty_->Size(columns_, rows_);
    if (shown_.Has()) Show();
  }
}

void TerminalHost::Show() {
  blinkVisible_ = shown_.PhaseAt(RunUs()).text;
  Send(renderer_.Render(shown_.Kept(), blinkVisible_, columns_, rows_));
  // The PC stands still while the notice stands instead of its screen, so that nothing
  // the user should see (a box that closes by itself) passes unseen.
  if (renderer_.ShowsNotice() && !paused_) {
    paused_ = true;
    pausedAtUs_ = clock_.Us();
  } else if (!renderer_.ShowsNotice() && paused_) {
    paused_ = false;
    pausedUs_ += clock_.Us() - pausedAtUs_;
  }
}

void TerminalHost::Send(const std::string& bytes) {
  if (!bytes.empty() && !tty_->Write(bytes)) Lost();
}

// An unchanged frame is shown already, blink phases by the waiting loop.
void TerminalHost::Present(const Frame& frame) {
  if (!shown_.Differs(frame)) return;
  SleepOffDelays();
  shown_.Take(frame);
  Show();
}

void TerminalHost::ToneOn(uint32_t hz) {
  if (!speaker_) return;
  SleepOffDelays();
  speaker_->ToneOn(hz, NowUs());
}

void TerminalHost::ToneOff() {
  if (!speaker_) return;
  SleepOffDelays();
  speaker_->ToneOff(NowUs());
}

void TerminalHost::End(const Frame& frame, const Ending& ending) {
  if (ended_) return;
  try {
    SleepOffDelays();  // the last delay takes its time before the screen is given back
  } catch (const HostStop&) {
    return;
  }
  ended_ = true;
  tty_->Restore();
  if (ending.keepScreen) {
    // The error box stays: drawn on the main screen once the alternate one is left.
    std::string lines = renderer_.MainScreenLines(frame, columns_);
    tty_->Write(lines);
  }
}

void TerminalHost::Lost() {
  ended_ = true;
  tty_->Restore();
  throw HostStop{};
}

}  // namespace daltrove
