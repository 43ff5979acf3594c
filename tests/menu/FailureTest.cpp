// Running out of memory in the menu engine and the entry field: the program ends at the
// failed allocation with the code of its subsystem and the fatal-error box.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/Harness.h"
#include "ui/FatalError.h"
#include "ui/Field.h"
#include "ui/Menu.h"

namespace daltrove {
namespace {

int reached;  // how many steps of the program finished before it ended

void MenuProgram() {
  InstallAllocationPolicy();
  InstallFatalErrorHandler();
  reached = 0;
  MenuBegin(Bar, 0, 80, 1, 25, 0x70, 0x74, 0x1F, 0x1E, 0x30, nullptr);
  reached = 1;
  MenuAddItem("Length", "Metres and feet", 1, 2, 2, 0, 0);
  reached = 2;
  MenuAddItem("Mass", "Kilograms and pounds", 1, 11, 2, 0, 0);
  reached = 3;
  MenuShow();
  MenuEnd();
}

void FieldProgram() {
  InstallAllocationPolicy();
  InstallFatalErrorHandler();
  reached = 0;
  ScreenField* field = ScreenField::Init("", 44, 11, 12, MakeCharSet("0123456789"), false, 0x4F);
  reached = 1;
  field->Done();
}

struct FailureCase {
  const char* what;
  void (*program)();
  uint32_t failAllocation;  // the allocation that fails
  int stepsDone;            // steps of the program that finished before it
  int status;
  const char* message;  // row 23 from column 10
};

TEST(AllocationFailure, EndsWithTheSubsystemsCodeAndTheErrorBox) {
  const FailureCase cases[] = {
      {"MenuBegin", MenuProgram, 1, 0, 231, "Menu system - stack memory allocation error"},
      {"first MenuAddItem", MenuProgram, 2, 1, 231, "Menu system - stack memory allocation error"},
      {"second MenuAddItem", MenuProgram, 3, 2, 231, "Menu system - stack memory allocation error"},
      {"ScreenField::Init", FieldProgram, 1, 0, 236,
       "Screen field system - stack memory allocation error"},
  };
  const std::regex place(
      R"(Internal process exception at address \[ [0-9A-F]{4} : [0-9A-F]{4} \])");
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    RunOptions options;
    options.machine.failAllocation = c.failAllocation;
    RunResult run = RunHeadless(options, c.program);
    EXPECT_EQ(run.reason, StopReason::Exited);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.faultCode, c.status);
    EXPECT_EQ(reached, c.stepsDone);
    std::string message = c.message;
    EXPECT_EQ(run.Text(10, 23, static_cast<int>(message.size()) + 1), message + " ");
    std::string first = run.Text(10, 21, 53);
    EXPECT_TRUE(std::regex_match(first, place)) << first;
  }
}

// The same programs end normally when every allocation succeeds.
TEST(AllocationFailure, WithoutAFailureNothingIsShown) {
  for (void (*program)() : {MenuProgram, FieldProgram}) {
    RunResult run = RunHeadless({}, program);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.Row(23), std::string(80, ' '));
    EXPECT_EQ(run.heapBytes, 0u);
  }
}

}  // namespace
}  // namespace daltrove
