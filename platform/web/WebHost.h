// The browser host: the emulated PC in a web page. The screen goes onto a canvas through
// the shared rasteriser when it changed or blinks; keys come from the page's key events;
// every wait goes back to the browser's event loop (ASYNCIFY) until input, a blink change
// or the deadline, and emulated costs are waited off the same way; the speaker plays
// through Web Audio. For those who do not see or type as the PC's user did: the screen's
// text and what changes on it are handed to the page for a screen reader, a strip of PC
// keys and a phone's own keyboard type on a touch screen, and the mouse selects cells to
// copy, as the browser's paste types text in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/CellSelection.h"
#include "platform/CostDebt.h"
#include "platform/Host.h"
#include "platform/HostInput.h"
#include "platform/RealClock.h"
#include "platform/sound/ToneSchedule.h"
#include "platform/web/PageKeyboard.h"
#include "platform/web/PagePlacement.h"
#include "platform/web/PageScreen.h"
#include "platform/web/PageTones.h"
#include "platform/web/ScreenReading.h"
#include "platform/web/ShownInfo.h"

namespace daltrove {

class WebHost final : public Host {
 public:
  static constexpr uint64_t AudioLeadUs = 40'000;    // an effect starts this far ahead of the audio
  static constexpr uint64_t AudioSlackUs = 250'000;  // room for a whole sweep handed over at once
  // Each sleep of the page is a browser task and an unwind and rewind of the program's
  // stack, and a browser's timers are coarse: the emulated costs are slept off at twice
  // the other hosts' limit, so that a click's 41 tone changes (2.05 ms) fall due only at
  // the next wait, which pays them as the program waits for the next key.
  static constexpr int64_t CostLimitUs = 2 * CostDebt::DefaultLimitUs;

  // Takes over the page: canvas, key events, the line under the screen. One at a time.
  WebHost();
  ~WebHost() override;

  // The page's address as the command tail.
  std::string CommandTail() const;
  // Sound through Web Audio, which the browser starts at the first key or click.
  void EnableSound();
  // Before each run of the program: nothing typed before it counts.
  void BeginRun();
  // After a run: the page says that the program ended and returns when a key or a click
  // asks for it to start again.
  void AwaitRestart();

  uint64_t NowUs() override;
  void PassUs(uint32_t us) override;
  void Poll() override;
  void WaitUntil(uint64_t deadlineUs, bool wakeOnInput) override;
  void Present(const Frame& frame) override;
  void ToneOn(uint32_t hz) override;
  void ToneOff() override;
  void End(const Frame& frame, const Ending& ending) override;

  // The page's events, as its script hands them in; KeyDown and KeyUp say whether the
  // page keeps the key from the browser.
  bool KeyDown(const DomKey& key);
  bool KeyUp(const DomKey& key);
  void Blur();
  void Click();
  // A key of the strip tapped (its index in PageStripKeys); a character a phone's keyboard
  // typed into the page's text input with no key of its own.
  void StripKey(int index);
  void Typed(char32_t text);
  // The page was touched: the strip of keys shows. A click on the page's button: the strip
  // shows or goes.
  void Touched();
  void SwitchStrip();
  // The pointer over the canvas, in CSS pixels from its top left: down (ctrl: a
  // rectangle), moved with the button held, up; a double-click.
  enum class PointerAct : uint8_t { Down, Move, Up, Word };
  void Pointer(PointerAct act, double x, double y, bool ctrl);
  // The browser's copy asks for the selection's text (empty: none); its paste gives text.
  const std::string& SelectedText();
  void Paste(const char* utf8);
  // The space the page has for the picture, in CSS pixels, and devicePixelRatio: at the
  // start and whenever the window is resized or zoomed.
  void Resize(double spaceWidth, double spaceHeight, double ratio);
  // The page's blink timer: the picture of the phase now, when it is not the one drawn.
  // A blink is the page's alone: the program, waiting, is not woken for it.
  void BlinkDue();

  // What the page shows, for its test hook: the cells, the cursor, the phase drawn.
  const ShownInfo& Shown() const { return shown_; }
  // For the test hook too: the program waits for a key, with nothing typed ahead.
  bool WaitingForKey() const;

 private:
  // Waits until realDeadlineUs, or, when wakeOnInput, until input has gone in.
  void Pump(uint64_t realDeadlineUs, bool wakeOnInput);
  bool Deliver();
  // Draws the kept frame in phase and sets the page's blink timer for its next change.
  void Show(BlinkPhase phase);
  void ScheduleBlink();
  // Tells the page the canvas's size and its size on the page, when they change.
  void Place();
  void Tone(double hz);
  void SendTones();
  void InputCame();
  void ShowStrip(bool shown);
  // The screen read out, when it is due or the program waits for a key.
  void Read(uint64_t nowUs, bool waitingForKey);

  PageKeyboard keyboard_;  // the page's key events into the PC's input
  InputQueue queue_;       // what the keyboard gave, on its way into the PC
  PageScreen screen_;      // the frame shown and its picture
  ToneSchedule schedule_{AudioLeadUs, AudioSlackUs};  // tones onto the audio clock
  RealClock clock_;                                   // real time since the host started
  CostDebt debt_{CostLimitUs};    // the emulated cost run up on top of real time
  bool running_ = false;          // a run of the program is on
  bool flagsDue_ = false;         // the run's flag word has not been set yet
  bool waitingForInput_ = false;  // the wait going on ends at input
  bool waitingForKey_ = false;    // and has no deadline
  bool restart_ = false;          // a key or a click asked for a new run
  bool sound_ = false;            // /S: tones go to Web Audio
  bool toneOn_ = false;           // the speaker sounds
  ShownInfo shown_{};             // see Shown
  Fit fit_;                       // the address's scale= and aspect=
  double spaceWidth_ = 0;         // the page's space for the picture, in CSS pixels
  double spaceHeight_ = 0;
  double ratio_ = 1;         // devicePixelRatio now
  double openingRatio_ = 0;  // and when the page opened; 0 until the first Resize
  PagePlacement placed_{};   // what the page was told last
  Narrator narrator_;        // when the screen is read out, and what is said
  bool strip_ = false;       // the strip of keys shows
  CellSelection selection_;  // the cells the pointer selected
  bool dragging_ = false;    // the button went down on the canvas and is held
  std::string copied_;       // the selection's text, for the page to copy

  std::vector<std::string> readRows_;  // the rows as the page was given them last
  static constexpr int MaxTones = 128;
  double tones_[2 * MaxTones] = {};    // tone changes not yet sent: hz and audio time in us
  ToneStep toneSteps_[MaxTones] = {};  // and how the page plays each
  int toneCount_ = 0;
  double audioUs_ = -1;       // the audio clock as read for them, below 0 before audio starts
  uint64_t tonesRealUs_ = 0;  // and the real clock
  double blinkMs_ = -1;       // the page's blink timer as set last, below 0 for none
};

}  // namespace daltrove
