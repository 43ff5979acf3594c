// Start-up and the ordinary end: the title box and its guarded first seconds, the
// switches and the colour scheme they choose, and the user's screen given back.

#include <gtest/gtest.h>

#include <string>

#include "app/CategoryBar.h"
#include "app/StartUp.h"
#include "platform/Bios.h"
#include "platform/Console.h"
#include "platform/Machine.h"
#include "tests/support/Palette.h"
#include "tests/support/Session.h"
#include "ui/Keyboard.h"

namespace daltrove {
namespace {

using namespace stroke;

// Two seconds in, the box is up and still ignores keys. Columns and rows count from one here, so
// the screen runs from 1,1 to 80,25.
TEST(TitleBox, StandsOverTheBackdropWithItsShadow) {
  RunResult run = RunDaltrove(StoppedAt(2000));
  // Stopping at the time limit shows that the program was still running, so the cells are those of
  // the open box.
  ASSERT_EQ(run.reason, StopReason::TimeLimit);
  // The backdrop of light shade in every cell the box leaves alone.
  for (auto [column, row] : {std::pair{1, 1}, {80, 1}, {1, 25}, {80, 25}, {4, 16}, {78, 9}}) {
    SCOPED_TRACE(testing::Message() << column << "," << row);
    EXPECT_EQ(run.Char(column, row), 176);
    EXPECT_EQ(run.Attr(column, row), ColourScreen.backdrop);
  }
  // A frame of solid blocks one cell outside the interior (columns 5-76, rows 10-14).
  EXPECT_EQ(run.Text(4, 9, 4), "\333\337\337\337");
  // Character 219 is the full block, written \333 in octal in the strings. The top edge uses the
  // upper half block \337 and the bottom edge the lower half block \334.
  EXPECT_EQ(run.Char(77, 9), 219);
  EXPECT_EQ(run.Char(4, 12), 219);
  EXPECT_EQ(run.Char(77, 12), 219);
  EXPECT_EQ(run.Text(4, 15, 3), "\333\334\334");
  EXPECT_EQ(run.Char(77, 15), 219);
  EXPECT_EQ(run.Attr(4, 9), ColourScreen.titleFrame);
  EXPECT_EQ(run.Attr(77, 15), ColourScreen.titleFrame);
  EXPECT_EQ(run.Attr(5, 10), ColourScreen.titleFill);
  EXPECT_EQ(run.Text(5, 12, 72), std::string(72, ' '));
  // The title and the first banner line.
  EXPECT_EQ(run.Text(18, 11, 8), "Daltrove");
  EXPECT_EQ(run.Attr(18, 11), ColourScreen.titleText);
  EXPECT_EQ(run.Attr(25, 11), ColourScreen.titleText);
  EXPECT_EQ(run.Text(8, 13, 66), BannerLine1());
  EXPECT_EQ(run.Attr(8, 13), ColourScreen.titleFill);
  EXPECT_EQ(run.Attr(73, 13), ColourScreen.titleFill);
  // The shadow: two columns on the right and the row below, the backdrop still readable.
  EXPECT_EQ(run.Char(78, 10), 176);
  // Only the attribute changes under the shadow. The cell keeps the backdrop's character 176, as
  // the line above checks.
  EXPECT_EQ(run.Attr(78, 10), ShadowCell);
  EXPECT_EQ(run.Attr(79, 16), ShadowCell);
  EXPECT_EQ(run.Attr(6, 16), ShadowCell);
  // The shadow's bottom row starts two columns to the right of the frame's left edge at column 4,
  // so column 5 is still plain backdrop.
  EXPECT_EQ(run.Attr(5, 16), ColourScreen.backdrop);
}

// The title box over the backdrop, every cell of the screen, in a palette.
ExpectedScreen TitleBoxScreen(const Palette& p) {
  // Later calls overwrite earlier ones, so the fill goes in before the title and banner. The frame
  // is 1 + 72 + 1 = 74 cells wide, columns 4 to 77, and the shadow row has the same width moved
  // two to the right, columns 6 to 79.
  ExpectedScreen screen{UniformScreen(176, p.backdrop)};
  screen.Put("\333" + std::string(72, '\337') + "\333", 4, 9, p.titleFrame);
  for (int row = 10; row <= 14; ++row) {
    screen.Put("\333", 4, row, p.titleFrame);
    screen.Put(std::string(72, ' '), 5, row, p.titleFill);
    screen.Put("\333", 77, row, p.titleFrame);
  }
  screen.Put("\333" + std::string(72, '\334') + "\333", 4, 15, p.titleFrame);
  screen.Put("Daltrove", 18, 11, p.titleText);
  screen.Put(BannerLine1(), 8, 13, p.titleFill);
  // Paint gives the shadow its attribute without naming a character, so the shade of the backdrop
  // stays in the expected cells.
  for (int row = 10; row <= 15; ++row) screen.Paint(78, row, 2, ShadowCell);
  screen.Paint(6, 16, 74, ShadowCell);
  return screen;
}

// A start-up condition and the palette it must lead to. The palette is held by reference, so it
// has to be an object that lives as long as the table.
struct SchemeCase {
  const char* why;
  const char* tail;
  uint8_t mode;
  Adapter adapter;
  const Palette& palette;
};

// Monochrome is reached in three ways: by the switch on a colour screen, by mode 7 and by mode 2.
// The last two need no switch.
const SchemeCase Schemes[] = {
    {"colour", "", 3, Adapter::Vga, ColourScreen},
    {"/B on a colour screen", " /B", 3, Adapter::Vga, MonoScreen},
    {"the monochrome adapter", "", 7, Adapter::Mda, MonoScreen},
    {"black-and-white mode 2", "", 2, Adapter::Cga, MonoScreen},
};

// Compares characters and attributes of the whole screen, so a stray cell anywhere fails, not only
// the spots sampled in the test above.
TEST(TitleBox, EveryCellInEachScheme) {
  for (const SchemeCase& c : Schemes) {
    SCOPED_TRACE(c.why);
    RunOptions options = StoppedAt(2000);
    options.machine.commandTail = c.tail;
    options.machine.mode = c.mode;
    options.machine.adapter = c.adapter;
    RunResult run = RunDaltrove(options);
    ASSERT_EQ(run.reason, StopReason::TimeLimit);
    EXPECT_EQ(run.cells, TitleBoxScreen(c.palette).cells) << run.Dump();
  }
}

// The second key comes 100 ms before the guard ends. Had either key been kept for later, the box
// would be gone well before 11900 ms, the time at which it is seen to be still there.
TEST(TitleBox, KeysInTheFirstThreeSecondsAreLost) {
  RunResult run = RunDaltrove(StoppedAt(11900, Script{}.At(1000).Key(' ').At(2900).Key(Enter)));
  ASSERT_EQ(run.reason, StopReason::TimeLimit);
  EXPECT_EQ(run.Text(18, 11, 8), "Daltrove");
}

// The two stops lie on either side of the twelve seconds. In the second run the bar is up, and the
// place of the title shows the backdrop again.
TEST(TitleBox, LeftAloneClosesAfterTwelveSeconds) {
  RunResult early = RunDaltrove(StoppedAt(11900));
  EXPECT_EQ(early.Text(18, 11, 8), "Daltrove");
  RunResult run = RunDaltrove(StoppedAt(12500));
  ASSERT_EQ(run.reason, StopReason::ScriptOver);
  EXPECT_EQ(run.Text(8, 3, 6), "Length");
  EXPECT_EQ(run.Char(18, 11), 176);
}

TEST(TitleBox, ALaterKeyClosesItAtOnceAndGoesNoFurther) {
  // "m" is the hot key of Mass on the bar; the title box takes it and nothing opens.
  RunResult run = Session(WithKeys(Script{}.At(3200).Key('m')));
  // Script times are in milliseconds, endUs in microseconds. The key falls at 3200 ms, so the box
  // has less than 100 ms to react.
  EXPECT_LT(run.endUs, 3300'000u);
  EXPECT_EQ(run.Text(8, 3, 6), "Length");
  EXPECT_EQ(run.Attr(8, 3), ColourScreen.menuBarHot);  // still highlighted, its hot key too
  EXPECT_EQ(run.Attr(9, 3), ColourScreen.menuBar);
  EXPECT_EQ(run.Char(14, 4), ' ');  // no pull-down under Mass
  EXPECT_EQ(run.Char(18, 11), 176);
  EXPECT_EQ(run.Char(20, 13), 176);
}

// Shift puts no character in the keyboard buffer, so the box must also watch the state of the
// shift keys to notice it.
TEST(TitleBox, ShiftHeldDownAfterTheGuardClosesItToo) {
  RunResult run = Session(WithKeys(Script{}.At(4000).Press(LeftShift).Release(LeftShift)));
  EXPECT_LT(run.endUs, 4200'000u);
  EXPECT_EQ(run.Text(8, 3, 6), "Length");
  EXPECT_EQ(run.Char(18, 11), 176);
}

// The first three members set up the machine, and the last three are what the run must make of
// them.
struct SwitchCase {
  const char* tail;
  uint8_t mode;
  Adapter adapter;
  bool sound;
  bool mono;
  bool snow;
};

// A switch is found as a piece of text, slash included: " FOO/C" contains "/C", while " /SB"
// contains "/S" but not "/B". Modes 0, 2 and 7 are monochrome without any switch. The snow check
// needs "/C" even on a CGA, and stays off in mode 7 although "/C" is given.
TEST(Switches, FoundAnywhereInTheTailInEitherCase) {
  const SwitchCase cases[] = {
      {"", 3, Adapter::Vga, false, false, false},
      {" /s", 3, Adapter::Vga, true, false, false},
      {" /S/B", 3, Adapter::Vga, true, true, false},
      {" /SB", 3, Adapter::Vga, true, false, false},
      {" /b", 3, Adapter::Vga, false, true, false},
      {" /X", 3, Adapter::Cga, false, false, false},
      {"", 3, Adapter::Cga, false, false, false},
      {" /C", 3, Adapter::Cga, false, false, true},
      {" FOO/C", 3, Adapter::Cga, false, false, true},
      {" /c/s/b", 3, Adapter::Cga, true, true, true},
      {" /C", 3, Adapter::Vga, false, false, true},
      {" /C", 7, Adapter::Mda, false, true, false},
      {"", 7, Adapter::Mda, false, true, false},
      {"", 0, Adapter::Cga, false, true, false},
      {"", 1, Adapter::Cga, false, false, false},
      {" /B", 1, Adapter::Cga, false, true, false},
      {"", 2, Adapter::Cga, false, true, false},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.tail << "\" mode " << int{c.mode});
    RunOptions options = StoppedAt(2000);
    options.machine.commandTail = c.tail;
    options.machine.mode = c.mode;
    options.machine.adapter = c.adapter;
    RunResult run = RunDaltrove(options);
    ASSERT_EQ(run.reason, StopReason::TimeLimit);  // the title box is showing
    // SoundOn and SnowCheck belong to the program, not to the result, so they are read here before
    // the next case runs it again.
    EXPECT_EQ(SoundOn, c.sound);
    EXPECT_EQ(run.Frequencies().empty(), !c.sound);  // the title box's opening sweep
    EXPECT_EQ(SnowCheck, c.snow);
    EXPECT_EQ(run.Attr(1, 1), c.mono ? MonoScreen.backdrop : ColourScreen.backdrop);
    // This holds for the cases in modes 0 and 1 too, which start on a screen of 40 columns.
    EXPECT_EQ(run.columns, 80);
  }
}

TEST(ColourScheme, SixteenSlotsInColourAndInMonochrome) {
  static_assert(ColourSlots == Slots(ColourScreen).size());
  // The result is not needed: the run is made for the ColourScheme it leaves behind, which the
  // next run, with /B, must replace in every slot.
  RunDaltrove(StoppedAt(2000));
  for (int slot = 0; slot < ColourSlots; ++slot) {
    EXPECT_EQ(ColourScheme[slot], Slots(ColourScreen)[slot]) << slot;
  }
  RunOptions options = StoppedAt(2000);
  options.machine.commandTail = " /B";
  RunDaltrove(options);
  for (int slot = 0; slot < ColourSlots; ++slot) {
    EXPECT_EQ(ColourScheme[slot], Slots(MonoScreen)[slot]) << slot;
  }
}

// The size of the screen goes with the mode: 40 * 25 = 1000 cells for modes 0 and 1, 80 * 25 =
// 2000 for modes 3 and 7.
struct ModeCase {
  uint8_t mode;
  Adapter adapter;
  int cells;  // of the user's screen: 40 or 80 columns by 25 rows
};

TEST(OrdinaryEnd, GivesBackTheUsersModeCursorAndScreen) {
  const ModeCase cases[] = {
      {3, Adapter::Vga, 2000},
      {0, Adapter::Cga, 1000},
      {1, Adapter::Cga, 1000},
      {7, Adapter::Mda, 2000},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int{c.mode});
    RunOptions options = WithKeys(OnTheBar());
    options.machine.mode = c.mode;
    options.machine.adapter = c.adapter;
    options.machine.screen = PatternScreen(c.cells);
    options.machine.cursorColumn = 17;
    options.machine.cursorRow = 20;
    options.machine.cursorStart = 11;
    options.machine.cursorEnd = 12;
    RunResult run = Session(options);  // checks the end after Esc
    EXPECT_EQ(run.columns, 80);
    // Session returns the run as it stood before its Esc keys, so this is the mode while the
    // program works: the modes of 40 columns, 0 and 1, are exchanged for 2 and 3, their
    // counterparts of 80. The return to the user's own mode is checked inside Session.
    EXPECT_EQ(run.mode, c.mode == 0 ? 2 : c.mode == 1 ? 3 : c.mode);
  }
}

// A single Esc is enough from the bar. The run must end with nothing left on the stacks or the
// heap.
TEST(OrdinaryEnd, EscOnTheBarEndsAtOnceWithStatusZero) {
  ToolkitResult run = RunDaltrove(WithKeys(OnTheBar().Key(Esc)));
  EXPECT_EQ(run.reason, StopReason::Exited);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.faultCode, 0);
  EXPECT_LT(run.endUs, 3600'000u);
  EXPECT_TRUE(run.StacksEmpty());
  EXPECT_EQ(run.heapBytes, 0u);
}

// Each variable starts with the opposite of the value expected, so the test can't pass if the body
// stops before setting it. A status byte of 1 tells the BIOS that a screen print is already under
// way, which makes it ignore the Print Screen key.
TEST(OrdinaryEnd, PrintScreenAndCtrlBreakAreOffWhileTheProgramRuns) {
  uint8_t lockWhileRunning = 0;
  bool dosBreakWhileRunning = true;
  bool breakCheckWhileRunning = true;
  uint8_t lockAtEnd = 1;
  ResetAppState();
  RunResult run = RunToolkit(WithKeys(OnTheBar().Key(Esc)), [&] {
    StartUp();
    lockWhileRunning = PeekByte(PrintScreenSeg, PrintScreenStatus);
    dosBreakWhileRunning = DosBreakCheck();
    breakCheckWhileRunning = BreakCheck;
    BuildCategoryMenu();
    // Returns on the scripted Esc, so that ShutDown runs and the byte can be read once more after
    // it.
    RunCategoryMenu();
    ShutDown();
    lockAtEnd = PeekByte(PrintScreenSeg, PrintScreenStatus);
  });
  EXPECT_EQ(run.reason, StopReason::Exited);
  EXPECT_EQ(lockWhileRunning, 1);
  EXPECT_FALSE(dosBreakWhileRunning);
  EXPECT_FALSE(breakCheckWhileRunning);
  EXPECT_EQ(lockAtEnd, 0);
}

// The bar must still be there with Length's line of help at the bottom, and Session then checks
// that Esc ends the program as usual.
TEST(OrdinaryEnd, CtrlBreakOnTheBarDoesNotEndTheProgram) {
  RunResult run = Session(WithKeys(OnTheBar().CtrlBreak()));
  EXPECT_EQ(run.Text(8, 3, 6), "Length");
  EXPECT_EQ(run.Text(1, 25, 73),
            "Miles, kilometres, metres, yards, feet, inches, centimetres, millimetres.");
}

// DOS leaves room for 127 characters after the length byte, so the tail of 203 characters arrives
// cut, while the shorter ones arrive whole.
TEST(CommandTail, IsTheProgramPrefixTextAfterItsLengthByte) {
  const std::string longTail = " /s" + std::string(200, 'x');
  for (const std::string& given : {std::string(""), std::string(" /s foo"), longTail}) {
    SCOPED_TRACE(given.substr(0, 20));
    RunOptions options;
    options.machine.commandTail = given;
    Text tail = "not read";
    // Starts as the opposite of what is expected. "/S" must be found although the tails hold a
    // small "/s".
    bool sound = given.empty();
    RunToolkit(options, [&] {
      tail = CommandTail();
      sound = SwitchPresent("/S");
    });
    EXPECT_EQ(tail, given.substr(0, 127));
    EXPECT_EQ(sound, !given.empty());
  }
}

// Zero means not found, and of several matches the first counts. The search itself tells capitals
// from small letters, so a caller that wants either case has to see to that itself.
TEST(TextOperations, SubstringPosCountsFromOne) {
  EXPECT_EQ(SubstringPos("/S", " /S"), 2);
  EXPECT_EQ(SubstringPos("/B", " /SB"), 0);
  EXPECT_EQ(SubstringPos("/C", "FOO/C"), 4);
  EXPECT_EQ(SubstringPos("/S", "/S/S"), 1);
  EXPECT_EQ(SubstringPos("/S", "/"), 0);
  EXPECT_EQ(SubstringPos("/s", " /S"), 0);
}

// The 66 characters of the first line fill columns 8 to 73 of the title box, leaving three blank
// columns on each side of its interior, 5 to 76.
TEST(Banners, HaveTheLengthsTheirLayoutsNeed) {
  EXPECT_EQ(BannerLine1().size(), 66u);
  EXPECT_EQ(BannerLine2().size(), 58u);
  for (const Text& line : {BannerLine1(), BannerLine2()}) {
    for (char ch : line) EXPECT_TRUE(ch >= 32 && ch < 127) << line;
  }
}

}  // namespace
}  // namespace daltrove
