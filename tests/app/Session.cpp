// The session helper: a run, its repeat, and its ordinary end by Esc.

#include "tests/app/Session.h"

#include <gtest/gtest.h>

namespace daltrove {

namespace {

// Enough Esc keys to leave the deepest screen: help over the dialog's field over a
// pull-down over the bar.
constexpr int ExitEscapes = 5;

}  // namespace

RunResult Session(RunOptions options) {
  if (options.machine.screen.empty()) options.machine.screen = UserStartScreen();
  RunResult run = RunDaltrove(options);
  EXPECT_EQ(run.reason, StopReason::ScriptOver) << run.Dump();

  RunResult again = RunDaltrove(options);
  EXPECT_EQ(again.cells, run.cells) << "a second run differs:\n" << again.Dump();
  EXPECT_EQ(again.cursorVisible, run.cursorVisible);
  EXPECT_EQ(again.cursorColumn, run.cursorColumn);
  EXPECT_EQ(again.cursorRow, run.cursorRow);
  EXPECT_EQ(again.Frequencies(), run.Frequencies());
  EXPECT_EQ(again.endUs, run.endUs);

  RunOptions leave = options;
  for (int i = 0; i < ExitEscapes; ++i) leave.keys.Key(keys::Esc);
  RunResult end = RunDaltrove(leave);
  const MachineConfig& machine = options.machine;
  EXPECT_EQ(end.reason, StopReason::Exited) << end.Dump();
  EXPECT_EQ(end.status, 0);
  EXPECT_TRUE(end.StacksEmpty());
  EXPECT_EQ(end.heapBytes, 0u);
  EXPECT_EQ(end.mode, machine.mode);
  size_t userCells = std::min(machine.screen.size(), end.cells.size());
  EXPECT_TRUE(std::equal(end.cells.begin(), end.cells.begin() + userCells, machine.screen.begin()))
      << "the user's screen is not given back:\n"
      << end.Dump();
  EXPECT_EQ(end.cursorColumn, machine.cursorColumn + 1);
  EXPECT_EQ(end.cursorRow, machine.cursorRow + 1);
  EXPECT_EQ(end.cursorStart, machine.cursorStart);
  EXPECT_EQ(end.cursorEnd, machine.cursorEnd);
  return run;
}

}  // namespace daltrove
