// The renderer: frames to terminal bytes. Each colour tier's SGR for the same attribute,
// the monochrome display's rules, damaged cells only, blink phases, centring, the notice
// for a terminal too small and the redraw once it has grown, the cursor, the glyphs, and
// the 7-bit form on a terminal that does not decode UTF-8.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/Renderer.h"
#include "platform/terminal/SevenBitGlyphs.h"
#include "tests/terminal/TestTerminal.h"

namespace daltrove {
namespace {

// An 80 x 25 text screen for the renderer, blank in attribute 07h, cursor hidden.
class Screen {
 public:
  explicit Screen(uint8_t mode = 3) : cells_(2 * 80 * 25) {
    for (size_t i = 0; i < cells_.size(); i += 2) {
      cells_[i] = ' ';
      cells_[i + 1] = 0x07;
    }
    frame_ = Frame{cells_.data(), 80, 25, mode, false, 0, 0, 6, 7};
  }
  // Puts a text at a 0-based column and row.
  void Put(int column, int row, const std::string& text, uint8_t attr) {
    for (size_t k = 0; k < text.size(); ++k) {
      size_t i = 2 * (static_cast<size_t>(row) * 80 + static_cast<size_t>(column) + k);
      cells_[i] = static_cast<uint8_t>(text[k]);
      cells_[i + 1] = attr;
    }
  }
  Frame& frame() { return frame_; }
  uint8_t Char(int column, int row) const {
    return cells_[2 * (static_cast<size_t>(row) * 80 + static_cast<size_t>(column))];
  }

 private:
  std::vector<uint8_t> cells_;
  Frame frame_;
};

size_t Count(const std::string& haystack, const std::string& needle) {
  size_t count = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

// Renders the blank screen once, so that the next render shows only the change.
std::string RenderChange(Renderer& renderer, Screen& screen, int columns = 80, int rows = 25) {
  renderer.Render(screen.frame(), true, columns, rows);
  screen.Put(10, 5, "X", 0x1E);
  return renderer.Render(screen.frame(), true, columns, rows);
}

TEST(Renderer, EachTierWritesItsFormOfTheColours) {
  struct Case {
    ColourTier tier;
    const char* name;
    std::string sgr;  // yellow on blue, 1Eh
  };
  const Case cases[] = {
      {ColourTier::TrueColour, "truecolour", "\x1b[38;2;255;255;85;48;2;0;0;170m"},
      {ColourTier::Palette256, "256", "\x1b[38;5;227;48;5;19m"},
      {ColourTier::Ansi16, "16", "\x1b[93;44m"},
      {ColourTier::Ansi8, "8", "\x1b[1;33;44m"},
      {ColourTier::LinuxConsole, "linux", "\x1b[1;33;44m"},
      {ColourTier::Monochrome, "mono", "\x1b[0;1m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Renderer renderer(c.tier);
    Screen screen;
    EXPECT_EQ(Printable(RenderChange(renderer, screen)), Printable("\x1b[6;11H" + c.sgr + "X"));
  }
}

TEST(Renderer, CgaColoursAreExactInTrueColour) {
  Renderer renderer(ColourTier::TrueColour);
  EXPECT_EQ(Printable(renderer.Sgr(0x06, 3)), Printable("\x1b[38;2;170;85;0;48;2;0;0;0m"));
  EXPECT_EQ(Printable(renderer.Sgr(0x79, 3)), Printable("\x1b[38;2;85;85;255;48;2;170;170;170m"));
  EXPECT_EQ(Printable(renderer.Sgr(0xF8, 3)), Printable("\x1b[38;2;85;85;85;48;2;170;170;170m"));
}

TEST(Renderer, AnsiTiersMapCgaNumbersToAnsiNumbers) {
  Renderer sixteen(ColourTier::Ansi16);
  Renderer eight(ColourTier::Ansi8);
  // CGA 1 blue, 4 red, 6 brown, 3 cyan are ANSI 4, 1, 3, 6.
  EXPECT_EQ(Printable(sixteen.Sgr(0x41, 3)), Printable("\x1b[34;41m"));
  EXPECT_EQ(Printable(sixteen.Sgr(0x36, 3)), Printable("\x1b[33;46m"));
  EXPECT_EQ(Printable(sixteen.Sgr(0x0C, 3)), Printable("\x1b[91;40m"));
  EXPECT_EQ(Printable(eight.Sgr(0x0C, 3)), Printable("\x1b[1;31;40m"));
  EXPECT_EQ(Printable(eight.Sgr(0x04, 3)), Printable("\x1b[31;40m"));
}

TEST(Renderer, MonochromeFollowsTheMonochromeDisplay) {
  struct Case {
    uint8_t attr;
    std::string sgr;
    char shown;  // the character 'X' or, for an invisible cell, a space
  };
  const Case cases[] = {
      {0x07, "", 'X'},          {0x0F, "\x1b[0;1m", 'X'},   {0x70, "\x1b[0;7m", 'X'},
      {0x01, "\x1b[0;4m", 'X'}, {0x09, "\x1b[0;1;4m", 'X'}, {0x00, "\x1b[0m", ' '},
      {0x08, "\x1b[0m", ' '},   {0x80, "\x1b[0m", ' '},     {0x88, "\x1b[0m", ' '},
      {0x1F, "\x1b[0;1m", 'X'}, {0x71, "\x1b[0;4m", 'X'},   {0xF0, "\x1b[0;7m", 'X'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attr);
    Renderer renderer(ColourTier::Monochrome);
    Screen screen(7);
    renderer.Render(screen.frame(), true, 80, 25);
    screen.Put(0, 0, "X", c.attr);
    std::string out = renderer.Render(screen.frame(), true, 80, 25);
    // The blank screen is in the normal style already: no SGR for it.
    if (c.shown == ' ' && c.sgr == "\x1b[0m") {
      // Invisible on a blank screen: nothing changes, nothing is sent.
      EXPECT_EQ(Printable(out), "");
    } else {
      EXPECT_EQ(Printable(out), Printable("\x1b[H" + c.sgr + c.shown));
    }
  }
}

TEST(Renderer, ModeSevenIsMonochromeOnAColourTerminal) {
  Renderer renderer(ColourTier::TrueColour);
  EXPECT_EQ(Printable(renderer.Sgr(0x70, 7)), Printable("\x1b[0;7m"));
  EXPECT_EQ(Printable(renderer.Sgr(0x70, 3)), Printable("\x1b[38;2;0;0;0;48;2;170;170;170m"));
}

TEST(Renderer, OnlyDamagedCellsAreSent) {
  Renderer renderer(ColourTier::Ansi16);
  Screen screen;
  std::string first = renderer.Render(screen.frame(), true, 80, 25);
  EXPECT_EQ(first.rfind("\x1b[0m\x1b[2J", 0), 0u) << "a first frame starts with a clear";
  EXPECT_EQ(renderer.Render(screen.frame(), true, 80, 25), "")
      << "an unchanged frame sends nothing";

  screen.Put(3, 2, "ab", 0x1F);
  screen.Put(40, 2, "c", 0x1F);
  screen.Put(0, 24, "d", 0x4E);
  EXPECT_EQ(Printable(renderer.Render(screen.frame(), true, 80, 25)),
            Printable("\x1b[3;4H\x1b[97;44mab\x1b[35Cc\x1b[25H\x1b[93;41md"));
}

TEST(Renderer, OneSgrPerColourRun) {
  Renderer renderer(ColourTier::TrueColour);
  Screen screen;
  screen.Put(0, 0, std::string(80, '#'), 0x1F);
  screen.Put(0, 1, std::string(40, '#'), 0x1F);
  screen.Put(40, 1, std::string(40, '#'), 0x4E);
  std::string out = renderer.Render(screen.frame(), true, 80, 25);
  EXPECT_EQ(Count(out, "\x1b[38;2;255;255;255;48;2;0;0;170m"), 1u);
  EXPECT_EQ(Count(out, "\x1b[38;2;255;255;85;48;2;170;0;0m"), 1u);
  // The blank rest: its foreground does not show, so only the background is set.
  EXPECT_EQ(Count(out, "\x1b[48;2;0;0;0m"), 1u);
  EXPECT_EQ(Count(out, "\x1b[38;"), 2u);
}

TEST(Renderer, AColourChangeSendsOnlyTheHalfThatChanged) {
  struct Case {
    ColourTier tier;
    const char* name;
    std::string bytes;  // 1Fh "a", then 1Eh "b" (foreground only), then 7Eh "c" (background)
  };
  const Case cases[] = {
      {ColourTier::TrueColour, "truecolour",
       "\x1b[H\x1b[38;2;255;255;255;48;2;0;0;170ma\x1b[38;2;255;255;85mb"
       "\x1b[48;2;170;170;170mc"},
      {ColourTier::Palette256, "256",
       "\x1b[H\x1b[38;5;231;48;5;19ma\x1b[38;5;227mb\x1b[48;5;248mc"},
      {ColourTier::Ansi16, "16", "\x1b[H\x1b[97;44ma\x1b[93mb\x1b[47mc"},
      // Bright is bold on the console and on 8 colours: the intensity is sent where it
      // changes, from the normal grey of the blank screen to bright white here.
      {ColourTier::LinuxConsole, "linux", "\x1b[H\x1b[1;37;44ma\x1b[33mb\x1b[47mc"},
      {ColourTier::Ansi8, "8", "\x1b[H\x1b[1;37;44ma\x1b[33mb\x1b[47mc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Renderer renderer(c.tier);
    Screen screen;
    renderer.Render(screen.frame(), true, 80, 25);
    screen.Put(0, 0, "a", 0x1F);
    screen.Put(1, 0, "b", 0x1E);
    screen.Put(2, 0, "c", 0x7E);
    std::string out = renderer.Render(screen.frame(), true, 80, 25);
    EXPECT_EQ(Printable(out.substr(0, c.bytes.size())), Printable(c.bytes));
  }
}

TEST(Renderer, BlinkingCellsShowAndHideWithThePhase) {
  Renderer renderer(ColourTier::Ansi16);
  Screen screen;
  renderer.Render(screen.frame(), true, 80, 25);
  screen.Put(5, 0, "Hi", 0xCE);
  EXPECT_EQ(Printable(renderer.Render(screen.frame(), true, 80, 25)),
            Printable("\x1b[;6H\x1b[93;41mHi"));
  // The hidden phase keeps the background and drops the characters; the cursor stood
  // after them.
  EXPECT_EQ(Printable(renderer.Render(screen.frame(), false, 80, 25)), Printable("\b\b  "));
  EXPECT_EQ(renderer.Render(screen.frame(), false, 80, 25), "");
  EXPECT_EQ(Printable(renderer.Render(screen.frame(), true, 80, 25)), Printable("\b\bHi"));
}

TEST(Renderer, FrameIsCentredInALargerTerminal) {
  Renderer renderer(ColourTier::Ansi16);
  Screen screen;
  EXPECT_EQ(Printable(RenderChange(renderer, screen, 100, 30)),
            Printable("\x1b[8;21H\x1b[93;44mX"));
  Renderer odd(ColourTier::Ansi16);
  Screen other;
  EXPECT_EQ(Printable(RenderChange(odd, other, 81, 26)), Printable("\x1b[6;11H\x1b[93;44mX"));
}

TEST(Renderer, TooSmallShowsANoticeThenRedrawsWhenLargeEnough) {
  Renderer renderer(ColourTier::Ansi16);
  Screen screen;
  screen.Put(0, 0, "TOPLEFT", 0x1F);
  std::string notice = renderer.Render(screen.frame(), true, 60, 20);
  EXPECT_NE(notice.find("at least 80 x 25"), std::string::npos) << Printable(notice);
  EXPECT_NE(notice.find("60 x 20"), std::string::npos) << Printable(notice);
  EXPECT_EQ(notice.find("TOPLEFT"), std::string::npos);
  for (size_t at = notice.find("\x1b[2J") + 4; at < notice.size(); ++at) {
    ASSERT_NE(notice.substr(at, 5), "\x1b[21;") << "the notice stays within 20 rows";
  }
  EXPECT_EQ(renderer.Render(screen.frame(), true, 60, 20), "") << "nothing new while too small";
  std::string smaller = renderer.Render(screen.frame(), true, 30, 10);
  EXPECT_NE(smaller.find("30 x 10"), std::string::npos);

  std::string redraw = renderer.Render(screen.frame(), true, 80, 25);
  EXPECT_EQ(redraw.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_NE(redraw.find("TOPLEFT"), std::string::npos);
  EXPECT_EQ(Count(redraw, " "), 80u * 25u - 7u);
}

TEST(Renderer, OnTheLinuxConsoleANormalForegroundAfterABrightOneIsNotBold) {
  Renderer renderer(ColourTier::LinuxConsole);
  Screen screen;
  renderer.Render(screen.frame(), true, 80, 25);
  screen.Put(0, 0, "A", 0x1F);
  screen.Put(1, 0, "B", 0x17);
  EXPECT_EQ(Printable(renderer.Render(screen.frame(), true, 80, 25)),
            Printable("\x1b[H\x1b[1;37;44mA\x1b[22;37mB"));
}

// After a suspend the terminal was given back: the cursor shown and shaped as the user
// had it, the screen cleared. Invalidate makes the next frame set everything again.
TEST(Renderer, InvalidateForgetsTheCursorAndTheNotice) {
  Renderer renderer(ColourTier::Ansi16);
  Screen screen;
  Frame& frame = screen.frame();
  frame.cursorVisible = true;
  frame.cursorColumn = 5;
  frame.cursorRow = 2;
  renderer.Render(frame, true, 80, 25);
  renderer.Invalidate();
  std::string again = renderer.Render(frame, true, 80, 25);
  EXPECT_NE(again.find("\x1b[?25h"), std::string::npos) << Printable(again);
  EXPECT_NE(again.find("\x1b[3 q"), std::string::npos) << Printable(again);

  Renderer small(ColourTier::Ansi16);
  small.Render(frame, true, 60, 20);
  small.Invalidate();
  EXPECT_NE(small.Render(frame, true, 60, 20).find("60 x 20"), std::string::npos);
}

TEST(Renderer, CursorShownAtItsCellWithItsShape) {
  Renderer renderer(ColourTier::Ansi16);
  Screen screen;
  EXPECT_NE(renderer.Render(screen.frame(), true, 80, 25).find("\x1b[?25l"), std::string::npos);
  Frame& frame = screen.frame();
  frame.cursorVisible = true;
  frame.cursorColumn = 5;
  frame.cursorRow = 2;
  // The blank under it was cleared in the terminal's default foreground: it is written
  // again in its own, light grey, the colour of the cursor in many terminals.
  EXPECT_EQ(Printable(renderer.Render(frame, true, 80, 25)),
            Printable("\x1b[3;6H\x1b[37m \b\x1b[3 q\x1b[?25h"));
  frame.cursorStart = 0;
  EXPECT_EQ(Printable(renderer.Render(frame, true, 80, 25)), Printable("\x1b[1 q"));
  frame.cursorColumn = 6;
  EXPECT_EQ(renderer.Render(frame, true, 100, 25).rfind("\x1b[0m\x1b[2J", 0), 0u) << "resized";
  frame.cursorVisible = false;
  EXPECT_EQ(Printable(renderer.Render(frame, true, 100, 25)), Printable("\x1b[?25l"));
}

TEST(Renderer, GlyphsComeFromCodePage437) {
  Renderer renderer(ColourTier::Ansi16);
  Screen screen;
  renderer.Render(screen.frame(), true, 80, 25);
  screen.Put(0, 0, std::string("\035\021\260\001\177") + std::string(1, '\0') + "\333", 0x07);
  // The blank screen set no foreground (its blanks show none); the NUL shows as a blank,
  // and the one unchanged cell is written again rather than moved over.
  EXPECT_EQ(Printable(renderer.Render(screen.frame(), true, 80, 25)),
            Printable("\x1b[H\x1b[37m\xe2\x86\x94\xe2\x97\x84\xe2\x96\x91\xe2\x98\xba"
                      "\xe2\x8c\x82 \xe2\x96\x88"));
}

TEST(Renderer, MainScreenLinesHoldTheRowsInUse) {
  Renderer renderer(ColourTier::Ansi16);
  Screen screen(2);
  screen.Put(3, 18, "\311\315\273", 0x0F);
  screen.Put(3, 19, "\272", 0x0F);
  screen.Put(9, 20, "Oops", 0x0F);
  EXPECT_EQ(Printable(renderer.MainScreenLines(screen.frame(), 80)),
            Printable("   \x1b[97;40m\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\x1b[0m\r\n"
                      "   \x1b[97;40m\xe2\x95\x91\x1b[0m\r\n"
                      "         \x1b[97;40mOops\x1b[0m\r\n"));
  // Centred as the frame was in a wider terminal.
  EXPECT_EQ(renderer.MainScreenLines(screen.frame(), 100).rfind("             \x1b[97;40m", 0), 0u);
}

// Each CP437 code, on rows 0-3 in changing colours, then a row where lines and
// lower-case letters meet: the 7-bit form has to change sets between them.
void PutEveryCode(Screen& screen) {
  constexpr uint8_t attrs[] = {0x07, 0x1E, 0x70, 0x4F};
  for (int code = 0; code < 256; ++code)
    screen.Put(code % 80, code / 80, std::string(1, static_cast<char>(code)), attrs[code % 4]);
  screen.Put(0, 5, "\311\315 ab_\315\273 A\304B\304c \372~\376", 0x1F);
}

// The terminal shows, at every cell of the frame, the table's glyph for its code.
void ExpectShowsTheTable(const TestTerminal& terminal, const Screen& screen) {
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      const SevenBitGlyph& glyph = Cp437SevenBit[screen.Char(column, row)];
      char32_t shown = glyph.graphics ? DecGraphicsGlyph(glyph.ch) : glyph.ch;
      ASSERT_EQ(terminal.At(column, row), shown) << "column " << column << ", row " << row;
    }
  }
}

TEST(Renderer, SevenBitFormShowsTheTableOnATerminalWithoutUtf8) {
  const ColourTier tiers[] = {ColourTier::TrueColour,   ColourTier::Palette256,
                              ColourTier::Ansi16,       ColourTier::Ansi8,
                              ColourTier::LinuxConsole, ColourTier::Monochrome};
  for (ColourTier tier : tiers) {
    SCOPED_TRACE(static_cast<int>(tier));
    Renderer renderer(tier, GlyphEncoding::DecGraphics);
    Screen screen;
    PutEveryCode(screen);
    TestTerminal terminal(80, 25, {.utf8 = false});
    terminal.Feed(renderer.Render(screen.frame(), true, 80, 25));
    ExpectShowsTheTable(terminal, screen);

    // Damaged cells only, from whatever set the last frame left in G0; the DEC set last.
    screen.Put(0, 0, "\304", 0x07);
    screen.Put(40, 5, "\305x\305X\333", 0x1F);
    terminal.Feed(renderer.Render(screen.frame(), true, 80, 25));
    ExpectShowsTheTable(terminal, screen);

    // After a stop the restore gave G0 back to ASCII; Invalidate sends every set again,
    // the DEC set first of all.
    terminal.Feed(AsciiSet);
    renderer.Invalidate();
    terminal.Feed(renderer.Render(screen.frame(), true, 80, 25));
    ExpectShowsTheTable(terminal, screen);

    // The notice is text: in ASCII, whatever set the frame left.
    terminal.Feed(renderer.Render(screen.frame(), true, 60, 20));
    EXPECT_NE((terminal.RowText(0) + terminal.RowText(1)).find("at least 80 x 25"),
              std::string::npos)
        << terminal.RowText(0);
    terminal.Feed(renderer.Render(screen.frame(), true, 80, 25));
    ExpectShowsTheTable(terminal, screen);

    // Only printable 7-bit bytes, escape sequences and the cursor moves CR, LF and BS: no
    // other control code, no C1 byte.
    EXPECT_EQ(terminal.Controls(), 0);
    EXPECT_EQ(terminal.EightBit(), 0);
  }
}

TEST(Renderer, SevenBitMainScreenLinesEndInAscii) {
  Renderer renderer(ColourTier::Ansi16, GlyphEncoding::DecGraphics);
  Screen screen(2);
  screen.Put(3, 18, "\311\315\273", 0x0F);
  screen.Put(3, 19, "\272 Oops \272", 0x0F);
  TestTerminal terminal(80, 25, {.utf8 = false});  // from ASCII, as the restore before them left it
  terminal.Feed(renderer.MainScreenLines(screen.frame(), 80));
  EXPECT_EQ(terminal.RowText(0), "   \u250c\u2500\u2510" + std::string(74, ' '));
  EXPECT_EQ(terminal.RowText(1), "   \u2502 Oops \u2502" + std::string(69, ' '));
  EXPECT_FALSE(terminal.Graphics()) << "the shell's text would come out in lines";
  EXPECT_EQ(terminal.CursorControls(), 4) << "CR LF after each line, nothing else";
  EXPECT_EQ(terminal.Controls(), 0);
  EXPECT_EQ(terminal.EightBit(), 0);
}

TEST(Renderer, LinuxPaletteIsTheCgaPalette) {
  std::string palette = LinuxPaletteSequence();
  EXPECT_EQ(Count(palette, "\x1b]P"), 16u);
  EXPECT_NE(palette.find("\x1b]P3AA5500"), std::string::npos);  // ANSI 3 is CGA brown
  EXPECT_NE(palette.find("\x1b]P40000AA"), std::string::npos);
  EXPECT_NE(palette.find("\x1b]PBFFFF55"), std::string::npos);
  EXPECT_NE(palette.find("\x1b]P8555555"), std::string::npos);
}

}  // namespace
}  // namespace daltrove
