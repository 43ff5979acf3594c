// A user at the window, for whole-program tests under SDL's dummy video driver: a host
// between the machine and the window host that, whenever the program waits, looks at the
// screen and, once it shows what the next step waits for, puts that step's key events in
// SDL's queue, where the window host takes them as it takes a real keyboard's.
#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Rasteriser.h"
#include "platform/window/WindowHost.h"

namespace daltrove {

struct Step {
  uint64_t notBeforeMs = 0;                // the host's clock
  std::string shows;                       // the screen shows this text ("" for any screen)
  std::string gone;                        // and no longer this one
  std::function<void(const Frame&)> look;  // called then, before the events go in
  std::vector<SDL_Event> events;           // what the user does
};

class UserAtWindow final : public Host {
 public:
  static constexpr uint64_t LimitUs = 40'000'000;  // a session that takes longer hangs

  UserAtWindow(WindowHost& window, std::vector<Step> steps);

  size_t StepsDone() const { return next_; }
  bool TimedOut() const { return timedOut_; }
  std::string ScreenText() const;  // the last frame presented, row after row

  uint64_t NowUs() override { return window_.NowUs(); }
  void PassUs(uint32_t us) override { window_.PassUs(us); }
  void Poll() override;
  void WaitUntil(uint64_t deadlineUs, bool wakeOnInput) override;
  void Present(const Frame& frame) override;
  void ToneOn(uint32_t hz) override { window_.ToneOn(hz); }
  void ToneOff() override { window_.ToneOff(); }
  void End(const Frame& frame, const Ending& ending) override;

  // Called at End with the final frame, before the window host's End.
  std::function<void(const Frame&, const Ending&)> atEnd;

 private:
  void Act();

  WindowHost& window_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  std::vector<uint8_t> cells_;
  Frame frame_{};
  bool timedOut_ = false;
};

// Key events as SDL reports a key pressed and released: down, the layout's text (if any)
// right behind it, up.
std::vector<SDL_Event> Press(SDL_Scancode scancode, SDL_Keycode keycode = 0,
                             const char* text = nullptr);
std::vector<SDL_Event> Type(const std::string& digitsAndLetters);
std::vector<SDL_Event> Join(std::initializer_list<std::vector<SDL_Event>> parts);

// The steps of a user who skips the title box, opens the dialog of inches and centimetres
// (Length, row 4, Imperial to Metric) and converts 12; a step that waits for "30.48
// Centimetre(s)" comes next.
std::vector<Step> ToTwelveInches();
SDL_Event KeyEvent(uint32_t type, SDL_Scancode scancode, SDL_Keycode keycode = 0);

// What a window shows, as colour numbers: 16 for a pixel of none of the sixteen colours.
Picture WindowPicture(SDL_Window* window);
// The rasteriser's picture of frame, scaled by scale and placed at (x, y) on black in a
// picture of width x height: what a window of that size must show.
Picture Framed(const Frame& frame, BlinkPhase phase, int width, int height, int scale, int x,
               int y);
// Pixels that differ (all of them when the sizes differ).
size_t DifferingPixels(const Picture& a, const Picture& b);
// Fails the test, saying how many pixels differ, and writes both pictures as PNGs into
// the test's temporary folder to be looked at.
void FailWithPictures(const Picture& seen, const Picture& expected, const std::string& name);

}  // namespace daltrove
