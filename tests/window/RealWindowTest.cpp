// The window on a real X server: Xvfb, the keys typed by xdotool, the window's pixels
// grabbed through Xlib and compared with what the same keys drew in a window of SDL's
// dummy driver in this process; right Shift alone (a raw keycode: xdotool presses the
// left Shift too for its name) ends help; the window's class is its desktop entry's and
// its icon the one drawn for it; the close button (the window manager's WM_DELETE_WINDOW,
// sent as one would send it) ends the program with status 0. Then full screen by F11 on
// a 1920x1080 screen, filling it at 4:3: the window takes the screen, the picture
// 1440x1080 in its middle, pixel for pixel the shared layout's drawing, and F11 again
// gives the window back its place. There is no window manager: full screen is the
// window's own size request, which the X server grants as it stands. Copy and paste go
// through the X server's clipboard, read and set by xclip: a double-click selects the
// result's number, drawn inverted, Ctrl+Shift+C copies it, and a value put on the
// clipboard is typed into the entry field by Ctrl+Shift+V. Under strace, the entry field's
// blinking cursor wakes the window once a phase, and a move of the highlight at twice the
// size goes with no wait either. The conversion is seen on three servers: one that shares
// memory with the window, one without MIT-SHM, and one run by another user, which refuses
// the window's segment.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "app/Icon.h"
#include "app/Program.h"
#include "platform/CellSelection.h"
#include "platform/Machine.h"
#include "platform/PictureLayout.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/window/Scaling.h"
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

// The arguments of an X server on a screen of the given size, more after them; run as the
// user nobody where asNobody (a root test's alone can).
std::vector<std::string> XvfbArguments(const std::string& screen,
                                       const std::vector<std::string>& more, bool asNobody) {
  std::vector<std::string> argv;
  if (asNobody) argv = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
  argv.insert(argv.end(), {"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"});
  argv.insert(argv.end(), more.begin(), more.end());
  return argv;
}

// An X server of the test's own on a screen of the given size, and the environment that
// sends a program to it.
struct Xvfb {
  Child child;
  std::string name;  // ":N"; empty when it did not start
  std::vector<std::string> env;

  explicit Xvfb(const std::string& screen, const std::vector<std::string>& more = {},
                bool asNobody = false)
      : child(XvfbArguments(screen, more, asNobody)) {
    std::string number;
    for (int i = 0; i < 500 && number.find('\n') == std::string::npos; ++i) {
      SleepMs(10);
      number = child.Stdout();
    }
    if (number.find('\n') == std::string::npos) return;
    name = ":" + number.substr(0, number.find('\n'));
    env = {"DISPLAY=" + name, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  }

  // The program's window, focused; 0 when none came.
  uint64_t Window() {
    std::string found = RunForOutput(
        {"xdotool", "search", "--sync", "--limit", "1", "--name", "^Daltrove$"}, env, 10'000);
    if (found.empty()) return 0;
    RunForOutput({"xdotool", "windowfocus", "--sync", found.substr(0, found.find('\n'))}, env);
    return std::stoull(found);
  }

  // A double-click at a point of the window.
  void DoubleClick(uint64_t window, int x, int y) {
    RunForOutput(
        {"xdotool", "mousemove", "--sync", "--window", std::to_string(window), std::to_string(x),
         std::to_string(y), "click", "--repeat", "2", "--delay", "60", "1"},
        env);
    SleepMs(300);
  }

  // A drag with the first button from one point of the window to another, by its middle.
  void Drag(uint64_t window, int x0, int y0, int x1, int y1) {
    std::vector<std::string> argv = {"xdotool"};
    auto moveTo = [&](int x, int y) {
      argv.insert(argv.end(), {"mousemove", "--sync", "--window", std::to_string(window),
                               std::to_string(x), std::to_string(y)});
    };
    moveTo(x0, y0);
    argv.insert(argv.end(), {"mousedown", "1"});
    moveTo((x0 + x1) / 2, (y0 + y1) / 2);
    moveTo(x1, y1);
    argv.insert(argv.end(), {"mouseup", "1"});
    RunForOutput(argv, env);
    SleepMs(300);
  }

  // The clipboard's text, as another program reads it.
  std::string Clipboard() { return RunForOutput({"xclip", "-o", "-selection", "clipboard"}, env); }
  // Another program owns the clipboard with text (xclip stays to serve it).
  void SetClipboard(const std::string& text) {
    RunForOutput(
        {"sh", "-c", "printf %s \"$0\" | xclip -i -selection clipboard >/dev/null 2>&1", text},
        env);
  }

  void Keys(std::vector<std::string> names) {
    std::vector<std::string> argv{"xdotool", "key", "--delay", "80"};
    argv.insert(argv.end(), names.begin(), names.end());
    RunForOutput(argv, env);
    SleepMs(400);
  }
};

// The value of a key of the desktop entry.
std::string DesktopEntry(const std::string& key) {
  std::ifstream entry(DALTROVE_DESKTOP_ENTRY);
  for (std::string line; std::getline(entry, line);) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return "";
}

// The X servers a window meets: one on this machine, which shares memory with it (the
// window is drawn into an image they share); one without MIT-SHM, as over a network (its
// parts go through the socket or SDL); and one run by another user, which the window's
// segment (its user's alone) refuses, so that the attach fails and the window goes on
// without it.
struct Server {
  const char* name;
  std::vector<std::string> arguments;
  bool asNobody = false;
};

void PrintTo(const Server& server, std::ostream* out) {
  *out << server.name;
}

class RealWindowOn : public testing::TestWithParam<Server> {};

INSTANTIATE_TEST_SUITE_P(Servers, RealWindowOn,
                         testing::Values(Server{"SharingMemory", {}},
                                         Server{"WithoutSharedMemory", {"-extension", "MIT-SHM"}},
                                         Server{"OfAnotherUser", {}, true}),
                         [](const testing::TestParamInfo<Server>& server) {
                           return std::string(server.param.name);
                         });

TEST_P(RealWindowOn, AConversionShowsWhatTheDummyDriverDrew) {
  if (GetParam().asNobody &&
      (geteuid() != 0 || RunForOutput({"sh", "-c", "command -v setpriv"}).empty()))
    GTEST_SKIP() << "another user's X server needs root and setpriv";
  DummyPictures dummy = DrawnByTheDummyDriver();
  ASSERT_EQ(dummy.conversion.width, 720);
  ASSERT_EQ(dummy.help.width, 720);

  // A screen of 1600x1200: the window opens at twice the picture, 1440x800.
  Xvfb xvfb("1600x1200x24", GetParam().arguments, GetParam().asNobody);
  ASSERT_FALSE(xvfb.name.empty()) << "Xvfb did not start: " << xvfb.child.Stderr();
  XServer x(xvfb.name);
  ASSERT_TRUE(x.Connected());

  Child program({DALTROVE_WINDOW_EXE}, xvfb.env);
  auto started = Clock::now();
  uint64_t window = xvfb.Window();
  ASSERT_NE(window, 0u) << "no window: " << program.Stderr();

  // The class the desktop entry names, and the icon drawn for the window.
  std::string entryClass = DesktopEntry("StartupWMClass");
  EXPECT_EQ(entryClass, "daltrove");
  EXPECT_EQ(x.ClassOf(window, false), entryClass);
  EXPECT_EQ(x.ClassOf(window, true), entryClass);
  Picture icon = DaltroveIcon(64);
  std::vector<uint32_t> expectedIcon = {64, 64};
  expectedIcon.resize(2 + 64 * 64);
  ToArgb(icon, expectedIcon.data() + 2);
  EXPECT_TRUE(x.IconOf(window) == expectedIcon) << "the window's icon is not DaltroveIcon(64)";

  // The title box throws keys away for its guarded seconds.
  std::this_thread::sleep_until(started + std::chrono::milliseconds(PastTitleGuardMs));
  auto keys = [&](std::vector<std::string> names) { xvfb.Keys(std::move(names)); };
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

  // A double-click on the result's 3 (column 14, row 16, at twice the size) selects
  // "30.48", drawn inverted; Ctrl+Shift+C copies it.
  xvfb.DoubleClick(window, (14 * 9 + 4) * 2, (16 * 16 + 8) * 2);
  CellSelection number;
  number.Start({14, 16}, SelectionShape::Runs);
  number.Extend({18, 16});
  std::vector<Picture> selected;
  for (const Picture& picture : conversion) {
    Picture inverted = picture;
    InvertSelection(inverted, Frame{nullptr, 80, 25, 3, false, 0, 0, 0, 0}, number);
    selected.push_back(inverted);
  }
  EXPECT_EQ(GrabUntilShown(x, window, selected, "xvfb-selected"), 0u)
      << "the double-click did not show 30.48 selected";
  keys({"ctrl+shift+c"});
  EXPECT_EQ(xvfb.Clipboard(), "30.48");
  // A client that asks for the clipboard and is gone before the answer (a clipboard manager
  // may): the window's answer finds no window, and the program goes on.
  for (int i = 0; i < 3; ++i) x.AskForTheClipboardAndLeave();
  SleepMs(300);
  // A value from another program, pasted into the entry field and converted; its result
  // copied the same way.
  xvfb.SetClipboard("7.5");
  keys({"ctrl+shift+v"});
  keys({"Return"});
  xvfb.DoubleClick(window, (15 * 9 + 4) * 2, (16 * 16 + 8) * 2);
  keys({"ctrl+Insert"});
  EXPECT_EQ(xvfb.Clipboard(), "19.05") << "7.5 pasted and converted is 19.05 Centimetre(s)";
  // A drag selects the run of cells it passes, past the number.
  xvfb.Drag(window, (14 * 9 + 4) * 2, (16 * 16 + 8) * 2, (25 * 9 + 4) * 2, (16 * 16 + 8) * 2);
  keys({"ctrl+shift+c"});
  EXPECT_EQ(xvfb.Clipboard(), "19.05 Centim") << "a drag over columns 14 to 25 of the result";

  // The close button ends it as Esc on the bar does: status 0, its window gone first.
  x.CloseButton(window);
  ASSERT_TRUE(program.Wait(5'000)) << "the close button did not end it";
  EXPECT_EQ(program.Status(), 0);
  EXPECT_EQ(program.Signalled(), 0);
  EXPECT_EQ(program.Stderr(), "");
}

// The window's polls in a stretch of its trace (strace -f -o, from byte from on): those
// that wait for the next blink (a timeout) and those that wait for the X server's answer to
// a request (no timeout, input alone: a round trip).
struct Polls {
  int blinkWaits = 0;
  int answerWaits = 0;
};

Polls PollsInTrace(const std::string& trace, std::streamoff from) {
  std::ifstream in(trace);
  in.seekg(from);
  Polls polls;
  for (std::string line; std::getline(in, line);) {
    if (line.find(" poll([") == std::string::npos) continue;
    if (line.find("events=POLLIN}], 1, -1)") != std::string::npos) ++polls.answerWaits;
    if (line.find("= 0 (Timeout)") != std::string::npos) ++polls.blinkWaits;
  }
  return polls;
}

// The window under strace, its polls written to a trace, on a server of its own.
struct TracedWindow {
  Xvfb xvfb;
  std::string trace;
  Child program;
  Clock::time_point started = Clock::now();

  TracedWindow(const std::string& screen, const std::string& name)
      : xvfb(screen),
        trace(testing::TempDir() + name),
        program({"strace", "-f", "-qq", "-e", "trace=poll", "-o", trace, DALTROVE_WINDOW_EXE},
                xvfb.env) {}

  // Past the title box, on the category bar; false when no window came.
  bool PastTitle() {
    if (xvfb.Window() == 0) return false;
    std::this_thread::sleep_until(started + std::chrono::milliseconds(PastTitleGuardMs));
    xvfb.Keys({"space"});
    return true;
  }
  // Where the polls of what comes next begin in the trace; 0 when strace wrote nothing.
  std::streamoff TraceLength() const {
    std::ifstream in(trace, std::ios::ate);
    return in ? static_cast<std::streamoff>(in.tellg()) : 0;
  }
};

// While the entry field's cursor blinks, the window wakes once a phase: the changed cell
// goes to the X server with no wait for its answer (SDL's own update of a part waits, a
// second wake-up each phase).
TEST(RealWindow, ABlinkingCursorWakesItOnceAPhase) {
  if (RunForOutput({"sh", "-c", "command -v strace"}).empty()) GTEST_SKIP() << "no strace";
  TracedWindow window("1024x768x24", "window-blink-trace");
  ASSERT_FALSE(window.xvfb.name.empty()) << "Xvfb did not start: " << window.xvfb.child.Stderr();
  ASSERT_TRUE(window.PastTitle()) << "no window: " << window.program.Stderr();
  window.xvfb.Keys({"Return", "Return", "Return"});  // Length, Inch-cm: the entry field
  SleepMs(500);
  std::streamoff from = window.TraceLength();
  if (from <= 0) GTEST_SKIP() << "strace may not trace here: " << window.program.Stderr();
  SleepMs(1500);  // about thirteen phases of the cursor
  Polls polls = PollsInTrace(window.trace, from);
  EXPECT_GE(polls.blinkWaits, 8) << "the cursor did not blink";
  EXPECT_EQ(polls.answerWaits, 0) << "a blink waited for the X server's answer";
  window.xvfb.Keys({"Escape", "Escape", "Escape"});
  EXPECT_TRUE(window.program.Wait(5'000)) << "Esc on the bar did not end it";
}

// At twice the size a move of the highlight in a pull-down changes two strips of 54 KB
// each; they go to the X server through the shared image with no wait for its answer
// either.
TEST(RealWindow, AHighlightMoveAtTwiceTheSizeWaitsForNoAnswer) {
  if (RunForOutput({"sh", "-c", "command -v strace"}).empty()) GTEST_SKIP() << "no strace";
  TracedWindow window("1600x1200x24", "window-move-trace");
  ASSERT_FALSE(window.xvfb.name.empty()) << "Xvfb did not start: " << window.xvfb.child.Stderr();
  ASSERT_TRUE(window.PastTitle()) << "no window: " << window.program.Stderr();
  window.xvfb.Keys({"Return"});  // the Length pull-down
  std::streamoff from = window.TraceLength();
  if (from <= 0) GTEST_SKIP() << "strace may not trace here: " << window.program.Stderr();
  window.xvfb.Keys({"Down", "Down", "Down", "Down", "Down", "Down"});
  EXPECT_EQ(PollsInTrace(window.trace, from).answerWaits, 0)
      << "a move waited for the X server's answer";
  window.xvfb.Keys({"Escape", "Escape", "Escape"});
  EXPECT_TRUE(window.program.Wait(5'000)) << "Esc on the bar did not end it";
}

// What the window must show of frame in a window of the given size, filled at 4:3: the
// shared layout and drawing, in Xvfb's pixels.
std::vector<uint32_t> FilledAtFourToThree(const Frame& frame, BlinkPhase phase, int width,
                                          int height) {
  Picture picture;
  Rasterise(frame, VgaFont(), phase, picture);
  constexpr ChannelMasks Xrgb{0x00FF0000, 0x0000FF00, 0x000000FF, 0};
  uint32_t colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = PackRgb(Xrgb, CgaPalette[i]);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  PixelTarget target{reinterpret_cast<uint8_t*>(pixels.data()), width * 4, 4, width, height, Xrgb};
  FillTarget(target, colours[0]);
  Layout layout =
      LayOut({width, height}, {picture.width, picture.height}, {Scaling::Fill, Aspect::Monitor});
  DrawPicture(picture, {0, 0, picture.width, picture.height}, layout, colours, target);
  return pixels;
}

// The smallest rectangle around the pixels that are not black.
XServer::Place Inked(const std::vector<uint32_t>& pixels, int width, int height) {
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (pixels[static_cast<size_t>(y) * width + x] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

// Grabs until the window is width x height and shows the frame filled at 4:3 in either
// text blink phase; the differing pixels of the closest grab.
size_t GrabUntilFilled(XServer& x, uint64_t window, const Frame& frame, int width, int height,
                       const std::string& name) {
  std::vector<std::vector<uint32_t>> accepted;
  for (bool text : {true, false})
    accepted.push_back(FilledAtFourToThree(frame, {text, true}, width, height));
  size_t fewest = SIZE_MAX;
  auto until = Clock::now() + std::chrono::milliseconds(GrabTimeoutMs);
  while (Clock::now() < until && fewest != 0) {
    int w = 0;
    int h = 0;
    std::vector<uint32_t> seen = x.GrabRgb(window, w, h);
    if (w == width && h == height) {
      for (const std::vector<uint32_t>& expected : accepted) {
        size_t differing = 0;
        for (size_t i = 0; i < seen.size(); ++i) differing += seen[i] != expected[i];
        fewest = std::min(fewest, differing);
      }
    }
    if (fewest != 0) SleepMs(40);
  }
  EXPECT_EQ(fewest, 0u) << name << ": pixels differ from the layout's drawing (SIZE_MAX: the "
                        << "window never was " << width << "x" << height << ")";
  return fewest;
}

TEST(RealWindow, FullScreenAtFourToThreeFillsTheScreensHeightInItsMiddle) {
  // The bar, as the program shows it once the title box is closed.
  ResetProgramState();
  HeadlessHost headless(OnTheBar(), 60'000'000);
  RunMachine(headless, MachineConfig{}, DaltroveMain);
  std::vector<uint8_t> cells = headless.Cells();
  Frame bar = headless.Final();
  bar.cells = cells.data();
  ASSERT_NE(std::string(cells.begin(), cells.end()).find('L'), std::string::npos);

  Xvfb xvfb("1920x1080x24");
  ASSERT_FALSE(xvfb.name.empty()) << "Xvfb did not start: " << xvfb.child.Stderr();
  XServer x(xvfb.name);
  ASSERT_TRUE(x.Connected());
  Child program({DALTROVE_WINDOW_EXE, "--scale", "fill", "--aspect=4:3"}, xvfb.env);
  auto started = Clock::now();
  uint64_t window = xvfb.Window();
  ASSERT_NE(window, 0u) << "no window: " << program.Stderr();
  // 720x540 twice fits 1920x1080: the window opens at 1440x1080, centred.
  XServer::Place windowed = x.PlaceOf(window);
  EXPECT_EQ(windowed, (XServer::Place{240, 0, 1440, 1080}));
  std::this_thread::sleep_until(started + std::chrono::milliseconds(PastTitleGuardMs));
  xvfb.Keys({"space"});
  GrabUntilFilled(x, window, bar, 1440, 1080, "windowed");

  xvfb.Keys({"F11"});
  GrabUntilFilled(x, window, bar, 1920, 1080, "full screen");
  EXPECT_EQ(x.PlaceOf(window), (XServer::Place{0, 0, 1920, 1080}));
  int width = 0;
  int height = 0;
  std::vector<uint32_t> seen = x.GrabRgb(window, width, height);
  EXPECT_EQ(Inked(seen, width, height), (XServer::Place{240, 0, 1440, 1080}))
      << "the picture is not 1440x1080 in the middle of the screen";

  xvfb.Keys({"F11"});
  GrabUntilFilled(x, window, bar, 1440, 1080, "windowed again");
  EXPECT_EQ(x.PlaceOf(window), windowed);

  x.CloseButton(window);
  ASSERT_TRUE(program.Wait(5'000)) << "the close button did not end it";
  EXPECT_EQ(program.Status(), 0);
  EXPECT_EQ(program.Stderr(), "");
}

}  // namespace
}  // namespace daltrove
