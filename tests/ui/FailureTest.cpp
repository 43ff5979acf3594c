// Running out of memory in the toolkit: saved areas, windows, menus and the entry field.
// The program ends at the failed allocation with the code of its subsystem and the
// fatal-error box, never coming back to its caller, and leaves nothing half pushed.

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "tests/support/ToolkitRun.h"
#include "ui/FatalError.h"
#include "ui/Field.h"
#include "ui/Keyboard.h"
#include "ui/Menu.h"
#include "ui/Screen.h"
#include "ui/Windows.h"

namespace daltrove {
namespace {

// Each program counts in reached the steps it finished; sound is on, so that a box that
// opened before the failure would be heard.
void MenuProgram(int& reached) {
  MenuBegin(Bar, 0, 80, 1, 25, 0x70, 0x74, 0x1F, 0x1E, 0x30, nullptr);
  reached = 1;
  MenuAddItem("Length", "Metres and feet", 1, 2, 2, 0, 0);
  reached = 2;
  MenuAddItem("Mass", "Kilograms and pounds", 1, 11, 2, 0, 0);
  reached = 3;
  MenuShow();
  MenuEnd();
}

void FieldProgram(int& reached) {
  ScreenField* field = ScreenField::Init("", 44, 11, 12, MakeCharSet("0123456789"), false, 0x4F);
  reached = 1;
  field->Done();
}

void SaveBlockProgram(int& reached) {
  SaveBlock(10, 5, 20, 8);
  reached = 1;
  RestoreBlock(10, 5);
}

void ScreenBeginProgram(int& reached) {
  ScreenBegin();
  reached = 1;
  ScreenEnd();
}

void OpenWindowProgram(int& reached) {
  OpenWindow(false, 10, 5, 40, 15, 0x1F, SpaceFrame, 0x1E);
  reached = 1;
  CloseWindow();
}

constexpr const char* WindowFault = "Window system - stack memory allocation error";
constexpr const char* MenuFault = "Menu system - stack memory allocation error";
constexpr const char* FieldFault = "Screen field system - stack memory allocation error";

struct FailureCase {
  const char* what;
  void (*program)(int& reached);
  uint32_t failAllocation;  // the allocation that fails
  int stepsDone;            // steps of the program that finished before it
  bool stacksEmpty;         // nothing of the failed operation was left on a stack
  int status;
  const char* message;  // row 23 from column 10
};

TEST(AllocationFailure, EndsWithTheSubsystemsCodeAndTheErrorBox) {
  const FailureCase cases[] = {
      {"MenuBegin", MenuProgram, 1, 0, true, 231, MenuFault},
      {"first MenuAddItem", MenuProgram, 2, 1, false, 231, MenuFault},  // the menu stays
      {"second MenuAddItem", MenuProgram, 3, 2, false, 231, MenuFault},
      {"ScreenField::Init", FieldProgram, 1, 0, true, 236, FieldFault},
      {"SaveBlock's record", SaveBlockProgram, 1, 0, true, 230, WindowFault},
      {"SaveBlock's cells", SaveBlockProgram, 2, 0, true, 230, WindowFault},
      {"ScreenBegin's cells", ScreenBeginProgram, 1, 0, true, 230, WindowFault},
      {"ScreenBegin's record", ScreenBeginProgram, 2, 0, true, 230, WindowFault},
      {"OpenWindow's window", OpenWindowProgram, 1, 0, true, 230, WindowFault},
      {"OpenWindow's saved block", OpenWindowProgram, 2, 0, true, 230, WindowFault},
      {"OpenWindow's saved cells", OpenWindowProgram, 3, 0, true, 230, WindowFault},
  };
  const std::regex place(
      R"(Internal process exception at address \[ [0-9A-F]{4} : [0-9A-F]{4} \])");
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    RunOptions options;
    options.machine.failAllocation = c.failAllocation;
    options.machine.screen = PatternScreen();
    int reached = 0;
    ToolkitResult run = RunToolkit(options, [&] {
      InstallAllocationPolicy();
      InstallFatalErrorHandler();
      SoundOn = true;
      c.program(reached);
    });
    EXPECT_EQ(run.reason, StopReason::Exited);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.faultCode, c.status);
    EXPECT_EQ(reached, c.stepsDone);
    EXPECT_EQ(run.StacksEmpty(), c.stacksEmpty);
    EXPECT_TRUE(run.tones.empty()) << "no box opened";
    EXPECT_EQ(run.mode, 2);
    std::string message = c.message;
    EXPECT_EQ(run.Text(10, 23, static_cast<int>(message.size()) + 1), message + " ");
    std::string first = run.Text(10, 21, 53);
    EXPECT_TRUE(std::regex_match(first, place)) << first;
    EXPECT_EQ(run.Char(4, 19), 220) << "the box's corner";
  }
}

// The same programs end normally when every allocation succeeds.
TEST(AllocationFailure, WithoutAFailureNothingIsShown) {
  for (void (*program)(int&) :
       {MenuProgram, FieldProgram, SaveBlockProgram, ScreenBeginProgram, OpenWindowProgram}) {
    int reached = 0;
    ToolkitResult run = RunToolkit({}, [&] {
      InstallAllocationPolicy();
      InstallFatalErrorHandler();
      program(reached);
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_GT(reached, 0);
    EXPECT_EQ(run.Row(23), std::string(80, ' '));
    EXPECT_TRUE(run.StacksEmpty());
    EXPECT_EQ(run.heapBytes, 0u);
  }
}

}  // namespace
}  // namespace daltrove
