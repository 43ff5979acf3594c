// The window host: opening the window, the clock, the waiting loop, key delivery, drawing
// and the end.

#include "platform/window/WindowHost.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/Display.h"
#include "platform/Machine.h"
#include "platform/window/EndingSignals.h"

namespace daltrove {

namespace {

// The video drivers of the displays the environment names, X first as SDL itself orders
// them: without them SDL would fall back to drivers that show nothing (offscreen) or take
// the console over (kmsdrm). A driver named in SDL_VIDEODRIVER is taken as asked.
std::string DisplayDrivers() {
  std::string drivers;
  if (std::getenv("DISPLAY") != nullptr) drivers = "x11";
  if (std::getenv("WAYLAND_DISPLAY") != nullptr)
    drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

}  // namespace

#ifdef __SANITIZE_ADDRESS__
// For the sanitizer build only: SDL's video start opens the D-Bus session bus (screen saver,
// input methods), and libdbus keeps a buffer of it to the end without freeing it.
// Quietly, so that standard error holds only what the program says.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

std::unique_ptr<WindowHost> WindowHost::Open(const Font& font, std::string& error) {
  std::string drivers = DisplayDrivers();
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
    if (drivers.empty()) {
      error = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
      return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  WatchEndingSignals();
  // The signals are the host's; the screen saver may run while the program waits; the
  // window's own pixels go to the display without a GPU renderer in between.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<WindowHost> host(new WindowHost(font));
  Frame size{nullptr, PictureColumns, PictureRows, 3, false, 0, 0, 0, 0};
  int width = PictureWidth(size);
  int height = PictureHeight(size, host->font_);
  int scale = 1;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    scale = FitScale(usable.w, usable.h, width, height);
  host->window_ = SDL_CreateWindow("Daltrove", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width * scale, height * scale, SDL_WINDOW_RESIZABLE);
  if (host->window_ == nullptr || SDL_GetWindowSurface(host->window_) == nullptr) {
    error = SDL_GetError();
    return nullptr;  // the destructor closes what was opened
  }
  SDL_SetWindowMinimumSize(host->window_, width, height);
  SDL_StartTextInput();
  WakeOnSignal(true);
  return host;
}

WindowHost::WindowHost(const Font& font) : font_(font) {}

WindowHost::~WindowHost() {
  Close();
}

void WindowHost::Close() {
  if (shutDown_) return;
  shutDown_ = true;
  speaker_.reset();
  WakeOnSignal(false);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint64_t WindowHost::NowUs() {
  return debt_.NowUs(clock_.Us());
}

void WindowHost::PassUs(uint32_t us) {
  if (!debt_.Add(us)) return;
  debt_.Settle([this] { return clock_.Us(); },
               [&](uint64_t realDeadlineUs) { Pump(realDeadlineUs, false); });
}

void WindowHost::Poll() {
  Pump(0, false);
}

void WindowHost::WaitUntil(uint64_t deadlineUs, bool wakeOnInput) {
  // The program waits: what a flag change held back may go in now.
  queue_.Release();
  debt_.Wait(
      deadlineUs, [this] { return clock_.Us(); },
      [&](uint64_t realDeadlineUs) { Pump(realDeadlineUs, wakeOnInput); });
}

void WindowHost::Pump(uint64_t realDeadlineUs, bool wakeOnInput) {
  delivered_ = false;
  Deliver();
  for (;;) {
    TakeEvents();
    if (EndingSignal() != 0 || closeAsked_) {
      if (!ending_) Stop();
      return;
    }
    uint64_t now = clock_.Us();
    Blink(now);
    if (ending_ ? keyAtEnd_ : now >= realDeadlineUs || (wakeOnInput && delivered_)) return;
    uint64_t wake =
        minimised_ ? realDeadlineUs : std::min(realDeadlineUs, shown_.NextChangeUs(now));
    int timeoutMs = -1;
    if (wake != UINT64_MAX) {
      uint64_t ms = wake > now ? (wake - now + 999) / 1000 : 0;
      timeoutMs = static_cast<int>(std::min<uint64_t>(ms, INT_MAX));
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeoutMs) != 0) HandleEvent(event);
  }
}

void WindowHost::TakeEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
  keyboard_.EndOfEvents(inputs_);
  Deliver();
  if (redrawWhole_) Show(true);
}

void WindowHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closeAsked_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closeAsked_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimised_ = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          minimised_ = false;
          redrawWhole_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          keyboard_.FocusLost(inputs_);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          keyboard_.Locks(static_cast<uint16_t>(SDL_GetModState()), inputs_);
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      keyAtEnd_ = ending_;
      keyboard_.KeyDown(event.key.keysym.scancode, event.key.keysym.sym, event.key.keysym.mod,
                        event.key.repeat != 0, inputs_);
      break;
    case SDL_KEYUP:
      keyboard_.KeyUp(event.key.keysym.scancode, event.key.keysym.mod, inputs_);
      break;
    case SDL_TEXTINPUT:
      keyboard_.Text(event.text.text, inputs_);
      break;
    default:
      break;
  }
}

// What the keyboard gave goes into the queue, and from it into the PC; while the error box
// waits for its key nothing goes in.
void WindowHost::Deliver() {
  for (const HostInput& input : inputs_) queue_.Add(input);
  inputs_.clear();
  if (ending_) {
    queue_.Clear();
    return;
  }
  if (queue_.Deliver([this](uint8_t action) {
        if (action == ToggleFullScreen) SwitchFullScreen();
      }))
    delivered_ = true;
}

void WindowHost::SwitchFullScreen() {
  fullScreen_ = !fullScreen_;
  SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  redrawWhole_ = true;
}

void WindowHost::Blink(uint64_t nowUs) {
  if (!shown_.Has() || minimised_) return;
  if (!(shown_.PhaseAt(nowUs) == phase_)) Show(false);
}

void WindowHost::Present(const Frame& frame) {
  if (!shown_.Take(frame)) return;
  phasesDrawn_ = 0;
  Show(false);
}

void WindowHost::Show(bool whole) {
  if (!shown_.Has() || minimised_ || window_ == nullptr) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  BlinkPhase phase = shown_.PhaseAt(clock_.Us());
  // A blink only swaps between pictures of the same frame: each is drawn once.
  int index = (phase.text ? 2 : 0) | (phase.cursor ? 1 : 0);
  Picture& next = byPhase_[index];
  if ((phasesDrawn_ & (1 << index)) == 0) {
    Rasterise(shown_.Kept(), font_, phase, next);
    phasesDrawn_ = static_cast<uint8_t>(phasesDrawn_ | 1 << index);
  }
  Placement placement = PlaceInWindow(surface->w, surface->h, next.width, next.height);
  if (surface != surface_ || surface->format->format != surfaceFormat_) {
    surface_ = surface;
    surfaceFormat_ = surface->format->format;
    for (int i = 0; i < 16; ++i)
      colours_[i] = SDL_MapRGB(surface->format, CgaPalette[i].r, CgaPalette[i].g, CgaPalette[i].b);
    whole = true;
  }
  whole = whole || redrawWhole_ || !(placement == placement_);
  PixelRect part = whole ? PixelRect{0, 0, next.width, next.height} : Damage(picture_, next);
  phase_ = phase;
  picture_ = next;
  if (part.Empty()) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  PixelTarget target{static_cast<uint8_t*>(surface->pixels), surface->pitch,
                     surface->format->BytesPerPixel, surface->w, surface->h};
  if (whole) FillTarget(target, colours_[0]);
  DrawScaled(picture_, part, placement, colours_, target);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else {
    PixelRect out = WindowRect(part, placement);
    SDL_Rect rect{out.x, out.y, out.w, out.h};
    SDL_IntersectRect(&rect, &surface->clip_rect, &rect);
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
  }
  placement_ = placement;
  redrawWhole_ = false;
}

void WindowHost::ToneOn(uint32_t hz) {
  if (speaker_) speaker_->ToneOn(hz, NowUs());
}

void WindowHost::ToneOff() {
  if (speaker_) speaker_->ToneOff(NowUs());
}

void WindowHost::End(const Frame& frame, const Ending& ending) {
  if (shutDown_) return;
  if (ending.keepScreen) {
    // The error box stays until a key or the close button; a signal still ends it.
    Present(frame);
    ending_ = true;
    keyAtEnd_ = false;
    queue_.Clear();
    Pump(UINT64_MAX, true);
    stopSignal_ = EndingSignal();
  }
  Close();
}

void WindowHost::Stop() {
  stopSignal_ = EndingSignal();
  closed_ = stopSignal_ == 0;
  Close();
  throw HostStop{};
}

}  // namespace daltrove
