// The page's screen: it blinks at the VGA's rate, and the picture is that of the frame as
// it was presented.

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

// The page draws the VGA's 720x400 text mode, so it blinks at that mode's 70 frames a
// second: the cursor changes after 8 frames of 14 268 060 ns, at 114 144.48 us.
TEST(PageScreen, BlinksAtTheVgaTextModesRate) {
  PageScreen screen;
  TestScreen s;
  s.frame.cursorVisible = true;
  EXPECT_TRUE(screen.Present(s.frame));
  EXPECT_FALSE(screen.Present(s.frame));
  screen.Draw(screen.PhaseAt(0));
  EXPECT_EQ(screen.NextChangeUs(0), 114'145u);
  EXPECT_FALSE(screen.PhaseChanged(114'144));
  EXPECT_TRUE(screen.PhaseChanged(114'145));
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
    screen.Draw(phase);
    EXPECT_EQ(std::vector<uint8_t>(screen.Rgba(), screen.Rgba() + rgba.size()), rgba);
    EXPECT_EQ(screen.Width(), 720);
    EXPECT_EQ(screen.Height(), 400);
    EXPECT_EQ(screen.Drawn().cursor, phase.cursor);
  }
  EXPECT_EQ(screen.Draws(), 2u);
}

}  // namespace
}  // namespace daltrove
