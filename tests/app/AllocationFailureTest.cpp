// Running out of memory in the whole program: whichever box, menu or field the heap fails
// in on the way from the start to the dialog's entry field, the program ends there with
// its subsystem's code, the error box naming the toolkit's file that failed, and that
// code as its exit status.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Exit.h"
#include "tests/support/Session.h"

namespace daltrove {
namespace {

// The toolkit's file that made the failed allocation, as the place's first half shows it.
std::string PlaceIn(const char* file) {
  char text[5];
  std::snprintf(text, sizeof text, "%04X", PlaceOf(file, 0) >> 16);
  return text;
}

constexpr const char* WindowFault = "Window system - stack memory allocation error";
constexpr const char* MenuFault = "Menu system - stack memory allocation error";
constexpr const char* FieldFault = "Screen field system - stack memory allocation error";

// The way to the field: Space on the title box, Enter on Length, three times Down,
// Enter on "Inch <-> cm", Enter on "Imperial to Metric".
constexpr int Space = 1, Length = 2, Pair = 6, Direction = 7;  // keys typed by then

struct FailureCase {
  const char* where;
  uint32_t failAllocation;  // counted from the start of the run
  int keysTyped;            // the run ends while the last of these is handled
  int status;
  const char* message;
  const char* file;  // the toolkit's file that asked the heap
};

TEST(AllocationFailure, EndsWhereTheHeapFailedWithItsCodeAndTheErrorBox) {
  const FailureCase cases[] = {
      {"the user's screen saved", 1, 0, 230, WindowFault, "Screen.cpp"},
      {"the title box's window", 3, 0, 230, WindowFault, "Windows.cpp"},
      {"the cells under the title box", 5, 0, 230, WindowFault, "Screen.cpp"},
      {"the category bar's menu", 6, Space, 231, MenuFault, "Menu.cpp"},
      {"the bar's last item", 18, Space, 231, MenuFault, "Menu.cpp"},
      {"the Length pull-down's menu", 19, Length, 231, MenuFault, "Menu.cpp"},
      {"the Length pull-down's box", 30, Length, 230, WindowFault, "Windows.cpp"},
      {"the dialog's box", 33, Pair, 230, WindowFault, "Windows.cpp"},
      {"the cells under the dialog", 35, Pair, 230, WindowFault, "Screen.cpp"},
      {"the direction menu", 36, Pair, 231, MenuFault, "Menu.cpp"},
      {"the direction menu's box", 39, Pair, 230, WindowFault, "Windows.cpp"},
      {"the entry field", 42, Direction, 236, FieldFault, "Field.cpp"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.where);
    Script keys = InDialog("Length", 4, ImperialToMetric);
    RunOptions options = WithKeys(keys);
    options.machine.failAllocation = c.failAllocation;
    options.machine.screen = UserStartScreen();
    RunResult run = RunDaltrove(options);
    EXPECT_EQ(run.reason, StopReason::Exited) << run.Dump();
    EXPECT_EQ(run.status, c.status);
    const std::vector<ScriptEvent>& typed = keys.Events();
    ASSERT_EQ(typed.size(), size_t{Direction});
    uint64_t lastUs = c.keysTyped == 0 ? 0 : typed[c.keysTyped - 1].atUs;
    EXPECT_GE(run.endUs, lastUs);
    if (c.keysTyped < Direction) {
      EXPECT_LT(run.endUs, typed[c.keysTyped].atUs) << "the next key came first";
    }
    // The error box on a cleared screen in mode 2, where the user's screen was.
    EXPECT_EQ(run.mode, 2);
    EXPECT_EQ(run.Text(4, 19, 3), "\334\334\334");
    EXPECT_EQ(run.Text(1, 1, 80), std::string(80, ' '));
    EXPECT_EQ(run.Text(10, 21, 40), "Internal process exception at address [ ");
    EXPECT_EQ(run.Text(50, 21, 4), PlaceIn(c.file));
    std::string message = c.message;
    EXPECT_EQ(run.Text(10, 23, static_cast<int>(message.size()) + 1), message + " ");
  }
}

}  // namespace
}  // namespace daltrove
