// The session helper: a run, its repeat, and its ordinary end by Esc.

#include "tests/support/Session.h"

#include <gtest/gtest.h>

#include "app/CategoryBar.h"

namespace daltrove {

namespace {

// Enough Esc keys to leave the deepest screen: help over the dialog's field over a
// pull-down over the bar.
constexpr int ExitEscapes = 5;
constexpr uint64_t ExitPauseMs = 1000;

}  // namespace

Script AtDirectionMenu(std::string_view category, int row) {
  size_t item = 0;
  while (item < CategoryBarItems.size() && category != CategoryBarItems[item].label) ++item;
  EXPECT_LT(item, CategoryBarItems.size()) << "no category " << category;
  Script keys = OnTheBar();
  for (size_t i = 0; i < item; ++i) keys.Key(stroke::Right);
  keys.Key(stroke::Enter);
  for (int i = 1; i < row; ++i) keys.Key(stroke::Down);
  keys.Key(stroke::Enter);
  return keys;
}

Script InDialog(std::string_view category, int row, ConversionDirection direction) {
  Script keys = AtDirectionMenu(category, row);
  if (direction == MetricToImperial) keys.Key(stroke::Down);
  keys.Key(stroke::Enter);
  return keys;
}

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

  // The Esc keys come after a pause, so that no growing box swallows them.
  RunOptions leave = options;
  leave.keys.After(ExitPauseMs);
  for (int i = 0; i < ExitEscapes; ++i) leave.keys.Key(stroke::Esc);
  ToolkitResult end = RunDaltrove(leave);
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
