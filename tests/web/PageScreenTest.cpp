// The page's screen: a picture is due only when the frame changed, blinking keeps a timer
// only while something blinks, and the picture is that of the frame as it was presented.

#include <gtest/gtest.h>

#include <vector>

#include "platform/Display.h"
#include "platform/Font.h"
#include "platform/web/PageScreen.h"

namespace daltrove {
namespace {

struct TestScreen {
  std::vector<uint8_t> cells = std::vector<uint8_t>(2 * 80 * 25);
  Frame frame{};
  TestScreen() {
    BlankCells(cells.data(), 80 * 25);
    frame = Frame{cells.data(), 80, 25, 3, false, 0, 0, 6, 7};
  }
};

TEST(PageScreen, APictureIsDueOnlyWhenTheFrameChanged) {
  PageScreen screen;
  TestScreen s;
  EXPECT_FALSE(screen.HasFrame());
  EXPECT_TRUE(screen.Present(s.frame));
  EXPECT_TRUE(screen.HasFrame());
  EXPECT_FALSE(screen.Present(s.frame));

  struct Change {
    const char* name;
    void (*apply)(TestScreen&);
  };
  const Change changes[] = {
      {"a character", [](TestScreen& t) { t.cells[2 * 1999] = 'x'; }},
      {"an attribute", [](TestScreen& t) { t.cells[1] = 0x1F; }},
      {"the cursor shows", [](TestScreen& t) { t.frame.cursorVisible = true; }},
      {"the cursor moves", [](TestScreen& t) { t.frame.cursorColumn = 5; }},
      {"the cursor's row", [](TestScreen& t) { t.frame.cursorRow = 3; }},
      {"the cursor's shape", [](TestScreen& t) { t.frame.cursorStart = 0; }},
      {"the cursor's end", [](TestScreen& t) { t.frame.cursorEnd = 3; }},
      {"the mode", [](TestScreen& t) { t.frame.mode = 2; }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    change.apply(s);
    EXPECT_TRUE(screen.Present(s.frame));
    EXPECT_FALSE(screen.Present(s.frame));
  }
}

TEST(PageScreen, NothingBlinksSoNoTimer) {
  PageScreen screen;
  TestScreen s;
  EXPECT_EQ(screen.NextChangeUs(0), UINT64_MAX);  // no frame yet
  screen.Present(s.frame);
  screen.Draw(screen.PhaseAt(0));
  for (uint64_t us : {uint64_t{0}, uint64_t{140'000}, uint64_t{270'000}, uint64_t{5'000'000}}) {
    SCOPED_TRACE(us);
    EXPECT_EQ(screen.NextChangeUs(us), UINT64_MAX);
    EXPECT_FALSE(screen.PhaseChanged(us));
  }
  // A cursor whose start line is below its end draws nothing, so it does not blink.
  s.frame.cursorVisible = true;
  s.frame.cursorStart = 7;
  s.frame.cursorEnd = 6;
  screen.Present(s.frame);
  EXPECT_EQ(screen.NextChangeUs(0), UINT64_MAX);
}

TEST(PageScreen, TheCursorAndBlinkingTextKeepATimerAtTheirPhaseChanges) {
  PageScreen screen;
  TestScreen s;
  s.frame.cursorVisible = true;
  screen.Present(s.frame);
  screen.Draw(screen.PhaseAt(0));
  EXPECT_EQ(screen.NextChangeUs(0), NextCursorChangeUs(0));
  uint64_t flip = NextCursorChangeUs(0);
  EXPECT_FALSE(screen.PhaseChanged(flip - 1));
  EXPECT_TRUE(screen.PhaseChanged(flip));
  EXPECT_FALSE(screen.PhaseAt(flip).cursor);
  EXPECT_TRUE(screen.PhaseAt(flip).text);  // no cell blinks: text counts as shown

  s.frame.cursorVisible = false;
  s.cells[1] = 0x87;  // the blink bit
  screen.Present(s.frame);
  screen.Draw(screen.PhaseAt(0));
  EXPECT_EQ(screen.NextChangeUs(0), NextBlinkChangeUs(0));
  EXPECT_FALSE(screen.PhaseChanged(NextCursorChangeUs(0)));
  EXPECT_TRUE(screen.PhaseChanged(NextBlinkChangeUs(0)));
}

TEST(PageScreen, ThePictureIsOfTheFrameAsPresented) {
  PageScreen screen;
  TestScreen s;
  s.cells[0] = 'A';
  s.cells[1] = 0x1E;
  s.frame.cursorVisible = true;
  Frame presented = s.frame;
  std::vector<uint8_t> copy = s.cells;
  screen.Present(s.frame);
  s.cells[0] = 'B';  // the program writes on after its wait

  presented.cells = copy.data();
  for (BlinkPhase phase : {BlinkPhase{true, true}, BlinkPhase{false, false}}) {
    SCOPED_TRACE(phase.cursor);
    Picture expected;
    Rasterise(presented, VgaFont(), phase, expected);
    std::vector<uint8_t> rgba(expected.pixels.size() * 4);
    ToRgba(expected, rgba.data());
    EXPECT_EQ(screen.Draw(phase), rgba);
    EXPECT_EQ(screen.Width(), 720);
    EXPECT_EQ(screen.Height(), 400);
    EXPECT_EQ(screen.Drawn().cursor, phase.cursor);
  }
  EXPECT_EQ(screen.Draws(), 2u);
}

}  // namespace
}  // namespace daltrove
