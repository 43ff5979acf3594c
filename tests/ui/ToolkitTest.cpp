// The toolkit's globals put back between runs: a run that leaves every stack full, a menu
// key pending and sound on does not reach into the next run in the same process.

#include <gtest/gtest.h>

#include "tests/support/ToolkitRun.h"
#include "ui/Keyboard.h"
#include "ui/Menu.h"
#include "ui/Screen.h"
#include "ui/Windows.h"

namespace daltrove {
namespace {

// The toolkit's globals as a program finds them at its start.
struct Globals {
  bool runStack;       // something on the run stack
  bool blockStack;     // on the block stack
  bool windowStack;    // on the window stack
  bool menu;           // a current menu
  KeyCode pendingKey;  // a key handed from a pull-down to the bar
  bool userScreen;     // the user's screen recorded as saved
  bool soundOn;
};

Globals Now() {
  return {RunStack != nullptr,
          BlockStack != nullptr,
          WindowStack != nullptr,
          CurrentMenu != nullptr,
          PendingMenuKey,
          UserScreen.saved,
          SoundOn};
}

TEST(ResetToolkitState, ARunStartsAsIfNoneRanBefore) {
  Globals left{};
  RunToolkit({}, [&] {
    SoundOn = true;
    ScreenBegin();
    SaveBlock(1, 1, 2, 2);
    OpenWindow(false, 10, 5, 20, 8, 0x1F, SpaceFrame, 0x1E);
    MenuBegin(Bar, 0, 80, 1, 25, 0x70, 0x74, 0x1F, 0x1E, 0x30, nullptr);
    PendingMenuKey = key::Right;
    left = Now();
  });
  ASSERT_TRUE(left.runStack && left.blockStack && left.windowStack && left.menu &&
              left.pendingKey != 0 && left.userScreen && left.soundOn)
      << "the first run leaves every global set";

  Globals found{true, true, true, true, 1, true, true};
  ToolkitResult next = RunToolkit({}, [&] {
    found = Now();
    SoundClick();
  });
  EXPECT_FALSE(found.runStack);
  EXPECT_FALSE(found.blockStack);
  EXPECT_FALSE(found.windowStack);
  EXPECT_FALSE(found.menu);
  EXPECT_EQ(found.pendingKey, 0);
  EXPECT_FALSE(found.userScreen);
  EXPECT_FALSE(found.soundOn);
  EXPECT_TRUE(next.tones.empty()) << "the click is silent with sound off";
  EXPECT_TRUE(next.StacksEmpty());
}

}  // namespace
}  // namespace daltrove
