// The window on a real X server, once: Xvfb, the keys typed by xdotool, the window's
// pixels grabbed through Xlib and compared with what the same keys drew in a window of
// SDL's dummy driver in this process; right Shift alone (a raw keycode: xdotool presses
// the left Shift too for its name) ends help; the close button (the window manager's
// WM_DELETE_WINDOW, sent as one would send it) ends the program with status 129.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/Program.h"
#include "platform/Machine.h"
#include "platform/window/WindowHost.h"
#include "tests/support/Session.h"
#include "tests/window/Child.h"
#include "tests/window/UserAtWindow.h"
#include "tests/window/XServer.h"

namespace daltrove {
namespace {

constexpr int RightShiftKeycode = 62;  // Shift_R on the X server's evdev keyboard
constexpr int GrabTimeoutMs = 6000;

using Clock = std::chrono::steady_clock;

void SleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The pictures the same session draws under the dummy driver: the conversion, help; and
// the conversion in both phases of the entry field's blinking cursor, since a grab of the
// real window may fall in either.
struct DummyPictures {
  Picture conversion;
  Picture help;
  Picture conversionCursorOn;
  Picture conversionCursorOff;
};

DummyPictures DrawnByTheDummyDriver() {
  DummyPictures pictures;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  std::unique_ptr<WindowHost> host = WindowHost::Open(VgaFont(), error);
  EXPECT_TRUE(host) << error;
  if (!host) return pictures;
  std::vector<Step> steps = ToTwelveInches();
  steps.insert(
      steps.end(),
      {
          {0, "30.48 Centimetre(s)", "",
           [&](const Frame& frame) {
             pictures.conversion = WindowPicture(host->Window());
             int width = pictures.conversion.width;
             int height = pictures.conversion.height;
             pictures.conversionCursorOn = Framed(frame, {true, true}, width, height, 1, 0, 0);
             pictures.conversionCursorOff = Framed(frame, {true, false}, width, height, 1, 0, 0);
           },
           Press(SDL_SCANCODE_F1)},
          {0,
           "Navigate the menus.",
           "",
           [&](const Frame&) { pictures.help = WindowPicture(host->Window()); },
           {SDL_Event{SDL_QUIT}}},
      });
  UserAtWindow user(*host, steps);
  ResetProgramState();
  RunMachine(user, MachineConfig{}, DaltroveMain);
  EXPECT_EQ(user.StepsDone(), steps.size()) << user.ScreenText();
  unsetenv("SDL_VIDEODRIVER");
  return pictures;
}

Picture Doubled(const Picture& picture) {
  Picture out{picture.width * 2, picture.height * 2, {}};
  out.pixels.resize(out.pixels.size() + static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.pixels[static_cast<size_t>(y) * out.width + x] = picture.At(x / 2, y / 2);
  return out;
}

// Grabs until the window shows expected (the cursor blinks, so not every grab can), and
// gives the fewest differing pixels seen.
size_t GrabUntilShown(XServer& x, uint64_t window, const std::vector<Picture>& accepted,
                      const std::string& name) {
  size_t fewest = SIZE_MAX;
  Picture closest;
  const Picture* nearest = &accepted.front();
  auto until = Clock::now() + std::chrono::milliseconds(GrabTimeoutMs);
  while (Clock::now() < until) {
    Picture seen = x.Grab(window);
    for (const Picture& expected : accepted) {
      size_t differing = DifferingPixels(seen, expected);
      if (differing < fewest) {
        fewest = differing;
        closest = seen;
        nearest = &expected;
      }
    }
    if (fewest == 0) break;
    SleepMs(40);
  }
  if (fewest != 0) FailWithPictures(closest, *nearest, name);
  return fewest;
}

TEST(RealWindow, AConversionUnderXvfbShowsWhatTheDummyDriverDrew) {
  DummyPictures dummy = DrawnByTheDummyDriver();
  ASSERT_EQ(dummy.conversion.width, 720);
  ASSERT_EQ(dummy.help.width, 720);

  // A screen of 1600x1200: the window opens at twice the picture, 1440x800.
  Child xvfb({"Xvfb", "-displayfd", "1", "-screen", "0", "1600x1200x24", "-nolisten", "tcp"});
  std::string number;
  for (int i = 0; i < 500 && number.find('\n') == std::string::npos; ++i) {
    SleepMs(10);
    number = xvfb.Stdout();
  }
  ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb did not start: " << xvfb.Stderr();
  std::string name = ":" + number.substr(0, number.find('\n'));
  std::vector<std::string> env = {"DISPLAY=" + name, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  XServer x(name);
  ASSERT_TRUE(x.Connected());

  Child program({DALTROVE_WINDOW_EXE}, env);
  auto started = Clock::now();
  std::string found = RunForOutput(
      {"xdotool", "search", "--sync", "--limit", "1", "--name", "^Daltrove$"}, env, 10'000);
  ASSERT_FALSE(found.empty()) << "no window: " << program.Stderr();
  uint64_t window = std::stoull(found);
  RunForOutput({"xdotool", "windowfocus", "--sync", found.substr(0, found.find('\n'))}, env);

  // The title box throws keys away for its guarded seconds.
  std::this_thread::sleep_until(started + std::chrono::milliseconds(PastTitleGuardMs));
  auto keys = [&](std::vector<std::string> names) {
    std::vector<std::string> argv{"xdotool", "key", "--delay", "80"};
    argv.insert(argv.end(), names.begin(), names.end());
    RunForOutput(argv, env);
    SleepMs(400);
  };
  keys({"space"});
  keys({"Return", "Down", "Down", "Down", "Return", "Return"});
  keys({"1", "2", "Return"});
  // The dummy driver's picture, or the same screen in the cursor's other phase.
  std::vector<Picture> conversion = {Doubled(dummy.conversion), Doubled(dummy.conversionCursorOn),
                                     Doubled(dummy.conversionCursorOff)};
  EXPECT_EQ(GrabUntilShown(x, window, conversion, "xvfb-conversion"), 0u);
  keys({"F1"});
  EXPECT_EQ(GrabUntilShown(x, window, {Doubled(dummy.help)}, "xvfb-help"), 0u);
  keys({std::to_string(RightShiftKeycode)});
  EXPECT_EQ(GrabUntilShown(x, window, conversion, "xvfb-after-help"), 0u)
      << "right Shift alone did not end help";

  x.CloseButton(window);
  ASSERT_TRUE(program.Wait(5'000)) << "the close button did not end it";
  EXPECT_EQ(program.Status(), 129);
  EXPECT_EQ(program.Stderr(), "");
}

}  // namespace
}  // namespace daltrove
