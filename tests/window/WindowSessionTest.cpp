// The whole program in a window under SDL's dummy video driver, with key events put in
// SDL's queue in this process: a conversion, help ended by Shift alone, the window made
// larger, and a fatal error's box held until a key or the close button. The window's
// pixels, read back, must be the rasteriser's picture of the headless host's screen after
// the same keys.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/Program.h"
#include "platform/window/WindowHost.h"
#include "tests/support/Session.h"
#include "tests/window/UserAtWindow.h"

namespace daltrove {
namespace {

using namespace stroke;

std::unique_ptr<WindowHost> OpenDummyWindow() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  std::unique_ptr<WindowHost> host = WindowHost::Open(VgaFont(), error);
  EXPECT_TRUE(host) << error;
  return host;
}

RunResult Headless(const Script& keys, uint32_t failAllocation = 0) {
  RunOptions options;
  options.keys = keys;
  options.machine.failAllocation = failAllocation;
  return RunDaltrove(options);
}

Frame FrameOf(const RunResult& run) {
  return Frame{run.cells.data(),  run.columns,       run.rows,
               run.mode,          run.cursorVisible, run.cursorColumn - 1,
               run.cursorRow - 1, run.cursorStart,   run.cursorEnd};
}

// What the window shows now against the headless screen at scale and place.
void ExpectShows(WindowHost& host, const RunResult& headless, int scale, int x, int y,
                 const std::string& name) {
  Picture seen = WindowPicture(host.Window());
  Picture expected = Framed(FrameOf(headless), host.Phase(), seen.width, seen.height, scale, x, y);
  if (DifferingPixels(seen, expected) != 0) FailWithPictures(seen, expected, name);
}

// Closes the title box, opens Length's fourth pair (inches and centimetres), Imperial to
// Metric, and converts 12.
const Script Conversion = Script{}
                              .At(PastTitleGuardMs)
                              .Key(' ')
                              .Key(Enter)
                              .Keys({Down, Down, Down, Enter})
                              .Key(Enter)
                              .Type("12")
                              .Key(Enter);

TEST(WindowSession, AConversionHelpEndedByShiftAloneAndALargerWindow) {
  RunResult converted = Headless(Conversion);
  ASSERT_EQ(converted.Text(15, 17, 19), "30.48 Centimetre(s)");
  RunResult help = Headless(Script(Conversion).Key(F1));
  RunResult back =
      Headless(Script(Conversion).Key(F1).After(1000).Press(LeftShift).Release(LeftShift));
  ASSERT_NE(help.cells, converted.cells);
  ASSERT_EQ(back.cells, converted.cells) << "Shift alone ends help headless too";

  std::unique_ptr<WindowHost> host = OpenDummyWindow();
  ASSERT_TRUE(host);
  int looks = 0;
  std::vector<Step> steps = ToTwelveInches();
  steps.insert(
      steps.end(),
      {
          {0, "30.48 Centimetre(s)", "",
           [&](const Frame&) {
             ++looks;
             ExpectShows(*host, converted, 1, 0, 0, "conversion");
           },
           Press(SDL_SCANCODE_F1)},
          {0,
           "Navigate the menus.",
           "",
           [&](const Frame&) {
             ++looks;
             ExpectShows(*host, help, 1, 0, 0, "help");
           },
           {KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT), KeyEvent(SDL_KEYUP, SDL_SCANCODE_LSHIFT)}},
          {0,
           "30.48 Centimetre(s)",
           "Navigate the menus.",
           [&](const Frame&) {
             ++looks;
             ExpectShows(*host, back, 1, 0, 0, "after-help");
             SDL_SetWindowSize(host->Window(), 1500, 900);
           },
           {}},
          // The larger window: twice the picture, black bars of 30 and 50 pixels.
          {0, "", "",
           [&](const Frame&) {
             ++looks;
             ExpectShows(*host, back, 2, 30, 50, "larger-window");
           },
           Join({Press(SDL_SCANCODE_ESCAPE), Press(SDL_SCANCODE_ESCAPE),
                 Press(SDL_SCANCODE_ESCAPE)})},
      });
  UserAtWindow user(*host, steps);
  MachineConfig config;
  ResetProgramState();
  int status = RunMachine(user, config, DaltroveMain);
  EXPECT_FALSE(user.TimedOut()) << "stuck after " << user.StepsDone() << " steps on:\n"
                                << user.ScreenText();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(looks, 4);
  EXPECT_EQ(host->Window(), nullptr) << "the window is closed at the end";
}

Uint32 PushEvent(Uint32, void* event) {
  SDL_PushEvent(static_cast<SDL_Event*>(event));
  return 0;
}

TEST(WindowSession, AFatalErrorsBoxStaysUntilAKeyOrTheCloseButton) {
  RunResult failed = Headless(Script{}, 1);
  ASSERT_EQ(failed.reason, StopReason::Exited);
  ASSERT_NE(failed.status, 0);
  SDL_Event key = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, 'a');
  SDL_Event close{};
  close.type = SDL_QUIT;
  const struct {
    const char* what;
    SDL_Event* event;
  } cases[] = {{"a key", &key}, {"the close button", &close}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<WindowHost> host = OpenDummyWindow();
    ASSERT_TRUE(host);
    UserAtWindow user(*host, {});
    constexpr Uint32 HeldMs = 400;
    uint64_t endStartUs = 0;
    user.atEnd = [&](const Frame& frame, const Ending& ending) {
      EXPECT_TRUE(ending.keepScreen);
      host->Present(frame);
      ExpectShows(*host, failed, 1, 0, 0, "error-box");
      endStartUs = host->NowUs();
      SDL_AddTimer(HeldMs, PushEvent, c.event);
    };
    MachineConfig config;
    config.failAllocation = 1;
    ResetProgramState();
    int status = RunMachine(user, config, DaltroveMain);
    uint64_t heldUs = host->NowUs() - endStartUs;
    EXPECT_EQ(status, failed.status);
    EXPECT_GE(heldUs, (HeldMs - 50) * 1000u) << "the box went before the key";
    EXPECT_LT(heldUs, 5'000'000u);
    EXPECT_EQ(host->StoppedBySignal(), 0);
    EXPECT_FALSE(host->Closed());
    EXPECT_EQ(host->Window(), nullptr);
  }
}

}  // namespace
}  // namespace daltrove
