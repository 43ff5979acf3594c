// The rasteriser as a pure function: glyph dots in the cell's colours, the ninth dot, both
// blink phases, cursor shapes, the doubled cells of 40 columns, the monochrome display's
// underline, intensity and reverse video, and the colours handed to the hosts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Rasteriser.h"

namespace daltrove {
namespace {

// A font whose every glyph line is `bits`, so that each dot is known.
Font SolidFont(uint8_t bits, int height = 16) {
  return {height, std::vector<uint8_t>(256 * static_cast<size_t>(height), bits)};
}

// A screen of cells, all spaces on black, for one frame.
struct Screen {
  int columns = 80;
  int rows = 25;
  uint8_t mode = 3;
  std::vector<uint8_t> cells;
  Frame frame{};

  explicit Screen(int columnCount = 80, uint8_t videoMode = 3)
      : columns(columnCount), mode(videoMode), cells(2 * columnCount * 25) {
    for (size_t i = 0; i < cells.size(); i += 2) {
      cells[i] = ' ';
      cells[i + 1] = 0x07;
    }
  }
  void Put(int column, int row, uint8_t ch, uint8_t attr) {
    cells[2 * (row * columns + column)] = ch;
    cells[2 * (row * columns + column) + 1] = attr;
  }
  const Frame& Get(bool cursor = false, int cursorColumn = 0, int cursorRow = 0, uint8_t start = 6,
                   uint8_t end = 7) {
    frame = Frame{cells.data(), columns, rows, mode, cursor, cursorColumn, cursorRow, start, end};
    return frame;
  }
};

constexpr BlinkPhase Shown{true, true};

// One scan line of one cell as a string of colour numbers in hex, one digit a dot.
std::string Line(const Picture& picture, int column, int row, int line, int height = 16,
                 int dots = CellDots) {
  std::string text;
  for (int dot = 0; dot < dots; ++dot) {
    text += "0123456789ABCDEF"[picture.At(column * dots + dot, row * height + line)];
  }
  return text;
}

TEST(Rasteriser, EightyByTwentyFiveIs720By400) {
  Screen screen;
  Picture picture;
  Rasterise(screen.Get(), VgaFont(), Shown, picture);
  EXPECT_EQ(picture.width, 720);
  EXPECT_EQ(picture.height, 400);
  EXPECT_EQ(picture.pixels.size(), 720u * 400u);
}

TEST(Rasteriser, GlyphDotsInTheForegroundTheRestInTheBackground) {
  Screen screen;
  screen.Put(3, 2, 'A', 0x1E);  // yellow on blue
  Picture picture;
  Rasterise(screen.Get(), VgaFont(), Shown, picture);
  // The VGA font's A: 10 38 6C C6 C6 FE C6 ... from line 2.
  EXPECT_EQ(Line(picture, 3, 2, 0), "111111111");
  EXPECT_EQ(Line(picture, 3, 2, 2), "111E11111");
  EXPECT_EQ(Line(picture, 3, 2, 3), "11EEE1111");
  EXPECT_EQ(Line(picture, 3, 2, 7), "EEEEEEE11");
  EXPECT_EQ(Line(picture, 3, 2, 15), "111111111");
  EXPECT_EQ(Line(picture, 4, 2, 7), "000000000");  // the space beside it
}

TEST(Rasteriser, TheNinthDotCopiesTheEighthOnlyForLineDrawingCodes) {
  Font font = SolidFont(0x01);  // only the eighth dot of every line
  const struct {
    uint8_t ch;
    const char* dots;
  } cases[] = {
      {0xBF, "0000000F0"}, {0xC0, "0000000FF"}, {0xC4, "0000000FF"},
      {0xDF, "0000000FF"}, {0xE0, "0000000F0"}, {'A', "0000000F0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ch);
    Screen screen;
    screen.Put(0, 0, c.ch, 0x0F);
    Picture picture;
    Rasterise(screen.Get(), font, Shown, picture);
    EXPECT_EQ(Line(picture, 0, 0, 5), c.dots);
  }
  // Box lines join across cells: a row of horizontal lines is one unbroken line.
  Screen screen;
  screen.Put(0, 0, 0xC4, 0x07);
  screen.Put(1, 0, 0xC4, 0x07);
  Picture picture;
  Rasterise(screen.Get(), VgaFont(), Shown, picture);
  EXPECT_EQ(Line(picture, 0, 0, 7) + Line(picture, 1, 0, 7), std::string(18, '7'));
}

TEST(Rasteriser, BlinkingCellsShowOnlyTheirBackgroundInTheHiddenPhase) {
  Font font = SolidFont(0xF0);
  Screen screen;
  screen.Put(0, 0, 'x', 0x9E);  // blinking yellow on blue
  screen.Put(1, 0, 'x', 0x1E);  // steady
  Picture picture;
  Rasterise(screen.Get(), font, {true, true}, picture);
  EXPECT_EQ(Line(picture, 0, 0, 0), "EEEE11111");
  Rasterise(screen.Get(), font, {false, true}, picture);
  EXPECT_EQ(Line(picture, 0, 0, 0), "111111111");
  EXPECT_EQ(Line(picture, 1, 0, 0), "EEEE11111");
}

TEST(Rasteriser, CursorCoversItsScanLinesInTheCellsForeground) {
  Font font = SolidFont(0x00);
  const struct {
    const char* what;
    uint8_t mode;
    bool visible;
    bool phase;
    uint8_t start;
    uint8_t end;
    int firstLine;  // -1: no cursor
    int lastLine;
  } cases[] = {
      {"underline 6-7", 3, true, true, 6, 7, 12, 15},
      {"block 0-7", 3, true, true, 0, 7, 0, 15},
      {"monochrome 11-12", 7, true, true, 11, 12, 12, 13},
      {"start after end", 3, true, true, 7, 6, -1, -1},
      {"blinked off", 3, true, false, 6, 7, -1, -1},
      {"off the screen", 3, false, true, 6, 7, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Screen screen(80, c.mode);
    screen.Put(5, 3, ' ', 0x1E);
    Picture picture;
    Rasterise(screen.Get(c.visible, 5, 3, c.start, c.end), font, {true, c.phase}, picture);
    std::string cursorDots(9, c.mode == 7 ? 'F' : 'E');  // 1Eh is bright on monochrome
    for (int line = 0; line < 16; ++line) {
      bool in = line >= c.firstLine && line <= c.lastLine;
      EXPECT_EQ(Line(picture, 5, 3, line) == cursorDots, in) << "line " << line;
    }
    EXPECT_EQ(Line(picture, 6, 3, 15), "000000000");  // nothing of it in the next cell
  }
}

TEST(Rasteriser, AFontOfAnotherHeightSetsThePicturesHeightAndTheCursorsLines) {
  Font font = SolidFont(0x00, 14);
  const struct {
    uint8_t start;
    uint8_t end;
    int firstLine;
    int lastLine;
  } cases[] = {{6, 7, 10, 13}, {0, 7, 0, 13}, {0, 3, 0, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end));
    Screen screen;
    screen.Put(2, 1, ' ', 0x1E);
    Picture picture;
    Rasterise(screen.Get(true, 2, 1, c.start, c.end), font, Shown, picture);
    ASSERT_EQ(picture.height, 350);
    for (int line = 0; line < 14; ++line) {
      bool in = line >= c.firstLine && line <= c.lastLine;
      EXPECT_EQ(Line(picture, 2, 1, line, 14), in ? "EEEEEEEEE" : "111111111") << "line " << line;
    }
  }
}

TEST(Rasteriser, TheCursorShowsOnABlinkingCellInItsHiddenPhase) {
  Screen screen;
  screen.Put(0, 0, 'A', 0x9E);
  Picture picture;
  Rasterise(screen.Get(true, 0, 0, 0, 7), VgaFont(), {false, true}, picture);
  for (int line = 0; line < 16; ++line) EXPECT_EQ(Line(picture, 0, 0, line), "EEEEEEEEE");
}

TEST(Rasteriser, FortyColumnCellsAreTwiceAsWide) {
  Font font = SolidFont(0x80);  // the first dot only
  Screen screen(40, 1);
  screen.Put(1, 0, 'x', 0x0C);
  Picture picture;
  Rasterise(screen.Get(), font, Shown, picture);
  EXPECT_EQ(picture.width, 720);
  EXPECT_EQ(picture.height, 400);
  EXPECT_EQ(Line(picture, 1, 0, 0, 16, 18), "CC0000000000000000");
}

TEST(Rasteriser, MonochromeUnderlineIntensityAndReverse) {
  Font font = SolidFont(0x80);
  const struct {
    uint8_t attr;
    const char* line0;   // the first scan line: the glyph's one dot
    const char* line14;  // the underline's scan line
  } cases[] = {
      {0x07, "700000000", "700000000"},  // normal
      {0x0F, "F00000000", "F00000000"},  // bright
      {0x01, "700000000", "777777777"},  // underlined
      {0x09, "F00000000", "FFFFFFFFF"},  // bright and underlined
      {0x70, "077777777", "077777777"},  // reverse video
      {0x00, "000000000", "000000000"},  // shows nothing
      {0x88, "000000000", "000000000"},
      {0x1E, "F00000000", "F00000000"},  // a colour: bright text, its background ignored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attr);
    Screen screen(80, 7);
    screen.Put(0, 0, 'x', c.attr);
    Picture picture;
    Rasterise(screen.Get(), font, Shown, picture);
    EXPECT_EQ(Line(picture, 0, 0, 0), c.line0);
    EXPECT_EQ(Line(picture, 0, 0, 14), c.line14);
  }
}

TEST(Rasteriser, ColoursReachTheHostsAsTheCgaPalette) {
  Picture picture{3, 1, {0, 6, 15}};
  uint8_t rgba[12];
  ToRgba(picture, rgba);
  EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + 12),
            (std::vector<uint8_t>{0, 0, 0, 255, 0xAA, 0x55, 0, 255, 255, 255, 255, 255}));
  uint32_t argb[3];
  ToArgb(picture, argb);
  EXPECT_EQ(argb[1], 0xFFAA5500u);
  EXPECT_EQ(argb[2], 0xFFFFFFFFu);
}

}  // namespace
}  // namespace daltrove
