// What the terminal shows after each frame, cell by cell, against the frame itself: every
// colour tier, both glyph forms, with and without REP and erasing in colour, in a terminal
// of the frame's size and in a larger one. Then each encoding on its own: used where the
// terminal has it and only there, and shorter than what it stands for.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Cp437.h"
#include "platform/terminal/Renderer.h"
#include "platform/terminal/SevenBitGlyphs.h"
#include "tests/terminal/TestTerminal.h"

namespace daltrove {
namespace {

// An 80 x 25 text screen, blank in attribute 07h, cursor hidden.
class Cells {
 public:
  Cells() : bytes_(2 * 80 * 25) {
    Fill(0, 0, 80, 25, ' ', 0x07);
    frame_ = Frame{bytes_.data(), 80, 25, 3, false, 0, 0, 6, 7};
  }
  void Put(int column, int row, const std::string& text, uint8_t attr) {
    for (size_t k = 0; k < text.size(); ++k) Set(column + static_cast<int>(k), row, text[k], attr);
  }
  void Fill(int column, int row, int width, int height, char ch, uint8_t attr) {
    for (int y = row; y < row + height; ++y) {
      for (int x = column; x < column + width; ++x) Set(x, y, ch, attr);
    }
  }
  void Attr(int column, int row, int width, uint8_t attr) {
    for (int x = column; x < column + width; ++x) bytes_[Index(x, row) + 1] = attr;
  }
  uint8_t Char(int column, int row) const { return bytes_[Index(column, row)]; }
  uint8_t AttrAt(int column, int row) const { return bytes_[Index(column, row) + 1]; }
  Frame& frame() { return frame_; }

 private:
  static size_t Index(int column, int row) { return 2 * static_cast<size_t>(row * 80 + column); }
  void Set(int column, int row, char ch, uint8_t attr) {
    bytes_[Index(column, row)] = static_cast<uint8_t>(ch);
    bytes_[Index(column, row) + 1] = attr;
  }
  std::vector<uint8_t> bytes_;
  Frame frame_;
};

// The renderer and a terminal that can do what it is told the terminal does.
struct Setup {
  ColourTier tier;
  GlyphEncoding glyphs;
  Encodings encodings;
  int columns;
  int rows;

  TestTerminal::Features Features() const {
    using Repeat = TestTerminal::Repeat;
    Repeat repeat = encodings.repeatOthers  ? Repeat::Any
                    : encodings.repeatAscii ? Repeat::AsciiOnly
                                            : Repeat::None;
    return {glyphs == GlyphEncoding::Utf8, repeat, encodings.eraseInColour};
  }
  std::string Name() const {
    return "tier " + std::to_string(static_cast<int>(tier)) +
           (glyphs == GlyphEncoding::Utf8 ? ", UTF-8" : ", 7-bit") +
           (encodings.repeatAscii ? ", REP of ASCII" : "") +
           (encodings.repeatOthers ? ", REP of others" : "") +
           (encodings.eraseInColour ? ", bce" : "") + ", " + std::to_string(columns) + "x" +
           std::to_string(rows);
  }
};

// Checks every cell of the terminal against the frame: the glyph of its code (a blank
// where it is hidden in the blink phase or shows nothing), and the rendition a complete
// SGR of its attribute gives on a fresh terminal; of a blank only what shows, the
// background, or in monochrome reverse video and underline, and under a visible cursor,
// which many terminals draw in the cell's foreground, the foreground too. A terminal a
// row short shows the frame from its second row.
class Checker {
 public:
  Checker(const Setup& setup, const Renderer& renderer) : setup_(setup), renderer_(renderer) {}

  void Expect(const TestTerminal& terminal, Cells& cells, bool blinkVisible) {
    const Frame& frame = cells.frame();
    bool mono = frame.mode == 7 || setup_.tier == ColourTier::Monochrome;
    int first = setup_.rows == 24 ? 1 : 0;
    int left = (setup_.columns - 80) / 2;
    int top = (setup_.rows - 25 + first) / 2 - first;
    for (int row = first; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        uint8_t ch = cells.Char(column, row);
        uint8_t attr = cells.AttrAt(column, row);
        bool hidden = (attr & 0x80) != 0 && !blinkVisible;
        bool invisible = mono && !MonoLookOf(attr).visible;
        if (ch == 0 || hidden || invisible) ch = ' ';
        char32_t glyph = Glyph(ch);
        const Look& shown = terminal.LookAt(left + column, top + row);
        Look want = Reference(attr, frame.mode);
        bool same = terminal.At(left + column, top + row) == glyph;
        if (ch != ' ') {
          same = same && shown == want;
        } else if (mono) {
          same = same && shown.reverse == (want.reverse && !invisible) &&
                 shown.underline == (want.underline && !hidden && !invisible);
        } else {
          bool cursor =
              frame.cursorVisible && column == frame.cursorColumn && row == frame.cursorRow;
          same = same && shown.bg == want.bg && (!cursor || shown.fg == want.fg);
        }
        if (!same) {
          char32_t at = terminal.At(left + column, top + row);
          FAIL() << "column " << column << ", row " << row << ": shows U+" << std::hex
                 << static_cast<uint32_t>(at) << " in " << Describe(shown) << ", wants U+"
                 << static_cast<uint32_t>(glyph) << " in " << Describe(want);
        }
      }
    }
    if (frame.cursorVisible) {
      ASSERT_TRUE(terminal.CursorVisible());
      ASSERT_EQ(terminal.CursorColumn(), left + frame.cursorColumn);
      ASSERT_EQ(terminal.CursorRow(), top + frame.cursorRow);
    }
    // Around a centred frame the terminal keeps its own blank cells.
    for (int row = 0; row < setup_.rows; ++row) {
      for (int column = 0; column < setup_.columns; ++column) {
        bool inside = column >= left && column < left + 80 && row >= top + first && row < top + 25;
        if (inside) continue;
        ASSERT_EQ(terminal.At(column, row), U' ') << "column " << column << ", row " << row;
        ASSERT_EQ(Describe(terminal.LookAt(column, row)), Describe(Look{}))
            << "column " << column << ", row " << row;
      }
    }
    ASSERT_EQ(terminal.Unknown(), 0) << "a sequence the terminal does not know";
  }

 private:
  char32_t Glyph(uint8_t ch) const {
    if (setup_.glyphs == GlyphEncoding::Utf8) return Cp437ToUnicode[ch];
    const SevenBitGlyph& glyph = Cp437SevenBit[ch];
    return glyph.graphics ? DecGraphicsGlyph(glyph.ch) : static_cast<char32_t>(glyph.ch);
  }
  Look Reference(uint8_t attr, uint8_t mode) {
    int key = attr | mode << 8;
    auto found = references_.find(key);
    if (found != references_.end()) return found->second;
    TestTerminal fresh(1, 1, setup_.Features());
    fresh.Feed("\x1b[0m" + renderer_.Sgr(attr, mode) + "A");
    return references_[key] = fresh.LookAt(0, 0);
  }

  Setup setup_;
  const Renderer& renderer_;
  std::map<int, Look> references_;
};

// A session's screens: a title over a backdrop, a highlight that moves, changes with gaps
// of every size, blank runs, a blinking warning in both phases, a foreground change of
// blanks, the monochrome mode and back, and the way back to the title.
void RunScenes(const Setup& setup) {
  SCOPED_TRACE(setup.Name());
  Renderer renderer(setup.tier, setup.glyphs, setup.encodings);
  TestTerminal terminal(setup.columns, setup.rows, setup.Features());
  Checker checker(setup, renderer);
  Cells cells;
  int step = 0;
  auto show = [&](bool blinkVisible = true) {
    SCOPED_TRACE("scene " + std::to_string(++step));
    terminal.Feed(renderer.Render(cells.frame(), blinkVisible, setup.columns, setup.rows));
    checker.Expect(terminal, cells, blinkVisible);
  };
  show();

  cells.Fill(0, 0, 80, 1, ' ', 0x70);
  cells.Put(2, 0, "Length  Area  Volume", 0x70);
  cells.Fill(0, 1, 80, 23, '\260', 0x17);
  cells.Fill(20, 8, 40, 7, ' ', 0x1F);
  cells.Put(20, 8, "\311" + std::string(38, '\315') + "\273", 0x1F);
  for (int row = 9; row < 14; ++row) {
    cells.Put(20, row, "\272", 0x1F);
    cells.Put(59, row, "\272", 0x1F);
    cells.Attr(60, row, 2, 0x08);
  }
  cells.Put(20, 14, "\310" + std::string(38, '\315') + "\274", 0x1F);
  cells.Put(36, 10, "Daltrove", 0x1E);
  cells.Put(0, 24, "F1 Help", 0x07);
  show();

  for (int row = 9; row < 14; ++row) {
    cells.Attr(22, row, 30, 0x70);
    show();
    cells.Attr(22, row, 30, 0x1F);
  }
  show();

  // Gaps of 1, 2, 3 and 10 unchanged cells between changes, in several colours.
  cells.Put(10, 5, "a", 0x1E);
  cells.Put(12, 5, "b", 0x1E);
  cells.Put(15, 5, "\315", 0x4F);
  cells.Put(19, 5, "c", 0x1E);
  cells.Put(30, 5, "d", 0x2A);
  cells.Put(31, 6, "\260\260", 0x17);  // unchanged: already shown so
  show();

  // Blank runs: with more to write after them on the row, and to the row's end.
  cells.Fill(10, 20, 21, 1, ' ', 0x40);
  cells.Put(35, 20, "after", 0x4E);
  cells.Fill(60, 20, 20, 1, ' ', 0x20);
  cells.Fill(0, 21, 80, 1, ' ', 0x30);
  show();

  cells.Put(30, 12, "Warning!", 0xCE);
  show(true);
  show(false);
  show(false);
  show(true);

  // Blanks whose foreground changes and background stays show the same.
  cells.Fill(10, 20, 21, 1, ' ', 0x4E);
  show();

  // An entry field after a yellow word: the cursor on its first blank, then on the next
  // after a digit is typed, then on a blank of the row below that no frame rewrites.
  cells.Put(10, 16, "Enter", 0x5E);
  cells.Fill(16, 16, 12, 1, ' ', 0x70);
  cells.frame().cursorVisible = true;
  cells.frame().cursorColumn = 16;
  cells.frame().cursorRow = 16;
  show();
  cells.Put(16, 16, "7", 0x70);
  cells.frame().cursorColumn = 17;
  show();
  cells.frame().cursorColumn = 16;
  cells.frame().cursorRow = 21;
  show();
  cells.frame().cursorVisible = false;
  show();

  cells.frame().mode = 7;
  show();
  cells.frame().mode = 3;
  show();

  cells.Fill(0, 1, 80, 23, '\260', 0x17);
  show();
  renderer.Invalidate();
  show();
}

TEST(RendererScreen, EveryCellShowsTheFrameAfterEveryFrame) {
  const ColourTier tiers[] = {ColourTier::TrueColour,   ColourTier::Palette256,
                              ColourTier::Ansi16,       ColourTier::Ansi8,
                              ColourTier::LinuxConsole, ColourTier::Monochrome};
  // (repeatAscii, repeatOthers, eraseInColour): the forms the start-up probe and the
  // terminfo entry can give.
  const Encodings encodings[] = {{false, false, false}, {true, false, false}, {true, true, false},
                                 {false, false, true},  {true, false, true},  {true, true, true}};
  for (ColourTier tier : tiers) {
    for (GlyphEncoding glyphs : {GlyphEncoding::Utf8, GlyphEncoding::DecGraphics}) {
      for (const Encodings& e : encodings) {
        RunScenes({tier, glyphs, e, 80, 25});
        RunScenes({tier, glyphs, e, 100, 30});
        if (HasFatalFailure()) return;
      }
    }
  }
}

// One row changed on a blank screen, rendered with the given encodings.
std::string RenderRow(Encodings encodings, const std::string& text, uint8_t attr,
                      ColourTier tier = ColourTier::Ansi16, int column = 0,
                      GlyphEncoding glyphs = GlyphEncoding::Utf8) {
  Renderer renderer(tier, glyphs, encodings);
  Cells cells;
  renderer.Render(cells.frame(), true, 80, 25);
  cells.Put(column, 3, text, attr);
  return renderer.Render(cells.frame(), true, 80, 25);
}

TEST(RendererScreen, RepeatsRunsOnlyOfTheGlyphsTheTerminalRepeats) {
  const std::string shade = "\xe2\x96\x91";  // U+2591, CP437 B0h
  std::string row(80, '\260');
  EXPECT_EQ(Printable(RenderRow({true, true, false}, row, 0x17)),
            Printable("\x1b[4H\x1b[37;44m" + shade + "\x1b[79b"));
  // Three cells of a three-byte glyph are repeated; three ASCII letters are shorter as
  // they are, six no longer.
  EXPECT_NE(RenderRow({true, true, false}, "\260\260\260", 0x17).find(shade + "\x1b[2b"),
            std::string::npos);
  EXPECT_EQ(Printable(RenderRow({true, true, false}, "xxx", 0x17)),
            Printable("\x1b[4H\x1b[37;44mxxx"));
  EXPECT_EQ(Printable(RenderRow({true, true, false}, "xxxxxx", 0x17)),
            Printable("\x1b[4H\x1b[37;44mx\x1b[5b"));
  // A terminal that repeats only ASCII, as tmux 3.3 does, gets no REP after the shade;
  // one that repeats nothing, as GNU screen, none at all; the 7-bit form none after a
  // glyph of the DEC set.
  const struct {
    const char* name;
    Encodings encodings;
    GlyphEncoding glyphs;
    std::string row;
    bool repeated;
  } cases[] = {
      {"shade, any glyph repeated", {true, true, false}, GlyphEncoding::Utf8, row, true},
      {"shade, ASCII repeated", {true, false, false}, GlyphEncoding::Utf8, row, false},
      {"letters, ASCII repeated", {true, false, false}, GlyphEncoding::Utf8, "xxxxxx", true},
      {"letters, nothing repeated", {false, false, false}, GlyphEncoding::Utf8, "xxxxxx", false},
      {"shade, nothing repeated", {false, false, false}, GlyphEncoding::Utf8, row, false},
      {"7-bit shade", {true, true, false}, GlyphEncoding::DecGraphics, row, false},
      {"7-bit letters", {true, false, false}, GlyphEncoding::DecGraphics, "xxxxxx", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = RenderRow(c.encodings, c.row, 0x17, ColourTier::Ansi16, 0, c.glyphs);
    EXPECT_EQ(bytes.find('b') != std::string::npos, c.repeated) << Printable(bytes);
  }
}

// The common 80 x 24 terminal, and a wider one of 24 rows: rows 2 to 25 are shown while
// row 1 holds only blanks and shade, the cursor a row up; anything else on row 1 brings
// the notice, and its going the frame again. Two rows short is the notice.
TEST(RendererScreen, ATerminalARowShortLeavesOutATopRowOfBackdrop) {
  for (int columns : {80, 100}) {
    SCOPED_TRACE(columns);
    struct Setup setup {
      ColourTier::Palette256, GlyphEncoding::Utf8, {true, true, true}, columns, 24
    };
    Renderer renderer(setup.tier, setup.glyphs, setup.encodings);
    TestTerminal terminal(columns, 24, setup.Features());
    Checker checker(setup, renderer);
    Cells cells;
    cells.Fill(0, 0, 80, 25, '\260', 0x17);
    cells.Fill(10, 0, 5, 1, ' ', 0x30);
    cells.Fill(0, 1, 80, 2, ' ', 0x1F);
    cells.Put(3, 1, "Length", 0x1E);
    cells.Fill(0, 24, 80, 1, ' ', 0x30);
    cells.Put(0, 24, "Enter the value to convert.", 0x30);
    cells.Fill(20, 14, 12, 1, ' ', 0x70);
    Frame& frame = cells.frame();
    frame.cursorVisible = true;
    frame.cursorColumn = 20;
    frame.cursorRow = 14;
    terminal.Feed(renderer.Render(frame, true, columns, 24));
    EXPECT_FALSE(renderer.ShowsNotice());
    checker.Expect(terminal, cells, true);
    if (HasFatalFailure()) return;

    cells.Put(40, 0, "Help", 0x1E);
    terminal.Feed(renderer.Render(frame, true, columns, 24));
    EXPECT_TRUE(renderer.ShowsNotice());
    EXPECT_NE(terminal.RowText(0).find("at least 80 x 25"), std::string::npos)
        << terminal.RowText(0);

    cells.Put(40, 0, "\260\260  ", 0x17);
    terminal.Feed(renderer.Render(frame, true, columns, 24));
    EXPECT_FALSE(renderer.ShowsNotice());
    checker.Expect(terminal, cells, true);
    if (HasFatalFailure()) return;

    renderer.Render(frame, true, columns, 23);
    EXPECT_TRUE(renderer.ShowsNotice());
  }
}

TEST(RendererScreen, ErasesBlankRunsOnlyWhereTheTerminalErasesInColour) {
  // A blank run at the end of the changes of its row: erased, the cursor left at its start.
  EXPECT_EQ(Printable(RenderRow({false, false, true}, "ab" + std::string(30, ' '), 0x47)),
            Printable("\x1b[4H\x1b[37;41mab\x1b[30X"));
  std::string spaces = RenderRow({false, false, false}, "ab" + std::string(30, ' '), 0x47);
  EXPECT_EQ(spaces.find('X'), std::string::npos) << Printable(spaces);
  // With more on the row after it, the move after the erase is counted in: erased and
  // moved over where that is shorter than the spaces.
  EXPECT_EQ(Printable(RenderRow({false, false, true}, std::string(20, ' ') + "z", 0x47)),
            Printable("\x1b[4H\x1b[41m\x1b[20X\x1b[20C\x1b[37mz"));
  // One blank between glyphs is a space.
  EXPECT_EQ(Printable(RenderRow({false, false, true}, "a b", 0x47)),
            Printable("\x1b[4H\x1b[37;41ma b"));
  // The monochrome display erases in no colour: its blanks are written.
  std::string mono =
      RenderRow({false, false, true}, "a" + std::string(30, ' '), 0x70, ColourTier::Monochrome);
  EXPECT_EQ(mono.find('X'), std::string::npos) << Printable(mono);
}

TEST(RendererScreen, AWholeRedrawClearsInTheCommonestBackground) {
  Renderer renderer(ColourTier::Ansi16, GlyphEncoding::Utf8, {false, false, true});
  Cells cells;
  cells.Fill(0, 0, 80, 25, ' ', 0x1F);
  cells.Put(5, 5, "hi", 0x1F);
  EXPECT_EQ(Printable(renderer.Render(cells.frame(), true, 80, 25)),
            Printable("\x1b[0;44m\x1b[2J\x1b[6;6H\x1b[97mhi\x1b[?25l"));
  // Where the terminal erases in its default colours every cell is written.
  Renderer plain(ColourTier::Ansi16);
  std::string all = plain.Render(cells.frame(), true, 80, 25);
  EXPECT_EQ(all.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_GT(all.size(), 80u * 25u);
}

TEST(RendererScreen, GapsOfUpToThreeCellsAreRewrittenWhereShorter) {
  struct Case {
    const char* name;
    std::string row;  // written over a blank screen in 07h; '.' stays blank
    std::string bytes;
  };
  const Case cases[] = {
      {"gap of 1", "a.b", "\x1b[4H\x1b[37ma b"},
      {"gap of 3", "a...b", "\x1b[4H\x1b[37ma   b"},
      {"gap of 4: moved over", "a....b", "\x1b[4H\x1b[37ma\x1b[4Cb"},
      {"gap of 9", "a.........b", "\x1b[4H\x1b[37ma\x1b[9Cb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Renderer renderer(ColourTier::Ansi16);
    Cells cells;
    renderer.Render(cells.frame(), true, 80, 25);
    for (size_t i = 0; i < c.row.size(); ++i) {
      if (c.row[i] != '.') cells.Put(static_cast<int>(i), 3, std::string(1, c.row[i]), 0x07);
    }
    EXPECT_EQ(Printable(renderer.Render(cells.frame(), true, 80, 25)), Printable(c.bytes));
  }
  // Three cells of three-byte glyphs take longer to write than the move over them.
  Renderer renderer(ColourTier::Ansi16);
  Cells cells;
  cells.Fill(0, 3, 80, 1, '\315', 0x07);
  renderer.Render(cells.frame(), true, 80, 25);
  cells.Put(0, 3, "a", 0x07);
  cells.Put(4, 3, "b", 0x07);
  EXPECT_EQ(Printable(renderer.Render(cells.frame(), true, 80, 25)), Printable("\x1b[4Ha\x1b[3Cb"));
}

// From the cell after one written to the next one written, the shortest move a terminal
// understands: line feeds and backspaces, CR, the relative and the absolute moves along
// the row and the column, a position with its parameters of 1 left out; after the last
// column, whose cursor is not relied on, only what does not need its column.
TEST(RendererScreen, EachMoveIsTheShortestATerminalUnderstands) {
  struct Case {
    const char* name;
    int fromColumn;  // the cell written first; the move starts after it
    int fromRow;
    int column;  // the cell written next
    int row;
    int terminalColumns;  // the frame centred in a terminal this wide, 30 rows high if
                          // wider than 80
    std::string move;
  };
  // clang-format off
  const Case cases[] = {
      {"down a row",                     10, 5, 11, 6,  80, "\n"},
      {"down a row, back one",           10, 5, 10, 6,  80, "\n\b"},
      {"two rows down, column 1",        10, 5,  0, 7,  80, "\n\n\r"},
      {"ten rows down, column 1",        10, 5,  0, 15, 80, "\x1b[16H"},
      {"back three",                     10, 5,  8, 5,  80, "\b\b\b"},
      {"back four",                      10, 5,  7, 5,  80, "\x1b[4D"},
      {"up a row, back two",             40, 10, 39, 9, 80, "\x1b[A\b\b"},
      {"far up and back",                40, 10, 20, 4, 80, "\x1b[5;21H"},
      {"the top row",                    10, 5, 30, 0,  80, "\x1b[;31H"},
      {"the first cell",                 10, 5,  0, 0,  80, "\x1b[H"},
      {"after the last column, a row down", 79, 5, 3, 6, 80, "\n\x1b[4G"},
      {"after the last column, row start",  79, 5, 0, 6, 80, "\n\r"},
      {"centred: two rows down, frame column 0", 10, 5, 0, 7, 100, "\n\n\x1b[11D"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int rows = c.terminalColumns > 80 ? 30 : 25;
    Renderer renderer(ColourTier::Ansi16);
    TestTerminal terminal(c.terminalColumns, rows, {});
    Cells cells;
    terminal.Feed(renderer.Render(cells.frame(), true, c.terminalColumns, rows));
    cells.Put(c.fromColumn, c.fromRow, "A", 0x07);
    terminal.Feed(renderer.Render(cells.frame(), true, c.terminalColumns, rows));
    cells.Put(c.column, c.row, "B", 0x07);
    std::string bytes = renderer.Render(cells.frame(), true, c.terminalColumns, rows);
    EXPECT_EQ(Printable(bytes), Printable(c.move + "B"));
    terminal.Feed(bytes);
    int left = (c.terminalColumns - 80) / 2;
    int top = (rows - 25) / 2;
    EXPECT_EQ(terminal.At(left + c.column, top + c.row), U'B');
    EXPECT_EQ(terminal.At(left + c.fromColumn, top + c.fromRow), U'A');
    EXPECT_EQ(terminal.Unknown(), 0);
  }
}

TEST(RendererScreen, ABlanksForegroundIsLeftAsItIs) {
  for (ColourTier tier : {ColourTier::TrueColour, ColourTier::Palette256, ColourTier::Ansi16,
                          ColourTier::Ansi8, ColourTier::LinuxConsole}) {
    SCOPED_TRACE(static_cast<int>(tier));
    Renderer renderer(tier);
    Cells cells;
    cells.Fill(0, 0, 80, 25, ' ', 0x17);
    renderer.Render(cells.frame(), true, 80, 25);
    cells.Fill(0, 0, 80, 25, ' ', 0x1E);
    EXPECT_EQ(Printable(renderer.Render(cells.frame(), true, 80, 25)), "");
  }
}

TEST(RendererScreen, AnUnchangedFrameSendsNothingInEitherPhaseWithoutBlink) {
  Renderer renderer(ColourTier::Palette256, GlyphEncoding::Utf8, {true, true, true});
  Cells cells;
  cells.Fill(0, 1, 80, 23, '\260', 0x17);
  renderer.Render(cells.frame(), true, 80, 25);
  EXPECT_EQ(renderer.Render(cells.frame(), true, 80, 25), "");
  EXPECT_EQ(renderer.Render(cells.frame(), false, 80, 25), "");
  // A blinking cell on row 12: a phase change sends that row's change only.
  cells.Put(30, 12, "!", 0x9E);
  renderer.Render(cells.frame(), false, 80, 25);
  EXPECT_EQ(Printable(renderer.Render(cells.frame(), true, 80, 25)),
            Printable("\b\x1b[38;5;227m!"));
}

}  // namespace
}  // namespace daltrove
