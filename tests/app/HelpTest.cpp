// The help screen over every place F1 works, the About screen behind it, and the screen
// given back exactly afterwards, the entry field's text and cursor included.

#include <gtest/gtest.h>

#include <string>

#include "app/StartUp.h"
#include "tests/support/Palette.h"
#include "tests/support/Session.h"

namespace daltrove {
namespace {

using namespace stroke;

// The text stands on screen from (column, row), cell for cell.
void ExpectText(const RunResult& run, int column, int row, const std::string& text) {
  // The width comes from the text, so leading and trailing blanks in an expected string are
  // compared too.
  EXPECT_EQ(run.Text(column, row, static_cast<int>(text.size())), text) << "row " << row;
}

TEST(HelpScreen, DescribesTheKeysInABoxOverTheMiddle) {
  RunResult run = Session(WithKeys(OnTheBar().Key(F1)));
  // The borderless box with its shadow, and the hint line turned to backdrop.
  EXPECT_EQ(run.Attr(6, 3), ColourScreen.helpText);
  // The box covers columns 6 to 75 and rows 3 to 23. Its shadow is shifted two columns right and
  // one row down, so it begins at row 4 on the right and at column 8 below.
  EXPECT_EQ(run.Attr(75, 23), ColourScreen.helpText);
  EXPECT_EQ(run.Text(6, 3, 70), std::string(70, ' '));
  EXPECT_EQ(run.Attr(76, 4), ShadowCell);
  EXPECT_EQ(run.Attr(77, 24), ShadowCell);
  EXPECT_EQ(run.Attr(8, 24), ShadowCell);
  EXPECT_EQ(run.Text(1, 25, 80), std::string(80, '\260'));
  EXPECT_EQ(run.Attr(1, 25), ColourScreen.backdrop);
  // The lines, lined up as they are meant to be.
  ExpectText(run, 11, 4, " \033 \030 \031 \032 Home End PgUp PgDn  - Navigate the menus.");
  ExpectText(run, 11, 6, " Alpha/Numeric character     - Select the option with that");
  ExpectText(run, 42, 7, "character highlighted.");
  ExpectText(run, 11, 9, " \021\304\331  - Select option / Enter value.");
  ExpectText(run, 11, 11, " Esc  - Return from option / Quit the program.");
  ExpectText(run, 8, 13, "When entering a value to convert,  BackSpace  or the  left arrow ");
  ExpectText(run, 8, 14, "key will delete the last character typed and  Del  will clear the");
  ExpectText(run, 8, 15, "entire entry line.");
  ExpectText(run, 10, 17, "Command line options:  /S  - Sound effects.");
  ExpectText(run, 32, 18, " /B  - Force black and white display.");
  ExpectText(run, 32, 19, " /C  - Snow check, for old CGA adapters.");
  ExpectText(run, 57, 22, " F1  - About ");
  // The highlighted words, and only those.
  EXPECT_EQ(run.Attr(11, 4), ColourScreen.helpKey);
  // The highlight takes in one blank on either side of the key names, columns 11 to 38; the second
  // blank before the dash, at 39, is plain. The options and F1 below follow the same pattern.
  EXPECT_EQ(run.Attr(38, 4), ColourScreen.helpKey);
  EXPECT_EQ(run.Attr(39, 4), ColourScreen.helpText);
  EXPECT_EQ(run.Attr(42, 7), ColourScreen.helpText);
  EXPECT_EQ(run.Attr(31, 17), ColourScreen.helpText);
  EXPECT_EQ(run.Attr(32, 17), ColourScreen.helpKey);
  EXPECT_EQ(run.Attr(35, 17), ColourScreen.helpKey);
  EXPECT_EQ(run.Attr(36, 17), ColourScreen.helpText);
  EXPECT_EQ(run.Attr(39, 17), ColourScreen.helpKey);  // the S of Sound
  EXPECT_EQ(run.Attr(40, 17), ColourScreen.helpText);
  EXPECT_EQ(run.Attr(45, 18), ColourScreen.helpKey);  // the b of black
  EXPECT_EQ(run.Attr(46, 18), ColourScreen.helpText);
  EXPECT_EQ(run.Attr(44, 19), ColourScreen.helpKey);  // the c of check
  EXPECT_EQ(run.Attr(45, 19), ColourScreen.helpText);
  EXPECT_EQ(run.Attr(57, 22), ColourScreen.aboutKey);
  EXPECT_EQ(run.Attr(60, 22), ColourScreen.aboutKey);
  EXPECT_EQ(run.Attr(61, 22), ColourScreen.helpText);
  EXPECT_FALSE(run.cursorVisible);
}

// The Esc is set for minute 20 and the run stops at minute 19, so no key can have closed the
// screen. The About screen, by contrast, closes after one minute.
TEST(HelpScreen, WaitsForEver) {
  Script keys = OnTheBar().Key(F1).At(20 * 60 * 1000).Key(Esc);
  RunResult run = RunDaltrove(StoppedAt(19 * 60 * 1000, keys));
  EXPECT_EQ(run.reason, StopReason::TimeLimit);
  EXPECT_EQ(run.Text(57, 22, 13), " F1  - About ");
}

// F11 and F12 are keys only the enhanced keyboard has, which the BIOS read the program
// uses passes over: they do not end the wait, the next key does.
TEST(HelpScreen, F11AndF12DoNotEndItsWait) {
  Script keys =
      OnTheBar().Key(F1).After(1000).Key(PlainPair(PcKey::F11)).Key(PlainPair(PcKey::F12));
  RunResult run = RunDaltrove(WithKeys(keys));
  EXPECT_EQ(run.reason, StopReason::ScriptOver);
  EXPECT_EQ(run.Text(57, 22, 13), " F1  - About ");
  // Key adds the Esc to the same script, so this run repeats the two ignored keys and then closes
  // the screen with the third.
  RunResult closed = RunDaltrove(WithKeys(keys.Key(Esc)));
  EXPECT_NE(closed.Text(57, 22, 13), " F1  - About ");
}

// The places F1 works, as scripts that leave the program waiting there.
struct Place {
  const char* where;
  Script keys;
};

// Each script ends with the program waiting for a key, with or without a cursor. In the last one,
// 1 Kelvin gives (1 - 273.15) * 9 / 5 + 32 = -457.87, short enough to be recalled without the
// warning, so F1 reaches the field itself.
std::vector<Place> PlacesOfHelp() {
  return {
      {"the bar", OnTheBar().Keys({Right, Right})},
      {"a pull-down", OnTheBar().Key(Enter).Keys({Down, Down})},
      {"the direction menu", AtDirectionMenu("Volume", 2).Key(Down)},
      {"the empty field", InDialog("Length", 4, ImperialToMetric)},
      {"the field with text",
       InDialog("Length", 4, ImperialToMetric).Type("12").Key(Enter).Type("-4.5")},
      {"the field after a recall",
       InDialog("Temperature", 2, MetricToImperial).Type("1").Key(Enter).Key(F10)},
  };
}

// Enter, Down and F10 also mean something to the screen beneath. If the help passed its closing
// key on, a menu would move or a value be converted, and the cells would no longer match.
TEST(HelpScreen, AnyKeyGivesTheScreenBackExactly) {
  for (const Place& place : PlacesOfHelp()) {
    for (KeyPair close : {Esc, Enter, KeyPair{'x', 0x2D}, Down, F10}) {
      SCOPED_TRACE(testing::Message()
                   << place.where << ", closed by " << int{close.ch} << "/" << int{close.scan});
      // The same keys without F1 give the expected screen, so no drawing has to be spelled out for
      // each place.
      RunResult before = RunDaltrove(WithKeys(place.keys));
      RunResult after = Session(WithKeys(Script(place.keys).Key(F1).After(1000).Key(close)));
      EXPECT_EQ(after.cells, before.cells) << after.Dump();
      EXPECT_EQ(after.cursorVisible, before.cursorVisible);
      EXPECT_EQ(after.cursorColumn, before.cursorColumn);
      EXPECT_EQ(after.cursorRow, before.cursorRow);
    }
  }
}

TEST(AboutScreen, ShowsTitleDisclaimerAndBanners) {
  Script keys = OnTheBar().Key(F1).After(1000).Key(F1);
  // Stopped after two seconds, well before the screen would close by itself.
  RunResult run = RunDaltrove(StoppedAt(LastKeyMs(keys) + 2000, keys));
  ASSERT_EQ(run.reason, StopReason::TimeLimit);
  EXPECT_EQ(run.Text(15, 4, 17), " Daltrove v1.12c ");
  EXPECT_EQ(run.Attr(15, 4), ColourScreen.helpKey);
  EXPECT_EQ(run.Attr(31, 4), ColourScreen.helpKey);
  const char* disclaimer[] = {
      "This software is offered as is, without any warranty of any kind, either",
      "expressed or implied, including, but not limited to, implied warrenties",
      "for the software's quality, performance or fitness for a particular",
      "purpose. The author shall not be liable to the user or any other person",
      "or entity with respect to any liability, loss or damage caused or alleged",
      "to have been caused, directly or indirectly by this software.",
  };
  for (int i = 0; i < 6; ++i) {
    // The six lines stand on every second row, 7 to 17. Each is padded from column 5 to the right
    // edge, which proves the rest of the row blank.
    EXPECT_EQ(run.Text(5, 7 + 2 * i, 76), Padded(disclaimer[i], 76));
    EXPECT_EQ(run.Attr(5, 7 + 2 * i), ColourScreen.helpText);
  }
  EXPECT_EQ(run.Text(1, 20, 80), std::string(80, ' '));
  // Attribute 7 is plain light grey on black, a stripe across the full width that does not take
  // its colour from the palette.
  EXPECT_EQ(run.Attr(1, 20), 7);
  EXPECT_EQ(run.Attr(80, 20), 7);
  EXPECT_EQ(run.Text(7, 22, 68), " " + BannerLine1() + " ");
  EXPECT_EQ(run.Attr(7, 22), ColourScreen.helpKey);
  EXPECT_EQ(run.Attr(74, 22), ColourScreen.helpKey);
  EXPECT_EQ(run.Attr(75, 22), ColourScreen.helpText);
  EXPECT_EQ(run.Text(12, 24, 60), " " + BannerLine2() + " ");
  EXPECT_EQ(run.Attr(71, 24), ColourScreen.helpKey);
  // It covers the whole screen, without a shadow.
  EXPECT_EQ(run.Text(1, 1, 80), std::string(80, ' '));
  EXPECT_EQ(run.Attr(1, 1), ColourScreen.helpText);
  EXPECT_EQ(run.Attr(80, 25), ColourScreen.helpText);
}

// One key has to undo both screens. Only the state from before the first F1 may come back, not the
// help in between, so that state must outlast the opening of the About screen.
TEST(AboutScreen, AKeyReturnsStraightToTheScreenBeforeTheHelp) {
  for (const Place& place : PlacesOfHelp()) {
    SCOPED_TRACE(place.where);
    RunResult before = RunDaltrove(WithKeys(place.keys));
    RunResult after =
        Session(WithKeys(Script(place.keys).Key(F1).After(1000).Key(F1).After(1000).Key(Esc)));
    EXPECT_EQ(after.cells, before.cells) << after.Dump();
    EXPECT_EQ(after.cursorVisible, before.cursorVisible);
    EXPECT_EQ(after.cursorColumn, before.cursorColumn);
  }
}

TEST(AboutScreen, ClosesByItselfAfterAMinute) {
  Script keys = OnTheBar().Key(F1).After(1000).Key(F1);
  // A second before the minute is up the title must still stand; without any key, the later run
  // must be back on the bar, cell for cell.
  RunResult early = RunDaltrove(StoppedAt(LastKeyMs(keys) + 59000, keys));
  EXPECT_EQ(early.Text(15, 4, 17), " Daltrove v1.12c ");
  RunResult later = Session(WithKeys(keys));
  EXPECT_GE(later.endUs, (LastKeyMs(keys) + 60000) * 1000);
  RunResult bar = RunDaltrove(WithKeys(OnTheBar()));
  EXPECT_EQ(later.cells, bar.cells);
}

// Reaches the monochrome palette in two ways, by /B on the default machine and by mode 7 without
// any option. The stripe on row 20 keeps attribute 7 here too.
TEST(HelpScreen, MonochromeIsReverseVideoWithBrightWords) {
  RunOptions help = WithKeys(OnTheBar().Key(F1));
  help.machine.commandTail = " /B";
  RunResult run = Session(help);
  EXPECT_EQ(run.Attr(6, 3), MonoScreen.helpText);
  EXPECT_EQ(run.Attr(11, 4), MonoScreen.helpKey);
  EXPECT_EQ(run.Attr(57, 22), MonoScreen.aboutKey);
  EXPECT_EQ(run.Attr(1, 25), MonoScreen.backdrop);

  Script keys = OnTheBar().Key(F1).After(1000).Key(F1);
  RunOptions about = StoppedAt(LastKeyMs(keys) + 2000, keys);
  about.machine.mode = 7;
  RunResult mono = RunDaltrove(about);
  EXPECT_EQ(mono.Attr(1, 20), 7);
  EXPECT_EQ(mono.Attr(5, 7), MonoScreen.helpText);
  EXPECT_EQ(mono.Attr(15, 4), MonoScreen.helpKey);
}

// How many rising and falling sweeps the speaker played.
std::pair<int, int> Sweeps(const RunResult& run) {
  std::vector<uint32_t> hz = run.Frequencies();
  int rising = 0;
  int falling = 0;
  // Written as i + 1 < size because size() - 1 would wrap round to a huge number when no tone was
  // played.
  for (size_t i = 0; i + 1 < hz.size(); ++i) {
    if (hz[i] == 500 && hz[i + 1] == 501) ++rising;
    if (hz[i] == 5000 && hz[i + 1] == 4999) ++falling;
  }
  return {rising, falling};
}

TEST(HelpScreen, SweepsUpOnOpeningAndDownOnClosing) {
  // The title box opens and closes with a sweep each, before any of these.
  RunOptions bar = WithKeys(OnTheBar());
  bar.machine.commandTail = " /S";
  EXPECT_EQ(Sweeps(Session(bar)), std::pair(1, 1));
  RunOptions help = WithKeys(OnTheBar().Key(F1).After(1000).Key(Esc));
  help.machine.commandTail = " /S";
  // Opening and closing the help adds one sweep each way to the title box's pair.
  EXPECT_EQ(Sweeps(Session(help)), std::pair(2, 2));
  RunOptions about = WithKeys(OnTheBar().Key(F1).After(1000).Key(F1).After(1000).Key(Esc));
  about.machine.commandTail = " /S";
  // Title box, help and About screen each rise once, which makes three. One key closes help and
  // About together with a single falling sweep, so only two fall.
  EXPECT_EQ(Sweeps(Session(about)), std::pair(3, 2));
}

}  // namespace
}  // namespace daltrove
