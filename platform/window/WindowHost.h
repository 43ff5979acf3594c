// The window host: the emulated PC in a desktop window through SDL. The screen is drawn
// by the shared rasteriser in the VGA's 9-dot cells, scaled by whole multiples and
// letterboxed, and only the damaged rectangle is sent, only when the program waits or a
// blink changes; keys go in as the PC's keyboard gives them; every wait blocks in SDL's
// event wait until an event, a signal, a blink change or the deadline.
#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/CostDebt.h"
#include "platform/Host.h"
#include "platform/Rasteriser.h"
#include "platform/speaker/Speaker.h"
#include "platform/window/Scaling.h"
#include "platform/window/WindowKeyboard.h"

namespace daltrove {

class WindowHost final : public Host {
 public:
  static constexpr int PictureColumns = 80;  // the window's size is the 80x25 picture's
  static constexpr int PictureRows = 25;

  // Opens the window at the largest whole multiple of the picture that fits the display;
  // null and a reason when there is no display or SDL cannot open a window.
  static std::unique_ptr<WindowHost> Open(const Font& font, std::string& error);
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
  SDL_Window* Window() const { return window_; }
  BlinkPhase Phase() const { return phase_; }

  uint64_t NowUs() override;
  void PassUs(uint32_t us) override;
  void Poll() override;
  void WaitUntil(uint64_t deadlineUs, bool wakeOnInput) override;
  void Present(const Frame& frame) override;
  void ToneOn(uint32_t hz) override;
  void ToneOff() override;
  void End(const Frame& frame, const Ending& ending) override;

 private:
  explicit WindowHost(const Font& font);

  uint64_t RealUs() const;
  // Takes events and delivers keys until realDeadlineUs, or until input has been
  // delivered when wakeOnInput; at least one look at the queue. releaseHeld: keys held
  // back after a flag change go in first.
  void Pump(uint64_t realDeadlineUs, bool wakeOnInput, bool releaseHeld);
  void TakeEvents();
  void HandleEvent(const SDL_Event& event);
  void Deliver();
  uint64_t NextBlinkUs(uint64_t nowUs) const;
  void Blink(uint64_t nowUs);
  void Show(bool whole);
  void ToggleFullScreen();
  // The run is over before its end: silence, the window closed, HostStop thrown.
  [[noreturn]] void Stop();
  void Close();

  Font font_;
  SDL_Window* window_ = nullptr;
  WindowKeyboard keyboard_;
  std::vector<WindowKeyAction> actions_;  // from the keyboard, not yet delivered
  std::deque<WindowKeyAction> queue_;     // waiting for delivery, in order
  bool holding_ = false;                  // a flag change went in: the rest waits for the next wait
  bool delivered_ = false;                // a key or a flag change went in during this pump

  std::vector<uint8_t> cells_;  // the last frame presented
  Frame frame_{};
  bool haveFrame_ = false;
  bool blinkingText_ = false;  // a cell with attribute bit 7 is on the screen
  bool cursorShown_ = false;   // the cursor is on the screen
  Picture shown_;              // the picture in the window
  Picture byPhase_[4];         // the frame's picture in each blink phase, drawn when first due
  uint8_t phasesDrawn_ = 0;    // bit (text * 2 + cursor) for each picture of byPhase_ drawn
  BlinkPhase phase_{true, true};
  Placement placement_{0, 0, 0};
  SDL_Surface* surface_ = nullptr;  // the window surface drawn into last
  uint32_t surfaceFormat_ = 0;
  uint32_t colours_[16] = {};  // the CGA colours as the surface's pixel values
  bool redrawWhole_ = true;    // the window lost its contents (resized, exposed)
  bool minimised_ = false;     // nothing shows: no drawing, no blink
  bool fullScreen_ = false;

  uint64_t startUs_ = 0;  // the monotonic clock at start
  CostDebt debt_;         // the emulated cost run up on top of real time

  bool closeAsked_ = false;  // the close button
  bool ending_ = false;      // the error box waits for a key
  bool keyAtEnd_ = false;    // that key came
  int stopSignal_ = 0;
  bool closed_ = false;
  bool shutDown_ = false;
  std::unique_ptr<Speaker> speaker_;  // null: no sound
};

}  // namespace daltrove
