// Frames, exploding boxes and the window stack: the eight border styles, shadows, the
// cleared interior, the explosion's frames and swallowed keys, and windows that give back
// every cell they covered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/Heap.h"
#include "tests/support/ToolkitRun.h"
#include "ui/Keyboard.h"
#include "ui/Screen.h"
#include "ui/Windows.h"

namespace daltrove {
namespace {

// The eight characters of a style: top-left, top, top-right, left, right, bottom-left,
// bottom, bottom-right.
struct StyleCase {
  FrameStyle style;
  // Code page 437 values as unsigned bytes: all but the spaces are above 127, where a plain char
  // may be negative and would not compare equal to the screen's bytes.
  uint8_t chars[8];
};

// clang-format off
const StyleCase Styles[] = {
    { DoubleFrame,                  { 201, 205, 187, 186, 186, 200, 205, 188 } },
    { SingleFrame,                  { 218, 196, 191, 179, 179, 192, 196, 217 } },
    { DoubleTopFrame,               { 213, 205, 184, 179, 179, 212, 205, 190 } },
    { DoubleSideFrame,              { 214, 196, 183, 186, 186, 211, 196, 189 } },
    { BlockFrame,                   { 220, 220, 220, 219, 219, 223, 223, 223 } },
    { RaisedFrame,                  { 218, 196, 183, 179, 186, 212, 205, 188 } },
    { SolidFrame,                   { 219, 223, 219, 219, 219, 219, 220, 219 } },
    { SpaceFrame,                   {  32,  32,  32,  32,  32,  32,  32,  32 } },
    { static_cast<FrameStyle>(9),   { 201, 205, 187, 186, 186, 200, 205, 188 } },  // counts round: 1
    { static_cast<FrameStyle>(0),   {  32,  32,  32,  32,  32,  32,  32,  32 } },  // 8
    { static_cast<FrameStyle>(17),  { 201, 205, 187, 186, 186, 200, 205, 188 } },  // 1
};
// clang-format on

constexpr uint8_t FrameAttr = 0x1F;
// Differs from FrameAttr and from the 0x07 of the dotted screens, so there the attribute alone
// tells which part of a box wrote a cell.
constexpr uint8_t FillAttr = 0x70;

// Draws each row of Styles on a fresh screen of dots and compares the whole outline. The last
// three rows are numbers outside 1 to 8 and pin the wrap-around: 9 and 17 must look like style 1,
// and 0 like style 8.
TEST(DrawFrame, EachStyleDrawsItsCornersAndEdges) {
  for (const StyleCase& c : Styles) {
    SCOPED_TRACE(int{c.style});
    RunOptions options;
    options.machine.screen = UniformScreen('.', 0x07);
    // Columns 10 to 14, rows 5 to 8: a 3 x 2 interior.
    RunResult run = RunToolkit(
        options, [&] { DrawFrame(false, 10, 5, 14, 8, c.style, FrameAttr, FillAttr, false); });
    const uint8_t* s = c.chars;
    // The full outline of the 5 x 4 box: 20 cells less the 3 x 2 interior leaves these 14. The
    // edge characters s[1], s[3], s[4] and s[6] repeat along their sides, the corners appear once.
    const struct {
      int column;
      int row;
      uint8_t ch;
    } cells[] = {
        {10, 5, s[0]}, {11, 5, s[1]}, {12, 5, s[1]}, {13, 5, s[1]}, {14, 5, s[2]},
        {10, 6, s[3]}, {10, 7, s[3]}, {14, 6, s[4]}, {14, 7, s[4]}, {10, 8, s[5]},
        {11, 8, s[6]}, {12, 8, s[6]}, {13, 8, s[6]}, {14, 8, s[7]},
    };
    for (const auto& cell : cells) {
      EXPECT_EQ(run.Char(cell.column, cell.row), cell.ch) << cell.column << "," << cell.row;
      EXPECT_EQ(run.Attr(cell.column, cell.row), FrameAttr) << cell.column << "," << cell.row;
    }
    // Without clear the interior is left as it was, and nothing outside is touched.
    EXPECT_EQ(run.Text(11, 6, 3), "...");
    EXPECT_EQ(run.Text(11, 7, 3), "...");
    EXPECT_EQ(run.Attr(12, 6), 0x07);
    EXPECT_EQ(run.Text(9, 5, 1) + run.Text(15, 5, 1), "..");
    // With a shadow, columns 15 and 16 from row 6 down and row 9 from column 12 on would turn
    // grey. This check and the one at column 12, row 9 therefore show that a false last argument
    // draws none.
    EXPECT_EQ(run.Attr(15, 6), 0x07);
    EXPECT_EQ(run.Text(10, 9, 7), ".......");
    EXPECT_EQ(run.Attr(12, 9), 0x07);
  }
}

// The smallest box with an interior, a single cell at column 11, row 6. The octal escapes are the
// SingleFrame bytes of Styles: \332 is 218, \304 is 196, \263 is 179.
TEST(DrawFrame, SmallSingleLineBox) {
  RunOptions options;
  options.machine.screen = UniformScreen('.', 0x07);
  RunResult run =
      RunToolkit(options, [] { DrawFrame(false, 10, 5, 12, 7, SingleFrame, 0x4F, 0x10, false); });
  EXPECT_EQ(run.Text(10, 5, 3), "\332\304\277");
  EXPECT_EQ(run.Text(10, 6, 3), "\263.\263");
  EXPECT_EQ(run.Attr(11, 6), 0x07);
  EXPECT_EQ(run.Text(10, 7, 3), "\300\304\331");
}

// Goes over all 2000 cells and sorts them into interior, border and outside, so a clear that runs
// one cell too far or stops one short fails. Here the interior is columns 11 to 19 of rows 6 to 8.
TEST(DrawFrame, ClearBlanksTheInteriorInFillAttr) {
  RunOptions options;
  options.machine.screen = PatternScreen();
  RunResult run = RunToolkit(
      options, [] { DrawFrame(true, 10, 5, 20, 9, DoubleTopFrame, FrameAttr, FillAttr, false); });
  std::vector<uint8_t> pattern = PatternScreen();
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      bool box = column >= 10 && column <= 20 && row >= 5 && row <= 9;
      bool interior = column > 10 && column < 20 && row > 5 && row < 9;
      // The cell's index counted from 0, row by row. Each cell takes two bytes in the pattern,
      // character then attribute: column 10, row 5 is cell 4 * 80 + 9 = 329, at bytes 658 and 659.
      size_t cell = (row - 1) * 80 + (column - 1);
      if (interior) {
        ASSERT_EQ(run.Char(column, row), ' ') << column << "," << row;
        ASSERT_EQ(run.Attr(column, row), FillAttr) << column << "," << row;
      } else if (box) {
        // Only the attribute is compared on the border; EachStyleDrawsItsCornersAndEdges covers
        // the characters.
        ASSERT_EQ(run.Attr(column, row), FrameAttr) << column << "," << row;
      } else {
        ASSERT_EQ(run.Char(column, row), pattern[2 * cell]) << column << "," << row;
        ASSERT_EQ(run.Attr(column, row), pattern[2 * cell + 1]) << column << "," << row;
      }
    }
  }
}

// In a box two cells wide or high the interior's bounds cross: from column 10 to 11 it would run
// from 11 to 10. Clearing must then do nothing, whether one direction is too small or both, and
// also in the screen's corner.
TEST(DrawFrame, BoxWithoutInteriorClearsNothing) {
  const struct {
    uint8_t left, top, right, bottom;
  } cases[] = {{10, 5, 11, 6}, {1, 1, 2, 2}, {10, 5, 11, 9}, {10, 5, 30, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.left} << "," << int{c.top} << "-" << int{c.right}
                                    << "," << int{c.bottom});
    RunOptions options;
    options.machine.screen = UniformScreen('.', 0x07);
    RunResult run = RunToolkit(options, [&] {
      DrawFrame(true, c.left, c.top, c.right, c.bottom, SpaceFrame, 0x30, 0x40, false);
    });
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        bool inBox = column >= c.left && column <= c.right && row >= c.top && row <= c.bottom;
        // 0x40, the fill attribute, is expected nowhere, so a single cell cleared by mistake shows
        // up, inside the box or out.
        ASSERT_EQ(run.Attr(column, row), inBox ? 0x30 : 0x07) << column << "," << row;
      }
    }
  }
}

TEST(DrawFrame, ShadowGreysTheCellsBelowAndRightKeepingTheirCharacters) {
  RunOptions options;
  options.machine.screen = PatternScreen();
  RunResult run = RunToolkit(
      options, [] { DrawFrame(false, 10, 5, 20, 9, SingleFrame, FrameAttr, FillAttr, true); });
  std::vector<uint8_t> pattern = PatternScreen();
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      bool box = column >= 10 && column <= 20 && row >= 5 && row <= 9;
      bool interior = column > 10 && column < 20 && row > 5 && row < 9;
      // The shadow is two columns wide at the right and starts one row below the box's top; the
      // strip beneath is one row high and starts two columns in from the left. Both include
      // columns 21 and 22 of row 10.
      bool right = (column == 21 || column == 22) && row >= 6 && row <= 10;
      bool below = row == 10 && column >= 12 && column <= 22;
      size_t cell = (row - 1) * 80 + (column - 1);
      // Only the border is skipped. Drawn without clear, the interior must still hold the pattern,
      // so it goes through the same checks as the cells outside.
      if (box && !interior) continue;
      ASSERT_EQ(run.Char(column, row), pattern[2 * cell]) << column << "," << row;
      uint8_t attr = right || below ? ShadowAttr : pattern[2 * cell + 1];
      ASSERT_EQ(run.Attr(column, row), attr) << column << "," << row;
    }
  }
  // The cells beside the shadow's corners stay as they were.
  for (auto [column, row] : {std::pair{21, 5}, {22, 5}, {10, 10}, {11, 10}}) {
    size_t cell = (row - 1) * 80 + (column - 1);
    EXPECT_EQ(run.Attr(column, row), pattern[2 * cell + 1]) << column << "," << row;
  }
}

// The plain box leaves typed keys alone, unlike ExplodeFrame, which KeysPressedDuringItAreGone
// shows swallowing them.
TEST(DrawFrame, KeyPressedBeforeStaysWaiting) {
  RunOptions options;
  options.keys.At(0).Key('k');
  bool waiting = false;
  KeyCode key = 0;
  RunToolkit(options, [&] {
    // Lets time pass the key's moment at 0 ms, so that the key is already waiting when the box is
    // drawn.
    DelayMs(1);
    DrawFrame(true, 10, 5, 30, 15, DoubleFrame, FrameAttr, FillAttr, true);
    waiting = KeyAvailable();
    key = ReadKeyCode();
  });
  EXPECT_TRUE(waiting);
  EXPECT_EQ(key, 'k');
}

// The explosion, watched at every present: each distinct screen shows one box, found by
// its double-line corners.
struct Box {
  // Columns and rows counted from 1, both ends inside the box.
  int left, top, right, bottom;
  // Lets EXPECT_EQ compare whole lists of boxes.
  bool operator==(const Box&) const = default;
};

// Turns the stream of presents into the list of boxes the explosion went through. It is handed to
// the host as an observer by reference, so it has to outlive the time it is attached.
struct ExplosionWatch {
  std::vector<Box> boxes;              // one for each screen that differs from the last
  std::vector<uint8_t> lastPresented;  // the cells of the last present

  void Present(const Frame& frame) {
    std::vector<uint8_t> cells(frame.cells, frame.cells + 4000);
    // A frame is presented again at each millisecond of its pause; without this test one box would
    // be listed 30 times.
    if (cells == lastPresented) return;
    lastPresented = cells;
    Box box{0, 0, 0, 0};
    for (int i = 0; i < 2000; ++i) {
      // Turns a cell index into column and row from 1: i = 729 gives 729 % 80 + 1 = 10 and 729 /
      // 80 + 1 = 10. Finding corners by character needs a background without 201 and 188, hence
      // the screen of dots. A screen without corners leaves the box all zeros, which matches no
      // expected frame.
      if (cells[2 * i] == 201) box.left = i % 80 + 1, box.top = i / 80 + 1;
      if (cells[2 * i] == 188) box.right = i % 80 + 1, box.bottom = i / 80 + 1;
    }
    boxes.push_back(box);
  }
};

// The boxes start as 2 x 2 cells at the centre and grow by three columns and one row on each side,
// each side stopping at its own limit. For columns 10 to 30 the left side goes 20, 17, 14, 11 and
// then 10, not 8, while the right side is at 30 one frame earlier.
TEST(ExplodeFrame, GrowsFromTheCentreOneFramePerThirtyMilliseconds) {
  const struct {
    Box box;
    std::vector<Box> frames;
  } cases[] = {
      // clang-format off
      {{10, 10, 12, 12}, {{11, 11, 12, 12}, {10, 10, 12, 12}}},
      {{10, 5, 30, 12},  {{20, 9, 21, 10}, {17, 8, 24, 11}, {14, 7, 27, 12}, {11, 6, 30, 12},
                          {10, 5, 30, 12}}},
      {{1, 1, 80, 25},   {{41, 13, 42, 14}, {38, 12, 45, 15}, {35, 11, 48, 16}, {32, 10, 51, 17},
                          {29, 9, 54, 18},  {26, 8, 57, 19},  {23, 7, 60, 20},  {20, 6, 63, 21},
                          {17, 5, 66, 22},  {14, 4, 69, 23},  {11, 3, 72, 24},  {8, 2, 75, 25},
                          {5, 1, 78, 25},   {2, 1, 80, 25},   {1, 1, 80, 25}}},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.box.left << "," << c.box.top << "-" << c.box.right << "," << c.box.bottom);
    ExplosionWatch watch;
    uint32_t presentsBefore = 0;
    uint32_t presentsAfter = 0;
    RunOptions options;
    options.machine.screen = UniformScreen('.', 0x07);
    RunResult run = RunToolkit(options, [&] {
      presentsBefore = RunningHost().Presents();
      // Attached only now and detached right after the explosion, so that presents from before or
      // after it are not taken for frames.
      RunningHost().ObservePresents([&watch](const Frame& frame) { watch.Present(frame); });
      ExplodeFrame(static_cast<uint8_t>(c.box.left), static_cast<uint8_t>(c.box.top),
                   static_cast<uint8_t>(c.box.right), static_cast<uint8_t>(c.box.bottom),
                   DoubleFrame, FrameAttr, FillAttr, false);
      RunningHost().ObservePresents(nullptr);
      presentsAfter = RunningHost().Presents();
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(watch.boxes, c.frames);
    // Each frame pauses 30 times for a millisecond, and each pause shows the screen.
    EXPECT_EQ(presentsAfter - presentsBefore, 30 * c.frames.size());
    // Nearly all the time must be the pauses: the 3 x 3 box with its two frames ends from 60,000
    // up to but not including 61,000 microseconds.
    EXPECT_GE(run.endUs, 30'000 * c.frames.size());
    EXPECT_LT(run.endUs, 30'000 * c.frames.size() + 1000);
  }
}

// The reference box is drawn with clear set, since ExplodeFrame blanks the interior without being
// asked. Comparing whole screens over a pattern also catches remains of the smaller frames and a
// misplaced shadow.
TEST(ExplodeFrame, EndsLikeTheDrawnBox) {
  RunOptions options;
  options.machine.screen = PatternScreen();
  RunResult exploded =
      RunToolkit(options, [] { ExplodeFrame(5, 3, 60, 20, SolidFrame, 0x4E, 0x17, true); });
  RunResult drawn =
      RunToolkit(options, [] { DrawFrame(true, 5, 3, 60, 20, SolidFrame, 0x4E, 0x17, true); });
  EXPECT_EQ(exploded.cells, drawn.cells) << exploded.Dump();
}

// Too narrow, too low, or both: the growth has little or no room in one direction, yet must end on
// the full box with its shadow.
TEST(ExplodeFrame, BoxesUnderThreeCellsEndFullyDrawn) {
  const struct {
    uint8_t left, top, right, bottom;
  } cases[] = {{10, 5, 11, 6}, {10, 5, 11, 15}, {10, 5, 40, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.left} << "," << int{c.top} << "-" << int{c.right}
                                    << "," << int{c.bottom});
    RunOptions options;
    options.machine.screen = PatternScreen();
    RunResult exploded = RunToolkit(options, [&] {
      ExplodeFrame(c.left, c.top, c.right, c.bottom, SingleFrame, 0x4E, 0x17, true);
    });
    RunResult drawn = RunToolkit(options, [&] {
      DrawFrame(true, c.left, c.top, c.right, c.bottom, SingleFrame, 0x4E, 0x17, true);
    });
    EXPECT_EQ(exploded.reason, StopReason::Exited);
    EXPECT_EQ(exploded.cells, drawn.cells) << exploded.Dump();
  }
}

TEST(ExplodeFrame, KeysPressedDuringItAreGone) {
  RunOptions options;
  // All these times lie below the 60 ms that the two frames of a 3 x 3 box take.
  options.keys.At(5).Key('a').At(20).Keys({stroke::F1, stroke::Enter}).At(45).Key('z');
  // Starts as true so that the test fails if the run never gets as far as asking.
  bool waiting = true;
  RunResult run = RunToolkit(options, [&] {
    ExplodeFrame(10, 10, 12, 12, DoubleFrame, FrameAttr, FillAttr, true);  // 60 ms
    waiting = KeyAvailable();
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(waiting);
}

// Windows over a patterned screen: the cells beneath come back exactly.
TEST(Windows, ClosingGivesBackEveryCell) {
  RunOptions options;
  options.machine.screen = PatternScreen();
  std::vector<uint8_t> afterFirst;
  std::vector<uint8_t> afterFirstClosed;
  std::vector<uint8_t> afterBothClosed;
  uint32_t heapOpen = 0;
  ToolkitResult run = RunToolkit(options, [&] {
    OpenWindow(false, 10, 5, 40, 15, 0x1F, SpaceFrame, 0x1E);
    afterFirst = ScreenNow();
    // Overlaps the first window and reaches the screen's edge: its frame ends at column 78, row
    // 24, and its shadow fills columns 79 and 80 and row 25.
    OpenWindow(false, 30, 10, 77, 23, 0x2F, DoubleTopFrame, 0x2E);
    // Taken with both windows open. That it is above zero gives the final check for zero bytes its
    // meaning: memory was held and then given back.
    heapOpen = HeapBytesInUse();
    // Closes the window opened last, so the first one must reappear whole, including the part that
    // was covered.
    CloseWindow();
    afterFirstClosed = ScreenNow();
    CloseWindow();
    afterBothClosed = ScreenNow();
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_GT(heapOpen, 0u);
  EXPECT_EQ(afterFirstClosed, afterFirst);
  EXPECT_EQ(afterBothClosed, PatternScreen());
  EXPECT_TRUE(run.StacksEmpty());
  EXPECT_EQ(run.heapBytes, 0u);
}

// OpenWindow takes the interior's bounds, so 10,5 to 40,15 gets a frame from 9,4 to 41,16. The
// attributes also come in another order: interior before frame here, frame before fill in
// DrawFrame.
TEST(Windows, OpenWindowFramesTheInteriorOneCellOutsideWithAShadow) {
  RunOptions options;
  options.machine.screen = PatternScreen();
  Window top{};
  ToolkitResult framed = RunToolkit(options, [&] {
    OpenWindow(false, 10, 5, 40, 15, 0x1F, DoubleFrame, 0x1E);
    // Copied while the window is open, because the toolkit's globals are put back between runs.
    top = *WindowStack;
  });
  RunResult drawn =
      RunToolkit(options, [] { DrawFrame(true, 9, 4, 41, 16, DoubleFrame, 0x1E, 0x1F, true); });
  EXPECT_EQ(framed.cells, drawn.cells) << framed.Dump();
  EXPECT_EQ(top.column, 9);
  EXPECT_EQ(top.row, 4);
  EXPECT_EQ(top.next, nullptr);
  // An open window also keeps an entry on the block stack, not just on the window stack.
  EXPECT_FALSE(framed.blockStackEmpty);
}

TEST(Windows, ExplodingWindowEndsLikeAPlainOne) {
  RunOptions options;
  options.machine.screen = PatternScreen();
  RunResult exploded =
      RunToolkit(options, [] { OpenWindow(true, 10, 5, 40, 15, 0x1F, BlockFrame, 0x1E); });
  RunResult plain =
      RunToolkit(options, [] { OpenWindow(false, 10, 5, 40, 15, 0x1F, BlockFrame, 0x1E); });
  EXPECT_EQ(exploded.cells, plain.cells);
  EXPECT_GT(exploded.endUs, 30'000u);
  // With sound off and no explosion, opening takes no time at all on the run's clock.
  EXPECT_EQ(plain.endUs, 0u);
}

TEST(Windows, OpenSweepsUpCloseSweepsDown) {
  RunResult run = RunToolkit({}, [] {
    SoundOn = true;
    OpenWindow(false, 10, 5, 40, 15, 0x1F, SpaceFrame, 0x1E);
    CloseWindow();
  });
  std::vector<uint32_t> hz = run.Frequencies();
  // Each sweep has 5000 - 500 + 1 = 4501 steps. Index 4500 is the last of the opening and 4501 the
  // first of the closing, so 5000 Hz comes twice in a row.
  ASSERT_EQ(hz.size(), 2 * 4501u);
  EXPECT_EQ(hz.front(), 500u);
  EXPECT_EQ(hz[4500], 5000u);
  EXPECT_EQ(hz[4501], 5000u);
  EXPECT_EQ(hz.back(), 500u);
}

TEST(Windows, CloseWithNoWindowChangesNothingAndIsSilent) {
  RunOptions options;
  options.machine.screen = PatternScreen();
  ToolkitResult run = RunToolkit(options, [] {
    // Sound is on so that the silence can only come from there being no window to close.
    SoundOn = true;
    CloseWindow();
  });
  EXPECT_EQ(run.cells, PatternScreen());
  EXPECT_TRUE(run.tones.empty());
  EXPECT_TRUE(run.StacksEmpty());
}

}  // namespace
}  // namespace daltrove
