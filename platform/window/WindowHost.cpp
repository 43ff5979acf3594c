// The window host: starting SDL's video and the window, the clock, the waiting loop, key
// delivery, tones and the end.

#include "platform/window/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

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

std::unique_ptr<WindowHost> WindowHost::Open(const Font& font, std::string& error,
                                             const WindowLook& look) {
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
  // SDL reads the window's class from its environment when its video starts; one the user
  // set stays.
  if (!look.className.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", look.className.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", look.className.c_str(), 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SdlFailure();
    return nullptr;
  }
  std::unique_ptr<WindowHost> host(new WindowHost(font, look.fit));
  if (!host->screen_.Open(look.icon, error)) return nullptr;  // the destructor closes it
  SDL_StartTextInput();
  WakeOnSignal(true);
  return host;
}

WindowHost::WindowHost(const Font& font, Fit fit) : screen_(font, fit) {}

WindowHost::~WindowHost() {
  Close();
}

void WindowHost::Close() {
  if (shutDown_) return;
  shutDown_ = true;
  speaker_.reset();
  WakeOnSignal(false);
  screen_.Close();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint64_t WindowHost::NowUs() {
  return debt_.NowUs(clock_.Us());
}

void WindowHost::PassUs(uint32_t us) {
  if (!debt_.Add(us)) return;
  // A PC shows video memory while it is busy: the screen as it stands goes out before the
  // costs are slept off.
  Present(CurrentFrame());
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
    screen_.Blink(now);
    if (ending_ ? keyAtEnd_ : now >= realDeadlineUs || (wakeOnInput && delivered_)) return;
    uint64_t wake = std::min(realDeadlineUs, screen_.NextChangeUs(now));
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
  screen_.Repair(clock_.Us());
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
          screen_.Hidden();
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          screen_.Exposed();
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
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      Pointer(event);
      break;
    default:
      break;
  }
}

// Ctrl held as the button goes down: a rectangle; else runs of text.
void WindowHost::Pointer(const SDL_Event& event) {
  Cell cell{};
  if (event.type == SDL_MOUSEBUTTONUP) {
    if (event.button.button == SDL_BUTTON_LEFT) dragging_ = false;
    return;
  }
  if (event.type == SDL_MOUSEMOTION) {
    if (!dragging_ || !screen_.CellAt(event.motion.x, event.motion.y, cell)) return;
    selection_.Extend(cell);
  } else {
    if (event.button.button != SDL_BUTTON_LEFT ||
        !screen_.CellAt(event.button.x, event.button.y, cell))
      return;
    if (event.button.clicks >= 2) {
      selection_.SelectWord(screen_.Kept(), cell);
      dragging_ = false;
    } else {
      bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
      selection_.Start(cell, ctrl ? SelectionShape::Rectangle : SelectionShape::Runs);
      dragging_ = true;
    }
  }
  screen_.Select(selection_, clock_.Us());
}

void WindowHost::Copy() {
  std::string text = SelectedText(screen_.Kept(), selection_);
  if (!text.empty()) SDL_SetClipboardText(text.c_str());
}

// The clipboard's text typed in, after what came before the key and before what came after.
void WindowHost::Paste() {
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return;
  for (const HostInput& key : PasteKeystrokes(text)) queue_.Add(key);
  SDL_free(text);
}

// What the keyboard gave goes into the queue, and from it into the PC; while the error box
// waits for its key nothing goes in. Copy and paste are done as their keys come.
void WindowHost::Deliver() {
  for (const HostInput& input : inputs_) {
    if (input.kind == HostInput::Kind::Action && input.action == CopySelection) {
      Copy();
    } else if (input.kind == HostInput::Kind::Action && input.action == PasteClipboard) {
      if (!ending_) Paste();
    } else {
      queue_.Add(input);
    }
  }
  inputs_.clear();
  if (ending_) {
    queue_.Clear();
    return;
  }
  if (queue_.Deliver([this](uint8_t action) {
        if (action == ToggleFullScreen) screen_.SwitchFullScreen();
      }))
    delivered_ = true;
}

void WindowHost::Present(const Frame& frame) {
  screen_.Present(frame, clock_.Us());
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
