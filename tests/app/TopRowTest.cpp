// Row 1 shows nothing but blanks and the backdrop's shade on every screen the program
// draws, the About screen as its box grows and the fatal-error screen included: a
// terminal of 24 rows shows rows 2 to 25 and leaves row 1 out for as long as that holds.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Session.h"

namespace daltrove {
namespace {

using namespace stroke;

// Watches every frame the program presents: row 1 of each must hold only blanks and shade.
struct TopRowWatch {
  int frames = 0;     // frames looked at
  int allBlank = 0;   // of them, frames whose row 1 is blanks only (the About screen, the
                      // error screen)
  std::string first;  // the first row 1 with anything else, as text

  void Look(const Frame& frame) {
    ++frames;
    std::string text;
    bool blank = true;
    bool backdrop = true;
    for (int column = 0; column < frame.columns; ++column) {
      uint8_t ch = frame.cells[2 * column];
      bool space = ch == 0 || ch == ' ' || ch == 255;
      blank = blank && space;
      backdrop = backdrop && (space || ch == 176);
      text += static_cast<char>(ch);
    }
    if (blank) ++allBlank;
    if (!backdrop && first.empty()) first = text;
  }
};

ToolkitResult Watched(const RunOptions& options, TopRowWatch& watch) {
  ResetAppState();
  return RunToolkit(options, [&] {
    RunningHost().ObservePresents([&](const Frame& frame) { watch.Look(frame); });
    DaltroveMain();
  });
}

TEST(TopRow, HoldsOnlyBlanksAndShadeOnEveryScreen) {
  // The title box left to time out, every pull-down in turn, help and About, then the
  // dialog of inches and millimetres: a result too long, F10's warning, help from the
  // entry field, and the way out.
  Script keys = Script{}.At(13'000).Key(Enter);
  for (int i = 0; i < 11; ++i) keys.Key(Right);
  keys.Key(Esc).Key(F1).After(1000).Key(F1).After(2000).Key(' ');
  keys.Key(Enter).Keys({Down, Down, Enter, Enter}).Type("4860537360").Key(Enter).Key(F10);
  keys.After(3000).Key(F1).After(500).Key(Esc).Keys({Esc, Esc, Esc});
  TopRowWatch watch;
  ToolkitResult run = Watched(WithKeys(keys), watch);
  EXPECT_EQ(run.reason, StopReason::Exited) << run.Dump();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(watch.first, "") << "a frame's row 1";
  EXPECT_GT(watch.frames, 100);
  EXPECT_GT(watch.allBlank, 0) << "the About screen was never seen whole";
}

TEST(TopRow, HoldsOnTheFatalErrorScreen) {
  // The Length pull-down's menu finds no memory: the error box on a cleared screen.
  RunOptions options = WithKeys(OnTheBar().Key(Enter));
  options.machine.failAllocation = 19;
  TopRowWatch watch;
  ToolkitResult run = Watched(options, watch);
  EXPECT_EQ(run.status, 231) << run.Dump();
  EXPECT_EQ(run.Text(10, 21, 9), "Internal ");
  EXPECT_EQ(watch.first, "");
  EXPECT_EQ(run.Text(1, 1, 80), std::string(80, ' '));
}

}  // namespace
}  // namespace daltrove
