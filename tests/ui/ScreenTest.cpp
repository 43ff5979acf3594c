// Screen output: texts with highlighted words, runs across row ends, attributes only, the
// two stacks of saved runs and blocks, the cursor, and the user's screen saved and given back.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/Bios.h"
#include "platform/Console.h"
#include "platform/Heap.h"
#include "tests/support/ToolkitRun.h"
#include "ui/Screen.h"

namespace daltrove {
namespace {

// Copies count cells of a screen image from one 0-based cell index to another, as a
// run saved at one place and put back at another.
void CopyCells(std::vector<uint8_t>& screen, size_t from, size_t to, size_t count) {
  // A cell is two bytes, the character at the even offset and its attribute after it. The copy
  // runs upward within the one vector, so the ranges must not overlap with to above from; the
  // tests here keep them apart.
  for (size_t i = 0; i < count; ++i) {
    screen[2 * (to + i)] = screen[2 * (from + i)];
    screen[2 * (to + i) + 1] = screen[2 * (from + i) + 1];
  }
}

// The check walks cells and attrs with one index, so attrs needs one letter for each character of
// cells. Markers appear in neither.
struct HighlightCase {
  const char* text;
  const char* cells;  // the characters written
  const char* attrs;  // n: attr, h: highlightAttr, .: untouched
};

TEST(WriteHighlighted, MarkersSwitchAttributesAndTakeNoCell) {
  // In the first case the opening marker turns the highlight on for the four cells of " F1 ", and
  // the second turns it off for the six of " Help ". Markers side by side or at the end of the
  // text toggle without writing, and one left open, as in "~x", highlights to the end.
  const HighlightCase cases[] = {
      {"~ F1 ~ Help ", " F1  Help ", "hhhhnnnnnn"},
      {"", "", ""},
      {"~~~", "", ""},
      {"a~~b", "ab", "nn"},
      {"ab~", "ab", "nn"},
      {"~x", "x", "h"},
  };
  for (const HighlightCase& c : cases) {
    SCOPED_TRACE(c.text);
    RunOptions options;
    // A screen full of dots makes a stray write visible: the text read back is one cell longer
    // than expected and must still end in a dot.
    options.machine.screen = UniformScreen('.', 0x07);
    RunResult run = RunToolkit(options, [&] { WriteHighlighted(c.text, 5, 3, 0x1F, '~', 0x1E); });
    std::string cells = c.cells;
    EXPECT_EQ(run.Text(5, 3, static_cast<int>(cells.size()) + 1), cells + ".");
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(run.Attr(5 + static_cast<int>(i), 3), c.attrs[i] == 'h' ? 0x1E : 0x1F) << i;
    }
  }
}

TEST(WriteAt, RunPastTheRowEndGoesOnAtTheNextRow) {
  // Columns 75 to 80 take the first six characters, and the other four go to columns 1 to 4 of row
  // 3.
  RunResult run = RunToolkit({}, [] { WriteAt("0123456789", 75, 2, 0x4E); });
  EXPECT_EQ(run.Text(75, 2, 6), "012345");
  EXPECT_EQ(run.Text(1, 3, 4), "6789");
  EXPECT_EQ(run.Attr(4, 3), 0x4E);
}

// With equal attributes the toggling cannot be seen in the colours, but the markers must still be
// dropped: six characters in, three cells out.
TEST(WriteHighlighted, SameAttributesWriteEverythingInThatAttribute) {
  RunResult run = RunToolkit({}, [] { WriteHighlighted("~a~b~c", 1, 1, 0x2A, '~', 0x2A); });
  EXPECT_EQ(run.Text(1, 1, 4), "abc ");
  for (int column = 1; column <= 3; ++column) EXPECT_EQ(run.Attr(column, 1), 0x2A);
}

TEST(WriteAt, EmptyTextWritesNothing) {
  RunOptions options;
  options.machine.screen = PatternScreen();
  RunResult run = RunToolkit(options, [] { WriteAt("", 10, 10, 0x70); });
  EXPECT_EQ(run.cells, PatternScreen());
}

TEST(PaintAttr, ChangesOnlyCountAttributeBytes) {
  // From column 78 of row 3, a count of 85 covers 3 cells of that row, all 80 of row 4 and 2 of
  // row 5, so the painting has to cross two row ends. A count of 0 must leave the screen as it
  // was.
  const struct { uint16_t count; } cases[] = {{0}, {2}, {85}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    RunOptions options;
    options.machine.screen = PatternScreen();
    RunResult run = RunToolkit(options, [&] { PaintAttr(78, 3, c.count, 0x5D); });
    std::vector<uint8_t> expected = PatternScreen();
    // Row 3 has two full rows before it and column 78 is index 77, so the first cell is 237. Its
    // attribute is byte 2 * 237 + 1 = 475.
    for (int i = 0; i < c.count; ++i) expected[2 * (2 * 80 + 77 + i) + 1] = 0x5D;
    EXPECT_EQ(run.cells, expected);
  }
}

TEST(FillScreen, ExactlyTwoThousandCellsFromTheStart) {
  RunOptions options;
  options.machine.tallScreen = true;  // 50 rows: the fill stops after row 25
  options.machine.screen = PatternScreen(4000);
  RunResult run = RunToolkit(options, [] { FillScreen(176, 0x19); });
  ASSERT_EQ(run.rows, 50);
  std::vector<uint8_t> expected = PatternScreen(4000);
  for (int i = 0; i < 2000; ++i) expected[2 * i] = 176, expected[2 * i + 1] = 0x19;
  EXPECT_EQ(run.cells, expected);
}

// The fill counts cells, not rows: 2000 cells at 40 columns are 50 rows, twice what the mode
// shows. The bytes are therefore peeked from video memory inside the run. The last filled cell,
// 1999, lies at offsets 3998 and 3999, and offset 4000 is the first one past the fill.
TEST(FillScreen, FortyColumnsFillsFiftyRowsOfMemory) {
  RunOptions options;
  options.machine.mode = 1;
  uint8_t last[2] = {};
  uint8_t after[2] = {};
  RunToolkit(options, [&] {
    FillScreen('#', 0x21);
    last[0] = PeekByte(ColourVideoSeg, 3998), last[1] = PeekByte(ColourVideoSeg, 3999);
    after[0] = PeekByte(ColourVideoSeg, 4000), after[1] = PeekByte(ColourVideoSeg, 4001);
  });
  EXPECT_EQ(last[0], '#');
  EXPECT_EQ(last[1], 0x21);
  EXPECT_NE(after[0], '#');
}

TEST(WriteAt, CellsFollowTheModeAndColumnCount) {
  const struct {
    uint8_t mode;
    uint16_t segment;
    int columns;
  } cases[] = {{1, ColourVideoSeg, 40}, {3, ColourVideoSeg, 80}, {7, MonoVideoSeg, 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.mode});
    RunOptions options;
    options.machine.mode = c.mode;
    uint16_t segment = 0;
    RunResult run = RunToolkit(options, [&] {
      WriteAt("xy", 2, 3, 0x0F);
      // The segment is taken while the program still runs in the mode under test, and is compared
      // after the run.
      segment = VideoSegment();
    });
    EXPECT_EQ(segment, c.segment);
    ASSERT_EQ(run.columns, c.columns);
    EXPECT_EQ(run.Text(2, 3, 2), "xy");
    EXPECT_EQ(run.Attr(3, 3), 0x0F);
  }
}

TEST(SaveRun, RestoreElsewhereCopiesTheCells) {
  RunOptions options;
  options.machine.screen = PatternScreen();
  ToolkitResult run = RunToolkit(options, [] {
    SaveRun(70, 2, 15);  // runs on into row 3
    RestoreRun(5, 20);
  });
  std::vector<uint8_t> expected = PatternScreen();
  // CopyCells counts from 0 where the screen calls count from 1, so column 70 of row 2 is 80 + 69
  // and column 5 of row 20 is 19 * 80 + 4. The 15 cells are 11 from row 2 and 4 from row 3.
  CopyCells(expected, 1 * 80 + 69, 19 * 80 + 4, 15);
  EXPECT_EQ(run.cells, expected);
  EXPECT_TRUE(run.runStackEmpty);
  EXPECT_EQ(run.heapBytes, 0u);
}

TEST(SaveRun, LastSavedFirstRestoredAndZeroCellsPushesARecord) {
  RunOptions options;
  options.machine.screen = PatternScreen();
  bool pushed = false;
  ToolkitResult run = RunToolkit(options, [&] {
    SaveRun(1, 1, 3);
    SaveRun(1, 2, 0);
    // Even an empty save gets its own record on top of the earlier one, so saves and restores stay
    // paired. Without it, the first restore below would take the three-cell run and put it in row
    // 10.
    pushed = RunStack != nullptr && RunStack->count == 0 && RunStack->next != nullptr;
    RestoreRun(1, 10);  // the empty run: writes nothing
    RestoreRun(1, 11);  // the three cells of row 1
    RestoreRun(1, 12);  // empty stack: nothing
  });
  EXPECT_TRUE(pushed);
  std::vector<uint8_t> expected = PatternScreen();
  CopyCells(expected, 0, 10 * 80, 3);
  EXPECT_EQ(run.cells, expected);
  EXPECT_TRUE(run.runStackEmpty);
  EXPECT_EQ(run.heapBytes, 0u);
}

TEST(SaveBlock, RestoreElsewherePutsTheRectangleThere) {
  RunOptions options;
  options.machine.screen = PatternScreen();
  ToolkitResult run = RunToolkit(options, [] {
    SaveBlock(10, 5, 13, 7);
    RestoreBlock(60, 20);
  });
  std::vector<uint8_t> expected = PatternScreen();
  // Both corners belong to the block, so columns 10 to 13 and rows 5 to 7 make 3 rows of 4 cells.
  // Each row moves separately because the cells between them must stay untouched.
  for (size_t row = 0; row < 3; ++row)
    CopyCells(expected, (4 + row) * 80 + 9, (19 + row) * 80 + 59, 4);
  EXPECT_EQ(run.cells, expected);
  EXPECT_TRUE(run.blockStackEmpty);
  EXPECT_EQ(run.heapBytes, 0u);
}

TEST(SaveBlock, InvertedRectanglePushesNothing) {
  RunOptions options;
  options.machine.screen = PatternScreen();
  ToolkitResult run = RunToolkit(options, [] {
    // This valid block is a witness: "ab" then covers its cells, and only if the two inverted
    // saves pushed nothing does the first restore bring the old cells back.
    SaveBlock(1, 1, 2, 1);
    WriteAt("ab", 1, 1, 0x70);
    uint32_t heapAfterSaves = HeapBytesInUse();
    SaveBlock(10, 5, 9, 7);   // right < left
    SaveBlock(10, 5, 12, 4);  // bottom < top
    EXPECT_EQ(HeapBytesInUse(), heapAfterSaves);
    RestoreBlock(1, 1);  // the block saved first comes back
    RestoreBlock(1, 2);  // empty stack: nothing
  });
  EXPECT_EQ(run.cells, PatternScreen());
  EXPECT_TRUE(run.blockStackEmpty);
}

TEST(Cursor, OnIsABlockForTheModeOffIsOffTheScreen) {
  const struct {
    uint8_t mode;
    uint8_t start;
    uint8_t end;
  } cases[] = {{3, 0, 7}, {1, 0, 7}, {7, 1, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.mode});
    RunOptions options;
    options.machine.mode = c.mode;
    // The machine options count the cursor from 0 and the run result counts from 1, so column 12
    // and row 4 are expected back as 13 and 5.
    options.machine.cursorColumn = 12;
    options.machine.cursorRow = 4;
    RunResult on = RunToolkit(options, [] { CursorOn(); });
    EXPECT_EQ(on.cursorStart, c.start);
    EXPECT_EQ(on.cursorEnd, c.end);
    EXPECT_EQ(on.cursorColumn, 13) << "CursorOn does not move the cursor";
    EXPECT_EQ(on.cursorRow, 5);
    EXPECT_TRUE(on.cursorVisible);
    RunResult off = RunToolkit(options, [] {
      CursorOn();
      CursorOff();
    });
    EXPECT_FALSE(off.cursorVisible);
    // Off the screen means a position byte of 0xFF for both column and row; counted from 1 in the
    // result, 255 becomes 256.
    EXPECT_EQ(off.cursorColumn, 256);
    EXPECT_EQ(off.cursorRow, 256);
  }
}

TEST(Cursor, PlacedAndReadBackZeroBased) {
  uint8_t got[4] = {};
  RunResult run = RunToolkit({}, [&] {
    // The shape and position are all different numbers, so a swap among the four values read back
    // would show.
    SetCursorShape(3, 9);
    SetCursorPos(0, 79, 24);
    GetCursor(0, got[0], got[1], got[2], got[3]);
  });
  EXPECT_EQ(got[0], 3);
  EXPECT_EQ(got[1], 9);
  EXPECT_EQ(got[2], 79);
  EXPECT_EQ(got[3], 24);
  EXPECT_EQ(run.cursorColumn, 80);
  EXPECT_EQ(run.cursorRow, 25);
}

// The user's screen, cursor and mode, as ScreenBegin finds them and ScreenEnd gives back.
struct Between {
  uint8_t mode;           // the BIOS mode the toolkit works in
  uint16_t lastTextMode;  // as the run time records it
  bool cursorOff;         // the cursor put off the screen
  bool runSaved;          // the whole screen on the run stack
};

// ScreenBegin, a screen of the program's own, ScreenEnd; between them what was found.
ToolkitResult BeginAndEnd(const RunOptions& options, Between& between) {
  // The findings in between are taken inside the run, after ScreenBegin and before ScreenEnd,
  // because ScreenEnd undoes the state they describe.
  return RunToolkit(options, [&] {
    ScreenBegin();
    between.mode = BiosVideoMode();
    between.lastTextMode = LastTextMode;
    between.cursorOff = PeekByte(BiosDataSeg, CursorPosWord) == 0xFF &&
                        PeekByte(BiosDataSeg, CursorPosWord + 1) == 0xFF;
    between.runSaved = RunStack != nullptr && RunStack->count == 2000;
    // The fill, the text and the new cursor shape spoil what was there before, so a match after
    // ScreenEnd proves a real restore and not a screen that was never changed.
    FillScreen(176, 0x17);
    WriteAt("working", 1, 1, 0x70);
    SetCursorShape(0, 7);
    ScreenEnd();
  });
}

TEST(ScreenBeginEnd, GiveBackModeCursorAndCells) {
  // The 40-column modes 0 and 1 are worked in as their 80-column partners 2 and 3, while modes 2,
  // 3 and 7 stay. After ScreenEnd the mode found at the start must be back in each case.
  const struct {
    uint8_t mode;
    bool tall;
    uint8_t workingMode;
    int columns;
    int rows;
  } cases[] = {
      {0, false, 2, 40, 25}, {1, false, 3, 40, 25}, {2, false, 2, 80, 25},
      {3, false, 3, 80, 25}, {7, false, 7, 80, 25}, {3, true, 3, 80, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int{c.mode} << " tall " << c.tall);
    RunOptions options;
    options.machine.mode = c.mode;
    options.machine.tallScreen = c.tall;
    options.machine.screen = PatternScreen(c.columns * c.rows);
    options.machine.cursorColumn = 17;
    options.machine.cursorRow = 9;
    options.machine.cursorStart = 4;
    options.machine.cursorEnd = 11;
    Between between{};
    ToolkitResult run = BeginAndEnd(options, between);
    EXPECT_EQ(between.mode, c.workingMode);
    EXPECT_TRUE(between.cursorOff);
    EXPECT_TRUE(between.runSaved);
    EXPECT_EQ(run.mode, c.mode);
    ASSERT_EQ(run.columns, c.columns);
    ASSERT_EQ(run.rows, c.rows);
    EXPECT_EQ(run.cursorColumn, 18);
    EXPECT_EQ(run.cursorRow, 10);
    EXPECT_EQ(run.cursorStart, 4);
    EXPECT_EQ(run.cursorEnd, 11);
    // The first 2000 cells come back; a taller screen's rest is cleared by the mode.
    std::vector<uint8_t> expected = PatternScreen(std::min(2000, c.columns * c.rows));
    // The size is now in bytes, two a cell. For the tall screen it grows from 4000 to 8000 bytes
    // and the loop below blanks the added half; the other cases have at most 4000 bytes, so that
    // loop does nothing.
    expected.resize(size_t{2} * c.columns * c.rows);
    for (size_t i = 4000; i < expected.size(); i += 2) expected[i] = ' ', expected[i + 1] = 7;
    EXPECT_EQ(run.cells, expected);
    EXPECT_TRUE(run.StacksEmpty());
    EXPECT_EQ(run.heapBytes, 0u);
  }
}

TEST(ScreenBeginEnd, TallModeIsKeptAndRecorded) {
  RunOptions options;
  options.machine.tallScreen = true;
  Between between{};
  BeginAndEnd(options, between);
  EXPECT_EQ(between.mode, 3);
  // The BIOS mode number is 3 with or without the tall screen, so the 50-row state shows only in
  // the Font8x8 flag of the recorded mode.
  EXPECT_EQ(between.lastTextMode, 3 | Font8x8);
}

TEST(ScreenEnd, WithoutBeginOrASecondTimeDoesNothing) {
  RunOptions options;
  options.machine.mode = 1;
  options.machine.screen = PatternScreen(1000);
  RunResult once = RunToolkit(options, [] { ScreenEnd(); });
  EXPECT_EQ(once.mode, 1);
  EXPECT_EQ(once.cells, PatternScreen(1000));
  // After the first ScreenEnd the program picks another mode, text and cursor position. If the
  // second call restored again, mode 1 and the old cells would replace them, so finding them
  // intact shows that the saved state is used once.
  RunResult twice = RunToolkit(options, [] {
    ScreenBegin();
    ScreenEnd();
    SelectTextMode(3);
    WriteAt("after", 1, 1, 0x4F);
    SetCursorPos(0, 5, 6);
    ScreenEnd();
  });
  EXPECT_EQ(twice.mode, 3);
  EXPECT_EQ(twice.Text(1, 1, 5), "after");
  EXPECT_EQ(twice.cursorColumn, 6);
  EXPECT_EQ(twice.cursorRow, 7);
}

}  // namespace
}  // namespace daltrove
