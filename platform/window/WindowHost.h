// The window host: the emulated PC in a desktop window through SDL. The door itself: the
// clock, the waits, keys in as the PC's keyboard gives them, the speaker and the end; every
// wait blocks in SDL's event wait until an event, a signal, a blink change or the
// deadline. What the window shows and how it is drawn is WindowScreen's. The mouse selects
// cells as in a terminal, and the terminal's keys copy them and paste the clipboard.
#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/CostDebt.h"
#include "platform/Display.h"
#include "platform/Font.h"
#include "platform/Host.h"
#include "platform/HostInput.h"
#include "platform/RealClock.h"
#include "platform/speaker/Speaker.h"
#include "platform/window/WindowKeyboard.h"
#include "platform/window/WindowScreen.h"

namespace daltrove {

class WindowHost final : public Host {
 public:
  // Opens the window at the largest whole multiple of the picture that fits the display,
  // as look asks; null and a reason when there is no display or SDL cannot open a window.
  static std::unique_ptr<WindowHost> Open(const Font& font, std::string& error,
                                          const WindowLook& look = {});
  ~WindowHost() override;

  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // The speaker that plays ToneOn and ToneOff, stamped with the emulated clock; without
  // one the host is silent.
  void SetSpeaker(std::unique_ptr<Speaker> speaker) { speaker_ = std::move(speaker); }

  // How a run that did not end by itself was ended: the signal that came (0: none), or the
  // window's close button.
  int StoppedBySignal() const { return stopSignal_; }
  bool Closed() const { return closed_; }

  // What the window shows, for tests that read its pixels back: the window (null once
  // closed) and the blink phase of its last drawing.
  SDL_Window* Window() const { return screen_.Window(); }
  BlinkPhase Phase() const { return screen_.Phase(); }

  uint64_t NowUs() override;
  void PassUs(uint32_t us) override;
  void Poll() override;
  void WaitUntil(uint64_t deadlineUs, bool wakeOnInput) override;
  void Present(const Frame& frame) override;
  void ToneOn(uint32_t hz) override;
  void ToneOff() override;
  void End(const Frame& frame, const Ending& ending) override;

 private:
  WindowHost(const Font& font, Fit fit);

  // Takes events and delivers keys until realDeadlineUs, or until input has been
  // delivered when wakeOnInput; at least one look at SDL's queue.
  void Pump(uint64_t realDeadlineUs, bool wakeOnInput);
  void TakeEvents();
  void HandleEvent(const SDL_Event& event);
  void Deliver();
  // The mouse over the picture: a drag selects, a double-click selects a word.
  void Pointer(const SDL_Event& event);
  void Copy();
  void Paste();
  // The run is over before its end: silence, the window closed, HostStop thrown.
  [[noreturn]] void Stop();
  void Close();

  WindowScreen screen_;            // the window and what it shows
  WindowKeyboard keyboard_;        // SDL's key events into the PC's input
  std::vector<HostInput> inputs_;  // from the keyboard, not yet queued
  InputQueue queue_;               // on its way into the PC
  bool delivered_ = false;         // a key or a flag change went in during this pump
  CellSelection selection_;        // the cells the mouse selected
  bool dragging_ = false;          // the left button went down on the picture and is held

  RealClock clock_;  // real time since the host started
  CostDebt debt_;    // the emulated cost run up on top of real time

  bool closeAsked_ = false;           // the close button
  bool ending_ = false;               // the error box waits for a key
  bool keyAtEnd_ = false;             // that key came
  int stopSignal_ = 0;                // the ending signal that stopped the run, 0: none
  bool closed_ = false;               // the close button stopped it
  bool shutDown_ = false;             // SDL's video and the window are gone
  std::unique_ptr<Speaker> speaker_;  // null: no sound
};

}  // namespace daltrove
