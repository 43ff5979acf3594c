// The display's facts: the status port line by line through one frame, the text blink and
// the cursor blink on the frame clock, the sixteen colours, the monochrome display's
// reading of attributes, and blank cells.

#include <gtest/gtest.h>

#include <vector>

#include "platform/Display.h"

namespace daltrove {
namespace {

// The status byte in the middle of scan line `line`, and near its start and end.
uint8_t StatusAtLine(uint64_t line, double fraction) {
  uint64_t ns = line * 16'666'667 / 262 + static_cast<uint64_t>(fraction * 63'613);
  return CgaStatus(ns / 1000);
}

TEST(CgaStatus, VerticalRetraceIsLines224To239) {
  struct Case {
    uint64_t line;
    uint8_t status;  // in the middle of the shown part of the line
  };
  const Case cases[] = {
      {0, 0x00},   {100, 0x00}, {199, 0x00}, {200, 0x01}, {223, 0x01},
      {224, 0x09}, {230, 0x09}, {239, 0x09}, {240, 0x01}, {261, 0x01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(StatusAtLine(c.line, 0.3), c.status);
  }
  // The next frame starts again at line 0, 16 666 667 ns after this one.
  EXPECT_EQ(CgaStatus(16'667 + 20), 0x00);
}

TEST(CgaStatus, HorizontalRetraceIsTheLastThirdOfEachShownLine) {
  for (uint64_t line : {0u, 57u, 199u}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(StatusAtLine(line, 0.05), 0x00);
    EXPECT_EQ(StatusAtLine(line, 0.65), 0x00);
    EXPECT_EQ(StatusAtLine(line, 0.75), 0x01);
    EXPECT_EQ(StatusAtLine(line, 0.95), 0x01);
  }
}

// Text blinks every 16 frames and the cursor every 8, on the CGA's clock (a frame of
// 16 666 667 ns: 16 frames end at 266 666.672 us, 8 at 133 333.336 us) and on the VGA's
// 70 Hz text mode (14 268 060 ns: 16 frames end at 228 288.96 us, 8 at 114 144.48 us).
TEST(Blink, TextBlinksEvery16FramesAndTheCursorEvery8) {
  const struct {
    const char* name;
    FrameClock clock;
    uint64_t text;    // the last microsecond of the first shown phase of text
    uint64_t again;   // the first of its second shown phase
    uint64_t cursor;  // the last of the cursor's first shown phase
  } cases[] = {
      {"CGA, 60 Hz", CgaFrames, 266'666, 533'334, 133'333},
      {"VGA text, 70 Hz", VgaTextFrames, 228'288, 456'578, 114'144},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(BlinkVisibleAt(0, c.clock));
    EXPECT_TRUE(BlinkVisibleAt(c.text, c.clock));
    EXPECT_FALSE(BlinkVisibleAt(c.text + 1, c.clock));
    EXPECT_FALSE(BlinkVisibleAt(c.again - 1, c.clock));
    EXPECT_TRUE(BlinkVisibleAt(c.again, c.clock));
    EXPECT_EQ(NextBlinkChangeUs(0, c.clock), c.text + 1);
    EXPECT_EQ(NextBlinkChangeUs(c.text + 1, c.clock), c.again);

    EXPECT_TRUE(CursorVisibleAt(c.cursor, c.clock));
    EXPECT_FALSE(CursorVisibleAt(c.cursor + 1, c.clock));
    EXPECT_TRUE(CursorVisibleAt(c.text + 1, c.clock));
    EXPECT_EQ(NextCursorChangeUs(0, c.clock), c.cursor + 1);
    EXPECT_EQ(NextCursorChangeUs(c.cursor + 1, c.clock), c.text + 1);
  }
}

// The BIOS keeps the cursor's lines in a cell of 14 lines on the monochrome display and
// of 8 on the colour ones; one that starts in the lower half is an underline.
TEST(Cursor, ItsShapeIsReadInTheCellOfItsMode) {
  const struct {
    uint8_t mode;
    uint8_t start;
    uint8_t end;
    bool underline;
  } cases[] = {
      {3, 6, 7, true},                       // the colour modes' own cursor
      {3, 0, 7, false},                      // the entry field's block
      {3, 4, 7, true},                       // from the middle
      {3, 3, 7, false},  {7, 11, 12, true},  // the monochrome display's own
      {7, 1, 12, false},                     // its block
      {7, 6, 12, false},                     // below the middle of 8 lines, above that of 14
      {3, 7, 6, false},                      // start after end: no cursor shows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "mode " << int{c.mode} << ", " << int{c.start} << ".." << int{c.end});
    EXPECT_EQ(CursorIsUnderline(c.mode, c.start, c.end), c.underline);
  }
  EXPECT_EQ(CursorCellLines(7), 14);
  EXPECT_EQ(CursorCellLines(3), 8);
  EXPECT_EQ(CursorCellLines(2), 8);
}

TEST(Blink, AnyCellBlinksLooksAtEveryAttributeAndNoCharacter) {
  std::vector<uint8_t> cells(2 * 80, 0x07);
  for (size_t i = 0; i < cells.size(); i += 2) cells[i] = 0xFF;  // characters with bit 7
  EXPECT_FALSE(AnyCellBlinks(cells.data(), 80));
  for (size_t cell : {size_t{0}, size_t{41}, size_t{79}}) {
    SCOPED_TRACE(cell);
    std::vector<uint8_t> one = cells;
    one[2 * cell + 1] = 0x8F;
    EXPECT_TRUE(AnyCellBlinks(one.data(), 80));
    EXPECT_EQ(AnyCellBlinks(one.data(), cell), false);  // the count is the end
  }
}

TEST(CgaPalette, TheSixteenColours) {
  const Rgb expected[16] = {
      {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
      {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
      {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
      {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
  };
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(CgaPalette[i], expected[i]);
  }
}

TEST(MonoLookOf, TheMonochromeDisplaysRules) {
  struct Case {
    uint8_t attr;
    MonoLook look;  // visible, reverse, underline, bright
  };
  const Case cases[] = {
      {0x00, {false, false, false, false}}, {0x08, {false, false, false, false}},
      {0x80, {false, false, false, false}}, {0x88, {false, false, false, false}},
      {0x07, {true, false, false, false}},  {0x0F, {true, false, false, true}},
      {0x01, {true, false, true, false}},   {0x09, {true, false, true, true}},
      {0x70, {true, true, false, false}},   {0xF0, {true, true, false, false}},
      {0x78, {true, true, false, true}},    {0x1F, {true, false, false, true}},
      {0x87, {true, false, false, false}},  {0x30, {true, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attr);
    MonoLook look = MonoLookOf(c.attr);
    EXPECT_EQ(look.visible, c.look.visible);
    EXPECT_EQ(look.reverse, c.look.reverse);
    EXPECT_EQ(look.underline, c.look.underline);
    EXPECT_EQ(look.bright, c.look.bright);
  }
}

TEST(BlankCells, SpacesInTheAttributeAndNothingBeyond) {
  std::vector<uint8_t> cells(10, 0xAA);
  BlankCells(cells.data(), 4);
  BlankCells(cells.data() + 4, 0);
  EXPECT_EQ(cells, (std::vector<uint8_t>{' ', 7, ' ', 7, ' ', 7, ' ', 7, 0xAA, 0xAA}));
  BlankCells(cells.data(), 1, 0x1F);
  EXPECT_EQ(cells[1], 0x1F);
}

}  // namespace
}  // namespace daltrove
