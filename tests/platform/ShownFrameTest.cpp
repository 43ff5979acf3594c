// The frame a host keeps: a new one differs only when a cell or the cursor does, blinking
// keeps a timer only while something blinks (the cursor only where the host draws it),
// and the copy kept is the frame as it was presented.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ShownFrame.h"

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

TEST(ShownFrame, ANewFrameDiffersOnlyWhenACellOrTheCursorDoes) {
  ShownFrame shown(CgaFrames, true);
  TestScreen s;
  EXPECT_FALSE(shown.Has());
  EXPECT_TRUE(shown.Differs(s.frame));
  EXPECT_TRUE(shown.Take(s.frame));
  EXPECT_TRUE(shown.Has());
  EXPECT_FALSE(shown.Take(s.frame));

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
    EXPECT_TRUE(shown.Differs(s.frame));
    EXPECT_TRUE(shown.Take(s.frame));
    EXPECT_FALSE(shown.Differs(s.frame));
  }
}

TEST(ShownFrame, NothingBlinksSoNoTimer) {
  ShownFrame shown(CgaFrames, true);
  TestScreen s;
  EXPECT_EQ(shown.NextChangeUs(0), UINT64_MAX);  // no frame yet
  shown.Take(s.frame);
  EXPECT_FALSE(shown.Blinks());
  for (uint64_t us : {uint64_t{0}, uint64_t{140'000}, uint64_t{270'000}, uint64_t{5'000'000}}) {
    SCOPED_TRACE(us);
    EXPECT_EQ(shown.NextChangeUs(us), UINT64_MAX);
    EXPECT_EQ(shown.PhaseAt(us), (BlinkPhase{true, true}));
  }
  // A cursor whose start line is below its end draws nothing, so it does not blink.
  s.frame.cursorVisible = true;
  s.frame.cursorStart = 7;
  s.frame.cursorEnd = 6;
  shown.Take(s.frame);
  EXPECT_EQ(shown.NextChangeUs(0), UINT64_MAX);
}

TEST(ShownFrame, TheCursorAndBlinkingTextKeepATimerAtTheirPhaseChanges) {
  ShownFrame shown(CgaFrames, true);
  TestScreen s;
  s.frame.cursorVisible = true;
  shown.Take(s.frame);
  EXPECT_TRUE(shown.Blinks());
  // The CGA's cursor changes after 8 frames of 16 666 667 ns.
  EXPECT_EQ(shown.NextChangeUs(0), 133'334u);
  EXPECT_TRUE(shown.PhaseAt(133'333).cursor);
  EXPECT_FALSE(shown.PhaseAt(133'334).cursor);
  EXPECT_TRUE(shown.PhaseAt(133'334).text);  // no cell blinks: text counts as shown

  s.frame.cursorVisible = false;
  s.cells[1] = 0x87;  // the blink bit
  shown.Take(s.frame);
  EXPECT_EQ(shown.NextChangeUs(0), 266'667u);
  EXPECT_TRUE(shown.PhaseAt(133'334).text);
  EXPECT_FALSE(shown.PhaseAt(266'667).text);
}

TEST(ShownFrame, AHostWhoseTerminalDrawsTheCursorBlinksTextOnly) {
  ShownFrame shown(CgaFrames, false);
  TestScreen s;
  s.frame.cursorVisible = true;
  shown.Take(s.frame);
  EXPECT_FALSE(shown.Blinks());
  EXPECT_EQ(shown.NextChangeUs(0), UINT64_MAX);
  EXPECT_TRUE(shown.PhaseAt(133'334).cursor);
}

TEST(ShownFrame, TheVgaTextModeBlinksAtSeventyFramesASecond) {
  ShownFrame shown(VgaTextFrames, true);
  TestScreen s;
  s.frame.cursorVisible = true;
  s.cells[1] = 0x87;
  shown.Take(s.frame);
  // 8 frames of 14 268 060 ns end at 114 144.48 us, 16 at 228 288.96 us.
  EXPECT_EQ(shown.NextChangeUs(0), 114'145u);
  EXPECT_EQ(shown.NextChangeUs(114'145), 228'289u);
  EXPECT_EQ(shown.PhaseAt(114'145), (BlinkPhase{true, false}));
  EXPECT_EQ(shown.PhaseAt(228'289), (BlinkPhase{false, true}));
}

TEST(ShownFrame, TheCopyKeptIsTheFrameAsPresented) {
  ShownFrame shown(CgaFrames, true);
  TestScreen s;
  s.cells[0] = 'A';
  shown.Take(s.frame);
  s.cells[0] = 'B';  // the program writes on after its wait
  EXPECT_EQ(shown.Kept().cells[0], 'A');
  EXPECT_NE(shown.Kept().cells, s.cells.data());
  EXPECT_TRUE(shown.Differs(s.frame));
}

}  // namespace
}  // namespace daltrove
