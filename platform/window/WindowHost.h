// The window host: the emulated PC in a desktop window through SDL. The screen is drawn
// by the shared rasteriser in the VGA's 9-dot cells, scaled by whole multiples and
// letterboxed, and only the damaged rectangle is sent, only when the program waits or a
// blink changes; keys go in as the PC's keyboard gives them; every wait blocks in SDL's
// event wait until an event, a signal, a blink change or the deadline.
#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/CostDebt.h"
#include "platform/Host.h"
#include "platform/HostInput.h"
#include "platform/Rasteriser.h"
#include "platform/RealClock.h"
#include "platform/ShownFrame.h"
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

  // Takes events and delivers keys until realDeadlineUs, or until input has been
  // delivered when wakeOnInput; at least one look at SDL's queue.
  void Pump(uint64_t realDeadlineUs, bool wakeOnInput);
  void TakeEvents();
  void HandleEvent(const SDL_Event& event);
  void Deliver();
  void Blink(uint64_t nowUs);
  void Show(bool whole);
  void SwitchFullScreen();
  // The run is over before its end: silence, the window closed, HostStop thrown.
  [[noreturn]] void Stop();
  void Close();

  Font font_;
  SDL_Window* window_ = nullptr;
  WindowKeyboard keyboard_;
  std::vector<HostInput> inputs_;  // from the keyboard, not yet queued
  InputQueue queue_;               // on its way into the PC
  bool delivered_ = false;         // a key or a flag change went in during this pump

  ShownFrame shown_{VgaTextFrames, true};  // the frame presented last; the cursor is drawn
  Picture picture_;                        // the picture in the window
  Picture byPhase_[4];       // the frame's picture in each blink phase, drawn when first due
  uint8_t phasesDrawn_ = 0;  // bit (text * 2 + cursor) for each picture of byPhase_ drawn
  BlinkPhase phase_{true, true};
  Placement placement_{0, 0, 0};
  SDL_Surface* surface_ = nullptr;  // the window surface drawn into last
  uint32_t surfaceFormat_ = 0;
  uint32_t colours_[16] = {};  // the CGA colours as the surface's pixel values
  bool redrawWhole_ = true;    // the window lost its contents (resized, exposed)
  bool minimised_ = false;     // nothing shows: no drawing, no blink
  bool fullScreen_ = false;

  RealClock clock_;
  CostDebt debt_;  // the emulated cost run up on top of real time

  bool closeAsked_ = false;  // the close button
  bool ending_ = false;      // the error box waits for a key
  bool keyAtEnd_ = false;    // that key came
  int stopSignal_ = 0;
  bool closed_ = false;
  bool shutDown_ = false;
  std::unique_ptr<Speaker> speaker_;  // null: no sound
};

}  // namespace daltrove
