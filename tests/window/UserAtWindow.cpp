// The user at the window: steps taken at the program's waits, SDL's key events built as
// SDL's keyboard sends them, and the window's pixels read back.

#include "tests/window/UserAtWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "app/Program.h"
#include "platform/Display.h"
#include "tests/support/Session.h"
#include "tools/screenshots/PngPicture.h"

namespace daltrove {

UserAtWindow::UserAtWindow(WindowHost& window, std::vector<Step> steps)
    : window_(window), steps_(std::move(steps)) {}

// Takes the first byte of each two-byte cell and skips the second. No break is put between rows,
// so a step's text can also match across the end of one row and the start of the next.
std::string UserAtWindow::ScreenText() const {
  std::string text;
  for (size_t i = 0; i < cells_.size(); i += 2) text += static_cast<char>(cells_[i]);
  return text;
}

void UserAtWindow::Present(const Frame& frame) {
  cells_.assign(frame.cells, frame.cells + 2 * frame.columns * frame.rows);
  frame_ = frame;
  // The copied frame still points at the caller's cells. It is turned to our own copy, and only
  // after assign, which may move the vector's memory.
  frame_.cells = cells_.data();
  window_.Present(frame);
}

void UserAtWindow::Act() {
  // Looked at before anything else, so a session that hangs after its last step ends too, after 40
  // seconds. The flag is set before the throw, for TimedOut() to tell this stop from another.
  if (window_.NowUs() > LimitUs) {
    timedOut_ = true;
    throw HostStop{};
  }
  // Until the first Present there is no screen, and a step that takes any screen must not go off
  // on none.
  if (next_ >= steps_.size() || cells_.empty()) return;
  const Step& step = steps_[next_];
  std::string text = ScreenText();
  if (window_.NowUs() < step.notBeforeMs * 1000) return;
  if (!step.shows.empty() && text.find(step.shows) == std::string::npos) return;
  if (!step.gone.empty() && text.find(step.gone) != std::string::npos) return;
  // At most one step is taken at each wait. The next one is checked at a later wait, against the
  // screen as it is then.
  ++next_;
  if (step.look) step.look(frame_);
  for (SDL_Event event : step.events) SDL_PushEvent(&event);
}

void UserAtWindow::Poll() {
  window_.Poll();
}

// A wait for input is cut short, so that the steps' times and screens are looked at while
// the program waits: every such wait of the program looks again and waits on. A timed wait
// (a delay) is left whole.
void UserAtWindow::WaitUntil(uint64_t deadlineUs, bool wakeOnInput) {
  constexpr uint64_t LookUs = 20'000;
  // Done before a delay as well, so a step may queue its keys there and the time limit is still
  // checked.
  Act();
  if (!wakeOnInput) return window_.WaitUntil(deadlineUs, false);
  // With the clock at 500,000 and a deadline of 1,000,000 this waits until 520,000 at the latest;
  // a nearer deadline is kept as it is.
  window_.WaitUntil(std::min(deadlineUs, window_.NowUs() + LookUs), true);
}

void UserAtWindow::End(const Frame& frame, const Ending& ending) {
  if (atEnd) atEnd(frame, ending);
  window_.End(frame, ending);
}

// Each step's keys are queued in one go. In the second, three Downs go from row 1 to row 4 before
// Return.
std::vector<Step> ToTwelveInches() {
  return {
      {PastTitleGuardMs, "", "", nullptr, Press(SDL_SCANCODE_SPACE, ' ', " ")},
      {0, "Fuel use", "", nullptr,
       Join({Press(SDL_SCANCODE_RETURN), Press(SDL_SCANCODE_DOWN), Press(SDL_SCANCODE_DOWN),
             Press(SDL_SCANCODE_DOWN), Press(SDL_SCANCODE_RETURN), Press(SDL_SCANCODE_RETURN)})},
      {0, "Enter the value to convert.", "", nullptr,
       Join({Type("12"), Press(SDL_SCANCODE_RETURN)})},
  };
}

SDL_Event KeyEvent(uint32_t type, SDL_Scancode scancode, SDL_Keycode keycode) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = keycode;
  return event;
}

// The text event must stand between down and up, as the keyboard pairs a text with the key before
// it. Without text, only the two key events are made.
std::vector<SDL_Event> Press(SDL_Scancode scancode, SDL_Keycode keycode, const char* text) {
  std::vector<SDL_Event> events{KeyEvent(SDL_KEYDOWN, scancode, keycode)};
  if (text != nullptr) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strncpy(typed.text.text, text, sizeof typed.text.text - 1);
    events.push_back(typed);
  }
  events.push_back(KeyEvent(SDL_KEYUP, scancode, keycode));
  return events;
}

std::vector<SDL_Event> Type(const std::string& digitsAndLetters) {
  std::vector<SDL_Event> events;
  for (char ch : digitsAndLetters) {
    // SDL numbers its digit keys 1 to 9 and then 0, so 0 needs its own case: '3' is SDL_SCANCODE_1
    // + 2. Only a to z and 0 to 9 may be passed.
    SDL_Scancode scancode = ch >= 'a' && ch <= 'z' ? SDL_Scancode(SDL_SCANCODE_A + (ch - 'a'))
                            : ch == '0'            ? SDL_SCANCODE_0
                                                   : SDL_Scancode(SDL_SCANCODE_1 + (ch - '1'));
    char text[2] = {ch, 0};
    std::vector<SDL_Event> key = Press(scancode, ch, text);
    events.insert(events.end(), key.begin(), key.end());
  }
  return events;
}

std::vector<SDL_Event> Join(std::initializer_list<std::vector<SDL_Event>> parts) {
  std::vector<SDL_Event> events;
  for (const auto& part : parts) events.insert(events.end(), part.begin(), part.end());
  return events;
}

// With no window or no surface the picture is empty, which DifferingPixels counts as wholly
// different from a picture that has pixels. The surface belongs to the window and is not freed
// here.
Picture WindowPicture(SDL_Window* window) {
  Picture picture;
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) return picture;
  picture.width = surface->w;
  picture.height = surface->h;
  picture.pixels.resize(static_cast<size_t>(surface->w) * surface->h);
  int bytes = surface->format->BytesPerPixel;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      const uint8_t* at =
          static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * bytes;
      uint32_t value = 0;
      std::memcpy(&value, at, static_cast<size_t>(bytes));
      Rgb rgb{};
      SDL_GetRGB(value, surface->format, &rgb.r, &rgb.g, &rgb.b);
      // 16 lies outside the palette's 0 to 15, so a blended pixel cannot pass for one of its
      // colours.
      uint8_t colour = 16;
      for (uint8_t i = 0; i < 16; ++i) {
        if (CgaPalette[i] == rgb) colour = i;
      }
      picture.pixels[static_cast<size_t>(y) * surface->w + x] = colour;
    }
  }
  return picture;
}

Picture Framed(const Frame& frame, BlinkPhase phase, int width, int height, int scale, int x,
               int y) {
  Picture screen;
  Rasterise(frame, VgaFont(), phase, screen);
  Picture out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, 0)};
  for (int sy = 0; sy < screen.height * scale; ++sy) {
    for (int sx = 0; sx < screen.width * scale; ++sx) {
      // A screen larger than the window, or placed partly outside it, is clipped. Without this the
      // index would run into a neighbouring row or out of the vector.
      if (x + sx < 0 || x + sx >= width || y + sy < 0 || y + sy >= height) continue;
      out.pixels[static_cast<size_t>(y + sy) * width + (x + sx)] =
          screen.At(sx / scale, sy / scale);
    }
  }
  return out;
}

size_t DifferingPixels(const Picture& a, const Picture& b) {
  // Pixels cannot be paired when the sizes differ, so the larger count is returned. Two empty
  // pictures count as equal.
  if (a.width != b.width || a.height != b.height) return std::max(a.pixels.size(), b.pixels.size());
  size_t differing = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) differing += a.pixels[i] != b.pixels[i];
  return differing;
}

void FailWithPictures(const Picture& seen, const Picture& expected, const std::string& name) {
  std::string error;
  std::string base = ::testing::TempDir() + "daltrove-" + name;
  WritePng(seen, base + "-seen.png", error);
  WritePng(expected, base + "-expected.png", error);
  ADD_FAILURE() << name << ": " << DifferingPixels(seen, expected) << " pixels differ; see " << base
                << "-seen.png and -expected.png";
}

}  // namespace daltrove
