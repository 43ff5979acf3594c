// The conversion dialog: the worked example from the Length menu, the direction menu,
// texts that are no number, temperature and fuel use, F10 and its warning, and an
// arithmetic fault ending through the error screen.

#include <gtest/gtest.h>

#include <string>

#include "app/Dialog.h"
#include "app/StartUp.h"
#include "tests/support/Palette.h"
#include "tests/support/Session.h"
#include "ui/FatalError.h"

namespace daltrove {
namespace {

using namespace stroke;

// The worked example's pair: Inch(es) and Centimetre(s), the fourth row of Length.
Script InchesToCentimetres() {
  // Comes back as a Script that already stands in the empty entry field, so a test appends its own
  // keys to it. Row and direction matter: swapping either would change the unit asked for and the
  // numbers expected below.
  return InDialog("Length", 4, ImperialToMetric);
}

// The script stops with the direction menu still open, so the dialog can be checked both by itself
// and where the menu lies across it. Positions count from 1, column first and then row: the
// title's 28 characters begin at column 14 and end at column 41.
TEST(WorkedExample, TheDialogOpensWithItsTitleAndTheDirectionMenu) {
  RunResult run = Session(WithKeys(AtDirectionMenu("Length", 4)));
  EXPECT_EQ(run.Text(14, 9, 28), "\265 Inch(es) \035 Centimetre(s) \306");
  EXPECT_EQ(run.Attr(14, 9), ColourScreen.dialogText);
  // The frame: double lines across, single lines down, and the divider on row 13.
  EXPECT_EQ(run.Text(10, 9, 4), "\325\315\315\315");
  // Frame characters are compared by their code page 437 numbers: 184 and 190 are the right
  // corners, 179 the single side line. The dialog covers columns 10 to 71 and rows 9 to 19.
  EXPECT_EQ(run.Char(71, 9), 184);
  EXPECT_EQ(run.Char(10, 12), 179);
  EXPECT_EQ(run.Char(71, 16), 179);
  EXPECT_EQ(run.Text(10, 19, 2), "\324\315");
  EXPECT_EQ(run.Attr(10, 9), ColourScreen.dialogKey);
  // The divider replaces the side lines on row 13 with tee pieces, one at either end of 60 line
  // characters: 1 + 60 + 1 = 62, the full width from column 10 to 71.
  EXPECT_EQ(run.Text(10, 13, 62), "\303" + std::string(60, '\304') + "\264");
  EXPECT_EQ(run.Attr(40, 13), ColourScreen.dialogKey);
  EXPECT_EQ(run.Attr(72, 10), ShadowCell);  // the dialog's shadow
  // The direction menu over the lower right corner, the first item highlighted.
  EXPECT_EQ(run.Text(53, 18, 20), " Imperial to Metric ");
  EXPECT_EQ(run.Text(53, 19, 20), " Metric to Imperial ");
  // Column 54 holds the item's first letter, its hot key, and column 55 an ordinary letter.
  // Highlighted and plain items each need both colours checked, hence the four attributes.
  EXPECT_EQ(run.Attr(54, 18), ColourScreen.menuBarHot);
  EXPECT_EQ(run.Attr(55, 18), ColourScreen.menuBar);
  EXPECT_EQ(run.Attr(54, 19), ColourScreen.menuHot);
  EXPECT_EQ(run.Attr(55, 19), ColourScreen.menu);
  EXPECT_EQ(run.Attr(52, 17), ColourScreen.menu);  // its borderless box reaches past the dialog
  // The items take columns 53 to 72 and the box one more cell on either side, so it ends at column
  // 73 on row 20, past the dialog's own corner at column 71, row 19.
  EXPECT_EQ(run.Attr(73, 20), ColourScreen.menu);
  EXPECT_EQ(run.Text(1, 25, 80), Padded("Convert from imperial to metric units.", 80));
  EXPECT_FALSE(run.cursorVisible);
}

// Covers the change from menu to entry: hint line, prompt, F10 label, field and cursor must all be
// in place before a key is typed.
TEST(WorkedExample, ImperialToMetricAsksForInches) {
  RunResult run = Session(WithKeys(InchesToCentimetres()));
  EXPECT_EQ(run.Text(1, 25, 80), Padded("Enter the value to convert.", 80));
  EXPECT_EQ(run.Attr(1, 25), ColourScreen.hint);
  EXPECT_EQ(run.Attr(80, 25), ColourScreen.hint);
  EXPECT_EQ(run.Text(15, 11, 14), "Enter Inch(es)");
  EXPECT_EQ(run.Attr(15, 11), ColourScreen.dialogText);
  EXPECT_EQ(run.Text(42, 13, 26), " F10 - recall last result ");
  EXPECT_EQ(run.Attr(42, 13), ColourScreen.dialogKey);
  // The label's key part, blanks included, takes columns 42 to 46, and the plain part runs from
  // the dash at 47 to the last blank at 67. Checking both sides of the change catches a highlight
  // that is one cell off.
  EXPECT_EQ(run.Attr(46, 13), ColourScreen.dialogKey);
  EXPECT_EQ(run.Attr(47, 13), ColourScreen.dialogText);
  EXPECT_EQ(run.Attr(67, 13), ColourScreen.dialogText);
  EXPECT_EQ(run.Text(44, 11, 12), std::string(12, ' '));
  EXPECT_EQ(run.Attr(44, 11), ColourScreen.field);
  // The field is twelve cells wide, columns 44 to 55. Column 56 must already have the dialog's
  // colour again.
  EXPECT_EQ(run.Attr(55, 11), ColourScreen.field);
  EXPECT_EQ(run.Attr(56, 11), ColourScreen.dialogText);
  // The direction menu has gone and the dialog beneath is whole again.
  EXPECT_EQ(run.Text(53, 18, 18), std::string(18, ' '));
  EXPECT_EQ(run.Attr(60, 18), ColourScreen.dialogText);
  // The menu had covered the frame's lower right corner, so the side line and the corner character
  // must come back along with the blank interior.
  EXPECT_EQ(run.Char(71, 18), 179);
  EXPECT_EQ(run.Char(71, 19), 190);
  EXPECT_TRUE(run.cursorVisible);
  EXPECT_EQ(run.cursorColumn, 44);
  EXPECT_EQ(run.cursorRow, 11);
}

// Follows one value through three sessions that build on each other: convert it, recall the result
// into the field, then convert the recalled text. 12 gives 30.48, and 30.48 taken as inches gives
// 77.4192.
TEST(WorkedExample, TwelveInchesAndThenTheRecalledResult) {
  RunResult run = Session(WithKeys(InchesToCentimetres().Type("12").Key(Enter)));
  // Padding to 54 cells also proves that the rest of the row is blank, not just that the text
  // begins correctly.
  EXPECT_EQ(run.Text(15, 15, 54), Padded("12 Inch(es) converts to", 54));
  EXPECT_EQ(run.Attr(15, 15), ColourScreen.dialogText);
  EXPECT_EQ(run.Attr(26, 15), ColourScreen.dialogText);
  // "12 Inch(es) " fills columns 15 to 26, so the highlighted words run from 27 to 37. These
  // columns move with the length of the number and the unit.
  EXPECT_EQ(run.Attr(27, 15), ColourScreen.dialogKey);  // "converts to"
  EXPECT_EQ(run.Attr(37, 15), ColourScreen.dialogKey);
  EXPECT_EQ(run.Attr(38, 15), ColourScreen.dialogText);
  EXPECT_EQ(run.Text(15, 17, 56), Padded("30.48 Centimetre(s)", 56));
  EXPECT_EQ(run.Attr(70, 17), ColourScreen.dialogText);
  EXPECT_EQ(run.Text(44, 11, 12), std::string(12, ' '));
  EXPECT_EQ(run.cursorColumn, 44);
  // LastResult is a global that can still be read after the run. It is compared with the same
  // double expression, so it must hold the full product and not the rounded text on screen.
  EXPECT_EQ(LastResult, 12 * 2.54);

  RunResult recalled = Session(WithKeys(InchesToCentimetres().Type("12").Key(Enter).Key(F10)));
  EXPECT_EQ(recalled.Text(44, 11, 12), "30.48       ");
  // Five characters were recalled from column 44 on, which puts the cursor at 44 + 5 = 49, ready
  // for more typing.
  EXPECT_EQ(recalled.cursorColumn, 49);
  EXPECT_TRUE(recalled.cursorVisible);

  RunResult again =
      Session(WithKeys(InchesToCentimetres().Type("12").Key(Enter).Key(F10).Key(Enter)));
  EXPECT_EQ(again.Text(15, 15, 54), Padded("30.48 Inch(es) converts to", 54));
  EXPECT_EQ(again.Text(15, 17, 56), Padded("77.4192 Centimetre(s)", 56));
}

// The first value leaves "123456.789 Inch(es) converts to" on row 15. The shorter second line must
// blank out the tail, which the padded comparison would otherwise show as leftover characters.
TEST(WorkedExample, ALongerLineIsWipedOutByAShorterOne) {
  RunResult run =
      Session(WithKeys(InchesToCentimetres().Type("123456.789").Key(Enter).Type("1").Key(Enter)));
  EXPECT_EQ(run.Text(15, 15, 54), Padded("1 Inch(es) converts to", 54));
  EXPECT_EQ(run.Text(15, 17, 56), Padded("2.54 Centimetre(s)", 56));
}

// The same table row serves both directions: here the metric unit is the one asked for, and the
// factor divides, 30.48 / 2.54 = 12.
TEST(Direction, MetricToImperialAsksForTheMetricUnitAndDivides) {
  RunResult run =
      Session(WithKeys(InDialog("Length", 4, MetricToImperial).Type("30.48").Key(Enter)));
  EXPECT_EQ(run.Text(15, 11, 19), "Enter Centimetre(s)");
  EXPECT_EQ(run.Text(15, 15, 54), Padded("30.48 Centimetre(s) converts to", 54));
  EXPECT_EQ(run.Text(15, 17, 56), Padded("12 Inch(es)", 56));
}

TEST(Direction, EscClosesTheDialogAtOnce) {
  RunResult run = Session(WithKeys(AtDirectionMenu("Length", 4).Key(Esc)));
  // Back in the Length menu with the same row highlighted.
  EXPECT_EQ(run.Text(8, 8, 9), "Inch \035 cm");
  // Column 10 is the "c" of "Inch", an ordinary letter in the highlighted row, so it has the bar
  // colour and not the hot key colour.
  EXPECT_EQ(run.Attr(10, 8), ColourScreen.menuBar);
  EXPECT_EQ(run.Char(14, 9), ' ');  // no title, no dialog
  EXPECT_EQ(run.Attr(30, 12), ColourScreen.backdrop);
  EXPECT_FALSE(run.cursorVisible);
}

TEST(Direction, HotKeysUpDownAndLeftRight) {
  // "m" chooses metric to imperial; Left and Right do nothing in this menu.
  RunResult hot = Session(WithKeys(AtDirectionMenu("Mass", 4).Key('m')));
  // A hot key chooses at once: no Enter follows, yet the dialog is already asking for the metric
  // unit.
  EXPECT_EQ(hot.Text(15, 11, 17), "Enter Kilogram(s)");
  RunResult moved =
      Session(WithKeys(AtDirectionMenu("Mass", 4).Keys({Left, Right, Right, Up}).Key(Enter)));
  EXPECT_EQ(moved.Text(15, 11, 17), "Enter Kilogram(s)");
}

// Esc with text in the field empties it but leaves the dialog open. The two Enters then meet an
// empty field, so no lines appear and no result is stored, which the 0 recalled by F10 confirms.
TEST(Entry, EscAbandonsTheTextAndConvertsNothing) {
  RunResult run =
      Session(WithKeys(InchesToCentimetres().Type("12").Key(Esc).Key(Enter).Key(Enter).Key(F10)));
  EXPECT_EQ(run.Text(15, 15, 54), std::string(54, ' '));
  EXPECT_EQ(run.Text(44, 11, 12), "0           ");  // the last result is still 0
}

// A 12 is converted first so that there are lines and a last result to damage. The sound is
// compared as well: two scripts differ only in the final Enter, and whatever tones that Enter adds
// can be told from the difference.
TEST(Entry, TextsThatAreNoNumberAreClearedSilently) {
  for (const char* text : {"", "-", "1-", "1..", "--", "-1-", "..5"}) {
    SCOPED_TRACE(text);
    Script before = InchesToCentimetres().Type("12").Key(Enter).Type(text);
    RunOptions typed = WithKeys(before);
    typed.machine.commandTail = " /S";
    // Key changes the script it is called on, so a copy takes the Enter and the shorter script
    // stays as it was.
    RunOptions entered = WithKeys(Script(before).Key(Enter));
    entered.machine.commandTail = " /S";
    RunResult run = Session(entered);
    EXPECT_EQ(run.Text(44, 11, 12), std::string(12, ' '));
    EXPECT_EQ(run.cursorColumn, 44);
    EXPECT_TRUE(run.cursorVisible);
    // The earlier conversion still stands, and Enter gave its key click and nothing more.
    EXPECT_EQ(run.Text(15, 15, 54), Padded("12 Inch(es) converts to", 54));
    EXPECT_EQ(run.Text(15, 17, 56), Padded("30.48 Centimetre(s)", 56));
    std::vector<uint32_t> expected = RunDaltrove(typed).Frequencies();
    // The key click is a run of 41 tones, falling from 800 to 760 Hz in steps of one. An error
    // beep, or a conversion sound, would make the lists differ.
    for (uint32_t hz = 800; hz >= 760; --hz) expected.push_back(hz);
    EXPECT_EQ(run.Frequencies(), expected);
    // The run for the tones came after the session, but its script converts 12 too, so the same
    // value is expected whichever run stored it last.
    EXPECT_EQ(LastResult, 12 * 2.54);
  }
}

// A full stop counts as zero although it has no digit, unlike the lone minus above. The lines show
// the number as it was understood, not as it was typed, so 007 comes back as 7.
TEST(Entry, ALoneFullStopConvertsZeroAndLeadingZerosGo) {
  RunResult point = Session(WithKeys(InchesToCentimetres().Type(".").Key(Enter)));
  EXPECT_EQ(point.Text(15, 15, 54), Padded("0 Inch(es) converts to", 54));
  EXPECT_EQ(point.Text(15, 17, 56), Padded("0 Centimetre(s)", 56));
  RunResult zeros = Session(WithKeys(InchesToCentimetres().Type("007").Key(Enter)));
  EXPECT_EQ(zeros.Text(15, 15, 54), Padded("7 Inch(es) converts to", 54));
  // Values are shown with eleven significant digits. Twelve nines round up to 1000000000000, which
  // is one character longer than the field they were typed into.
  RunResult wide = Session(WithKeys(InchesToCentimetres().Type("999999999999").Key(Enter)));
  EXPECT_EQ(wide.Text(15, 15, 54), Padded("1000000000000 Inch(es) converts to", 54));
  EXPECT_EQ(wide.Text(15, 17, 56), Padded("2540000000000 Centimetre(s)", 56));
}

// The two lines hold rounded text, while exact holds the unrounded double, so a row can tell a
// rounding of the display from a rounding of the stored result.
struct ModeCase {
  const char* category;
  int row;
  ConversionDirection direction;
  const char* typed;
  const char* valueLine;
  const char* resultLine;
  double exact;  // LastResult afterwards
};

TEST(Modes, TemperatureWithItsOffsetAndFuelUseAsAReciprocal) {
  const ModeCase cases[] = {
      {"Temperature", 1, ImperialToMetric, "212", "212 Fahrenheit", "100 Celcius", 100},
      {"Temperature", 1, ImperialToMetric, "32", "32 Fahrenheit", "0 Celcius", 0},
      {"Temperature", 1, ImperialToMetric, "-40", "-40 Fahrenheit", "-40 Celcius", -40},
      {"Temperature", 1, MetricToImperial, "100", "100 Celcius", "212 Fahrenheit", 212},
      {"Temperature", 1, MetricToImperial, "-40", "-40 Celcius", "-40 Fahrenheit", -40},
      {"Temperature", 2, ImperialToMetric, "32", "32 Fahrenheit", "273.15 Kelvin", 273.15},
      {"Temperature", 2, MetricToImperial, "100", "100 Kelvin", "-279.67 Fahrenheit",
       (100 - 273.15) * 9 / 5 + 32},
      {"Fuel use", 1, ImperialToMetric, "30", "30 Mile(s) per Gallon", "9.4 Litre(s)/100 Kms",
       282.0 / 30},
      {"Fuel use", 1, MetricToImperial, "9.4", "9.4 Litre(s)/100 Kms", "30 Mile(s) per Gallon",
       282 / 9.4},
      {"Fuel use", 1, ImperialToMetric, "141", "141 Mile(s) per Gallon", "2 Litre(s)/100 Kms", 2},
      {"Fuel use", 1, MetricToImperial, "2", "2 Litre(s)/100 Kms", "141 Mile(s) per Gallon", 141},
      {"Fuel use", 1, ImperialToMetric, "0", "0 Mile(s) per Gallon", "0 Litre(s)/100 Kms", 0},
      {"Fuel use", 1, MetricToImperial, "-.", "0 Litre(s)/100 Kms", "0 Mile(s) per Gallon", 0},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.category << " " << c.typed);
    RunResult run =
        Session(WithKeys(InDialog(c.category, c.row, c.direction).Type(c.typed).Key(Enter)));
    EXPECT_EQ(run.Text(15, 15, 54), Padded(std::string(c.valueLine) + " converts to", 54));
    EXPECT_EQ(run.Text(15, 17, 56), Padded(c.resultLine, 56));
    // Compared with ==, so the expected expressions in the table must use the same operations in
    // the same order as the conversion.
    EXPECT_EQ(LastResult, c.exact);
  }
}

// Calls the arithmetic directly, without a screen. Doubles round at every step, so multiplying by
// 5 before dividing by 9 may differ in the last bit from the reverse, and these exact comparisons
// pin the order. For 50: 18 * 5 / 9 = 10, plus 273.15.
TEST(Modes, ConvertValueFollowsTheOrderOfOperations) {
  ConversionPair kelvin{"Fahrenheit", "Kelvin", Temperature, 273.15};
  EXPECT_EQ(ConvertValue(kelvin, ImperialToMetric, 32), 273.15);
  EXPECT_EQ(ConvertValue(kelvin, ImperialToMetric, 50), (50.0 - 32) * 5 / 9 + 273.15);
  EXPECT_EQ(ConvertValue(kelvin, MetricToImperial, 300), (300 - 273.15) * 9 / 5 + 32);
  ConversionPair fuel{"Mile(s) per Gallon", "Litre(s)/100 Kms", Reciprocal, 282};
  // Zero is answered with zero in reciprocal mode, in either direction, before any division can
  // fail.
  EXPECT_EQ(ConvertValue(fuel, ImperialToMetric, 0), 0);
  EXPECT_EQ(ConvertValue(fuel, MetricToImperial, 0), 0);
  ConversionPair inches{"Inch(es)", "Centimetre(s)", Scale, 2.54};
  EXPECT_EQ(ConvertValue(inches, MetricToImperial, 30.48), 30.48 / 2.54);
}

// The warning box over the dialog, its text blinking in the title box's colours.
void ExpectWarning(const RunResult& run) {
  // The 44 characters run from column 19 to 62, inside a box from column 16 to 65 and row 11 to
  // 15. The cursor is hidden while the box waits.
  EXPECT_EQ(run.Text(19, 13, 44), "Warning, last result too long, accuracy lost");
  EXPECT_EQ(run.Attr(19, 13), ColourScreen.titleText + Blink);
  EXPECT_EQ(run.Attr(62, 13), ColourScreen.titleText + Blink);
  EXPECT_EQ(run.Text(16, 11, 3), "\333\337\337");
  EXPECT_EQ(run.Char(65, 15), 219);
  EXPECT_EQ(run.Attr(16, 11), ColourScreen.titleFrame);
  EXPECT_EQ(run.Attr(17, 12), ColourScreen.titleFill);
  EXPECT_FALSE(run.cursorVisible);
}

struct RecallCase {
  const char* why;
  int row;  // of the Length menu
  ConversionDirection direction;
  const char* typed;
  bool warning;
  const char* field;  // what the field holds after the recall
};

// Fitting in twelve cells is not enough. Twelve characters without a point warn, since only eleven
// digits are accurate: 123457648944 is shown as 123457648940. With a point, twelve characters
// pass. Thirteen characters warn and lose the last one.
TEST(Recall, WarnsWheneverTheResultDoesNotFitTheFieldWhole) {
  const RecallCase cases[] = {
      {"twelve whole digits", 3, ImperialToMetric, "4860537360", true, "123457648940"},
      {"eleven digits and a minus", 3, ImperialToMetric, "-486053736", true, "-12345764894"},
      {"thirteen digits", 3, ImperialToMetric, "-4860537360", true, "-12345764894"},
      {"thirteen characters with a point", 1, MetricToImperial, "12.5", true, "0.4921259842"},
      {"twelve characters with a point", 4, ImperialToMetric, "12345.6789", false, "31358.024406"},
      {"eleven whole digits", 3, ImperialToMetric, "486053736", false, "12345764894"},
      {"a short result", 4, ImperialToMetric, "12", false, "30.48"},
  };
  for (const RecallCase& c : cases) {
    SCOPED_TRACE(c.why);
    Script keys = InDialog("Length", c.row, c.direction).Type(c.typed).Key(Enter).Key(F10);
    // The run is stopped one second after F10, while the box is still up. A session that went on
    // would see it close.
    RunResult shown = RunDaltrove(StoppedAt(LastKeyMs(keys) + 1000, keys));
    if (c.warning) {
      ExpectWarning(shown);
      // The space closes the box, and the recalled text then appears in the field even though it
      // was rounded or cut.
      RunResult after = Session(WithKeys(Script(keys).Key(' ')));
      EXPECT_EQ(after.Text(44, 11, 12), Padded(c.field, 12));
      EXPECT_TRUE(after.cursorVisible);
      EXPECT_EQ(after.Text(19, 13, 20), std::string(20, '\304'));  // the divider again
    } else {
      EXPECT_EQ(shown.Text(44, 11, 12), Padded(c.field, 12));
      EXPECT_TRUE(shown.cursorVisible);
    }
  }
}

// A dialog opened with a last result already there, as an earlier dialog left it.
ToolkitResult DialogAfterAResult(const RunOptions& options, double lastResult) {
  // The reset comes before the run and the assignment inside it, just before the dialog opens; the
  // other way round, the reset could wipe out the value under test.
  ResetAppState();
  return RunToolkit(options, [&] {
    ChooseColourScheme();
    LastResult = lastResult;
    ConversionDialog("Inch(es)", "Centimetre(s)", Scale, 2.54);
  });
}

// Reaches values that are awkward to get by converting. Eleven digits turn 123456789012 into
// 123456789010, and -1234567890.12 into -1234567890.1, thirteen characters of which twelve are
// kept.
TEST(Recall, TheExamplesOfLastResults) {
  struct Case {
    double lastResult;
    bool warning;
    const char* field;
  };
  const Case cases[] = {
      {123456789012, true, "123456789010"},
      {-12345678901, true, "-12345678901"},
      {-1234567890.12, true, "-1234567890."},  // 13 characters: the point is kept, a digit lost
      {12345678901, false, "12345678901"},
      {-12345678.12, false, "-12345678.12"},
      {0, false, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // The dialog starts without bar or pull-down here, so a single Enter takes the first direction
    // and F10 already falls in the empty field.
    Script keys = Script{}.At(100).Key(Enter).Key(F10);
    RunResult shown = DialogAfterAResult(StoppedAt(LastKeyMs(keys) + 1000, keys), c.lastResult);
    if (c.warning) {
      ExpectWarning(shown);
      RunResult after = DialogAfterAResult(WithKeys(Script(keys).Key(' ')), c.lastResult);
      EXPECT_EQ(after.Text(44, 11, 12), Padded(c.field, 12));
    } else {
      EXPECT_EQ(shown.Text(44, 11, 12), Padded(c.field, 12));
    }
  }
}

// A result too long for the field, converted; F10 then warns.
Script ConvertedTooLong() {
  return InDialog("Length", 3, ImperialToMetric).Type("4860537360").Key(Enter);
}

// The dialog as it waits before F10, with the warning box drawn over it in a palette.
ExpectedScreen WarningOver(const RunResult& dialog, const Palette& p) {
  // Starts from the cells of the dialog as it was, so a comparison with this screen also proves
  // that nothing outside the box and its shadow changed.
  ExpectedScreen screen{dialog.cells};
  screen.Put("\333" + std::string(48, '\337') + "\333", 16, 11, p.titleFrame);
  for (int row = 12; row <= 14; ++row) {
    screen.Put("\333", 16, row, p.titleFrame);
    screen.Put(std::string(48, ' '), 17, row, p.titleFill);
    screen.Put("\333", 65, row, p.titleFrame);
  }
  screen.Put("\333" + std::string(48, '\334') + "\333", 16, 15, p.titleFrame);
  // Has to follow the loop, whose blanks on row 13 would wipe the text out again.
  screen.Put("Warning, last result too long, accuracy lost", 19, 13, p.titleText + Blink);
  // The shadow lies two columns to the right and one row down: columns 66 and 67 beside the box,
  // then 50 cells from column 18 below it.
  for (int row = 12; row <= 15; ++row) screen.Paint(66, row, 2, ShadowCell);
  screen.Paint(18, 16, 50, ShadowCell);
  return screen;
}

TEST(Recall, TheWarningBoxEveryCellInEachScheme) {
  const struct {
    const char* why;
    const char* tail;
    uint8_t mode;
    Adapter adapter;
    const Palette& palette;
  } cases[] = {
      {"colour", "", 3, Adapter::Vga, ColourScreen},
      {"/B on a colour screen", " /B", 3, Adapter::Vga, MonoScreen},
      {"the monochrome adapter", "", 7, Adapter::Mda, MonoScreen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    RunOptions before = WithKeys(ConvertedTooLong());
    before.machine.commandTail = c.tail;
    before.machine.mode = c.mode;
    before.machine.adapter = c.adapter;
    RunResult dialog = RunDaltrove(before);
    Script keys = ConvertedTooLong().Key(F10);
    RunOptions warned = StoppedAt(LastKeyMs(keys) + 1000, keys);
    // Takes over command tail, mode and adapter together, so both runs use the same machine and
    // differ only in F10.
    warned.machine = before.machine;
    RunResult run = RunDaltrove(warned);
    // A run that ended for another reason might no longer show the box, and comparing its cells
    // would mean nothing.
    ASSERT_EQ(run.reason, StopReason::TimeLimit);
    EXPECT_EQ(run.cells, WarningOver(dialog, c.palette).cells) << run.Dump();
    EXPECT_FALSE(run.cursorVisible);
  }
}

// The key that closes the warning is the warning's: Enter converts nothing and Esc
// leaves the dialog open; the field holds the recalled text either way.
TEST(Recall, TheKeyThatClosesTheWarningGoesNoFurther) {
  // The screen before F10 is the yardstick: title and both lines must still match it after the
  // warning has closed.
  RunResult converted = RunDaltrove(WithKeys(ConvertedTooLong()));
  for (KeyPair close : {KeyPair{' ', UsScanOf(' ')}, Enter, Esc}) {
    SCOPED_TRACE(testing::Message() << "closed by " << int{close.ch});
    RunResult run = Session(WithKeys(ConvertedTooLong().Key(F10).After(1000).Key(close)));
    EXPECT_EQ(run.Text(14, 9, 38), converted.Text(14, 9, 38)) << "the dialog's title";
    EXPECT_EQ(run.Row(15), converted.Row(15)) << "no new conversion";
    EXPECT_EQ(run.Row(17), converted.Row(17));
    EXPECT_EQ(run.Text(44, 11, 12), "123457648940");
    EXPECT_TRUE(run.cursorVisible);
    // Twelve characters fill the field, so the cursor stays on its last cell, 55, instead of
    // moving past the edge to 56.
    EXPECT_EQ(run.cursorColumn, 55);
    EXPECT_EQ(run.Text(19, 13, 20), std::string(20, '\304'));  // the divider again
  }
}

TEST(Recall, TheWarningClosesByItselfAfterAMinute) {
  Script keys = InDialog("Length", 3, ImperialToMetric).Type("4860537360").Key(Enter).Key(F10);
  // One second short of the minute the box must still be there; the second run then lets the time
  // pass without a key.
  RunResult early = RunDaltrove(StoppedAt(LastKeyMs(keys) + 59000, keys));
  ExpectWarning(early);
  RunResult later = Session(WithKeys(keys));
  EXPECT_EQ(later.Text(44, 11, 12), "123457648940");
  // endUs counts microseconds and LastKeyMs milliseconds, hence the factor of 1000.
  EXPECT_GE(later.endUs, (LastKeyMs(keys) + 60000) * 1000);
}

TEST(Recall, BeforeAnyConversionGivesZeroAndTheLastResultOutlivesItsDialog) {
  RunResult first = Session(WithKeys(InchesToCentimetres().Key(F10)));
  EXPECT_EQ(first.Text(44, 11, 12), "0           ");
  // Converted in Length, recalled in Temperature and converted there.
  Script keys = InchesToCentimetres().Type("12").Key(Enter).Keys({Esc, Esc});
  // Two Escs have closed the dialog and the pull-down, so these keys walk the bar to Temperature,
  // then take its first row and the first direction. F10 brings 30.48 over, and (30.48 - 32) * 5 /
  // 9 = -0.84444444444.
  keys.Key(End).Key(Left).Key(Left).Key(Left).Key(Enter).Key(Enter).Key(Enter).Key(F10).Key(Enter);
  RunResult run = Session(WithKeys(keys));
  EXPECT_EQ(run.Text(15, 15, 54), Padded("30.48 Fahrenheit converts to", 54));
  EXPECT_EQ(run.Text(15, 17, 56), Padded("-0.84444444444 Celcius", 56));
}

// A dialog over a pair whose arithmetic fails, as no catalogue row can.
struct FaultCase {
  ConversionMode mode;
  double factor;
  ConversionDirection direction;
  const char* typed;
  int code;
  const char* message;
};

// A zero factor fails even for the value 0. The overflows pass the largest double, about 1.8e308:
// 1e308 * 10, 1e308 / .1, and 1 + 1.7e308 multiplied by 9. The code is also expected as the exit
// status.
TEST(ArithmeticFault, EndsThroughTheErrorScreen) {
  const FaultCase cases[] = {
      {Scale, 0, MetricToImperial, "1", 200, "Division by zero"},
      {Scale, 0, MetricToImperial, "0", 200, "Division by zero"},
      {Scale, 1e308, ImperialToMetric, "10", 205, "Floating point overflow"},
      {Reciprocal, 1e308, ImperialToMetric, ".1", 205, "Floating point overflow"},
      {Temperature, -1.7e308, MetricToImperial, "1", 205, "Floating point overflow"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.message);
    Script keys;
    keys.At(100);
    // Imperial to metric is highlighted when the menu opens, so one Down reaches the other
    // direction.
    if (c.direction == MetricToImperial) keys.Key(Down);
    keys.Key(Enter).Type(c.typed).Key(Enter);
    ResetAppState();
    // The error handler is installed before the dialog opens, because the fault is raised inside
    // it and has to end on the error screen.
    RunResult run = RunToolkit(WithKeys(keys), [&] {
      InstallAllocationPolicy();
      InstallFatalErrorHandler();
      ChooseColourScheme();
      ConversionDialog("Imperial", "Metric", c.mode, c.factor);
    });
    EXPECT_EQ(run.reason, StopReason::Exited);
    EXPECT_EQ(run.status, c.code);
    EXPECT_EQ(run.Text(10, 23, 40), Padded(c.message, 40));
    // The comparison stops at the blank after "address", leaving out the address itself, which may
    // differ between builds.
    EXPECT_EQ(run.Text(10, 21, 38), "Internal process exception at address ");
    EXPECT_EQ(run.Text(10, 15, 12), std::string(12, ' '));  // the screen was cleared
  }
}

}  // namespace
}  // namespace daltrove
