// The entry field driven through whole runs: what is taken and what refused, the keys
// that end editing, the cells and the cursor, the clicks and buzzes, and the idle call.

#include <gtest/gtest.h>

#include <string>

#include "platform/Console.h"
#include "tests/ui/TestKeys.h"
#include "ui/Field.h"
#include "ui/Screen.h"

namespace daltrove {
namespace {

// The field's own cells, columns 44 to 55, must carry this attribute, while column 56 beside them
// must keep BlankAttr.
constexpr uint8_t FieldAttr = 0x4F;
// Space, Tab and letters are missing from the set, which the refusal cases rely on.
const char* const NumberChars = "0123456789-.";

// What one Show and Edit gave back.
struct Probe {
  bool returned;     // Edit came back to the program
  KeyCode key;       // the key that ended it
  std::string text;  // GetText afterwards
  int cursorColumn;  // the text cursor afterwards, from 1
  int cursorRow;
};

Probe ShowEditRecord(ScreenField* field) {
  // Zeroing the record leaves returned false, and it is set to true only at the very end.
  Probe probe{};
  field->Show();
  field->Edit(probe.key);
  probe.text = field->GetText();
  // The cursor has to be read here, before the caller's Done hides it. GetCursor counts from 0,
  // hence the 1 added to both values.
  uint8_t start, end, column, row;
  GetCursor(0, start, end, column, row);
  probe.cursorColumn = column + 1;
  probe.cursorRow = row + 1;
  probe.returned = true;
  return probe;
}

struct EditCase {
  const char* start;  // the text given to Init
  KeyList keys;
  std::string text;     // the text afterwards
  KeyCode key;          // the key that ended editing
  // A key gives one C, followed by an E if it is refused. The keys 1, a, X and Enter thus give C,
  // CE, CE and C, written "CCECEC".
  const char* effects;  // C click, E error buzz
  // The column is 44 plus the length of the text, but no more than 55, the field's last cell: 4
  // characters give 48, while 11 and 12 both give 55.
  int cursorColumn;
  // The last two members have defaults, so a case that needs neither another set nor upper-casing
  // can stop at the cursor column.
  const char* allowed = NumberChars;
  bool upcase = false;
};

TEST(ScreenFieldEdit, TakesAllowedCharactersAndRefusesTheRest) {
  // Twelve characters are exactly the field's width, so one more is refused even though the set
  // allows it.
  const std::string full = "123456789012";
  // Left removes the last character just as BackSpace does: two of them turn 123456789012 into
  // 1234567890. On an empty field both are refused with a buzz. Del empties the whole field and is
  // accepted even when there is nothing to remove. Esc, Right, Up, F1 and F10 end editing and
  // leave the text alone.
  const EditCase cases[] = {
      {"", {CharKey('1'), CharKey('2'), stroke::Enter}, "12", key::Enter, "CCC", 46},
      {"",
       {CharKey('-'), CharKey('0'), CharKey('.'), CharKey('5'), stroke::Enter},
       "-0.5",
       key::Enter,
       "CCCCC",
       48},
      {"",
       {CharKey('1'), CharKey('a'), CharKey('X'), stroke::Enter},
       "1",
       key::Enter,
       "CCECEC",
       45},
      {"7", {CharKey(' '), stroke::Tab, stroke::Enter}, "7", key::Enter, "CECEC", 45},
      {"",
       {CharKey('1'), CharKey('2'), CharKey('3'), CharKey('4'), CharKey('5'), stroke::Enter},
       "12345",
       key::Enter,
       "CCCCCC",
       49},
      {full.c_str(), {CharKey('3'), stroke::Enter}, full, key::Enter, "CEC", 55},
      {full.c_str(), {stroke::Enter}, full, key::Enter, "C", 55},
      {full.c_str(), {stroke::BackSpace, stroke::Enter}, "12345678901", key::Enter, "CC", 55},
      {full.c_str(),
       {stroke::Left, stroke::Left, stroke::Enter},
       "1234567890",
       key::Enter,
       "CCC",
       54},
      {full.c_str(), {stroke::Del, stroke::Enter}, "", key::Enter, "CC", 44},
      {"", {stroke::BackSpace, stroke::Enter}, "", key::Enter, "CEC", 44},
      {"", {stroke::Left, stroke::Enter}, "", key::Enter, "CEC", 44},
      {"", {stroke::Del, stroke::Enter}, "", key::Enter, "CC", 44},
      {"3.5", {stroke::Esc}, "3.5", key::Esc, "C", 47},
      {"3.5", {stroke::Right}, "3.5", key::Right, "C", 47},
      {"3.5", {stroke::Up}, "3.5", key::Up, "C", 47},
      {"3.5", {stroke::F1}, "3.5", key::F1, "C", 47},
      {"3.5", {stroke::F10}, "3.5", key::F10, "C", 47},
      // Control characters and graphics are allowed like any other code.
      {"",
       {stroke::Tab, KeyPair{200, 0}, CharKey('1'), stroke::Enter},
       "\t\310",
       key::Enter,
       "CCCEC",
       46,
       "\t\310"},
      // The set is asked about the character as typed; the stored one is upper-cased.
      {"",
       {CharKey('a'), CharKey('A'), CharKey('b'), stroke::Enter},
       "A",
       key::Enter,
       "CCECEC",
       45,
       "a",
       true},
      {"", {CharKey('a'), stroke::Enter}, "a", key::Enter, "CC", 45, "a", false},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(std::string("start \"") + c.start + "\" keys " + Describe(c.keys));
    Probe probe{};
    RunResult run = RunToolkit(Typing(c.keys), [&] {
      // Without this the run would record no tones and the expected effects could not be compared.
      SoundOn = true;
      ScreenField* field =
          ScreenField::Init(c.start, 44, 11, 12, MakeCharSet(c.allowed), c.upcase, FieldAttr);
      probe = ShowEditRecord(field);
      field->Done();
    });
    EXPECT_EQ(run.reason, StopReason::Exited) << run.Dump();
    // If the run stopped inside Edit, the record in the probe would never be assigned, and this
    // check would say so.
    EXPECT_TRUE(probe.returned);
    EXPECT_EQ(probe.key, c.key);
    EXPECT_EQ(probe.text, c.text);
    EXPECT_EQ(Effects(run), c.effects);
    EXPECT_EQ(probe.cursorColumn, c.cursorColumn);
    EXPECT_EQ(probe.cursorRow, 11);
    std::string cells = c.text;
    // Padding to the full width means that a character removed by BackSpace, Left or Del must also
    // have been blanked on the screen, not merely dropped from the text.
    cells.resize(12, ' ');
    EXPECT_EQ(run.Text(44, 11, 12), cells);
    for (int column = 44; column < 56; ++column) EXPECT_EQ(run.Attr(column, 11), FieldAttr);
    // Columns 43 and 56 lie just outside the field and must still hold the dots the screen started
    // with.
    EXPECT_EQ(run.Text(43, 11, 1), ".");
    EXPECT_EQ(run.Text(56, 11, 1), ".");
    EXPECT_EQ(run.Attr(56, 11), BlankAttr);
    EXPECT_FALSE(run.cursorVisible);  // Done hid it
    EXPECT_EQ(run.heapBytes, 0u);
  }
}

TEST(ScreenFieldEdit, WithSoundOffEditingIsSilent) {
  Probe probe{};
  // The keys cover both accepted and refused ones: 1 is taken, x is refused, the first BackSpace
  // removes the 1, the second finds nothing to remove, and 9 is taken. That leaves "9". SoundOn is
  // not set here, so even the refusals must make no tone.
  RunResult run = RunToolkit(Typing({CharKey('1'), CharKey('x'), stroke::BackSpace,
                                     stroke::BackSpace, CharKey('9'), stroke::Enter}),
                             [&] {
                               ScreenField* field = ScreenField::Init(
                                   "", 44, 11, 12, MakeCharSet(NumberChars), false, FieldAttr);
                               probe = ShowEditRecord(field);
                               field->Done();
                             });
  EXPECT_EQ(probe.text, "9");
  EXPECT_EQ(probe.key, key::Enter);
  EXPECT_TRUE(run.tones.empty());
}

TEST(ScreenFieldEdit, EditingGoesOnAfterTheFieldIsShownAgain) {
  Probe first{};
  Probe second{};
  RunResult run = RunToolkit(Typing({CharKey('4'), stroke::F10, CharKey('2'), stroke::Enter}), [&] {
    ScreenField* field =
        ScreenField::Init("", 44, 11, 12, MakeCharSet(NumberChars), false, FieldAttr);
    first = ShowEditRecord(field);
    // SetText replaces the 4 from the first round, and typing then goes on at the end of the new
    // text: "0.5" and the key 2 give "0.52". It draws nothing itself, so the field is shown again
    // before the second Edit.
    field->SetText("0.5");
    second = ShowEditRecord(field);
    field->Done();
  });
  EXPECT_EQ(first.key, key::F10);
  EXPECT_EQ(first.text, "4");
  EXPECT_EQ(second.text, "0.52");
  EXPECT_EQ(run.Text(44, 11, 12), "0.52        ");
}

TEST(ScreenField, InitAndSetTextCutToTheWidthAndDrawNothing) {
  std::string afterInit;
  std::string afterSetText;
  // The variable starts with a text of its own, so the empty string expected later can only come
  // from GetText.
  std::string afterShortText = "not read";
  RunResult run = RunToolkit(Typing({}), [&] {
    ScreenField* field = ScreenField::Init("12345678901234567890", 44, 11, 12,
                                           MakeCharSet(NumberChars), false, FieldAttr);
    afterInit = field->GetText();
    field->SetText("98765432109876543210");
    afterSetText = field->GetText();
    field->SetText("");
    afterShortText = field->GetText();
    // The last text is not empty, so if SetText drew anything, the row of dots checked below would
    // be broken. Show is never called in this run.
    field->SetText("5");
  });
  EXPECT_EQ(afterInit, "123456789012");
  EXPECT_EQ(afterSetText, "987654321098");
  EXPECT_EQ(afterShortText, "");
  EXPECT_EQ(run.Row(11), std::string(80, '.'));
}

TEST(ScreenField, ShowTurnsTheCursorOnAndDoneTurnsItOff) {
  RunResult shown = RunToolkit(Typing({}), [] {
    ScreenField* field =
        ScreenField::Init("123", 44, 11, 12, MakeCharSet(NumberChars), false, FieldAttr);
    // The program ends without Done, so that the cursor is still on in the final state. It stands
    // at 44 + 3 = 47, just behind the text.
    field->Show();
  });
  EXPECT_TRUE(shown.cursorVisible);
  EXPECT_EQ(shown.cursorColumn, 47);
  EXPECT_EQ(shown.cursorRow, 11);
  EXPECT_EQ(shown.Text(44, 11, 12), "123         ");

  RunResult done = RunToolkit(Typing({}), [] {
    ScreenField* field =
        ScreenField::Init("123", 44, 11, 12, MakeCharSet(NumberChars), false, FieldAttr);
    field->Show();
    field->Done();
  });
  EXPECT_FALSE(done.cursorVisible);
  EXPECT_EQ(done.heapBytes, 0u);
}

// A derived field whose idle operation counts its calls and lets time pass.
class CountingField : public ScreenField {
 public:
  // The parameters match those of the base, so Init<CountingField> can be called with the same
  // arguments as a plain Init.
  CountingField(std::string_view text, uint8_t column, uint8_t row, uint8_t width,
                const CharSet& allowed, bool upcase, uint8_t attr)
      : ScreenField(text, column, row, width, allowed, upcase, attr) {}
  // Edit belongs to the base class and arrives here by virtual dispatch.
  void Idle() override {
    ++idleCalls;
    DelayMs(1);
  }
  int idleCalls = 0;
  char extra[100];  // makes the object larger than the base, for the release in Done
};

TEST(ScreenField, EditCallsTheDerivedIdleWhileNoKeyWaits) {
  Script script;
  // Both keys come late on purpose. Before the 7 at 30 ms, and again before Enter, the field has
  // nothing to read and must turn to Idle.
  script.At(30).Key('7').After(20).Key(stroke::Enter);
  RunOptions options;
  options.keys = script;
  Probe probe{};
  int idleCalls = 0;
  RunResult run = RunToolkit(options, [&] {
    auto* field = ScreenField::Init<CountingField>("", 44, 11, 12, MakeCharSet(NumberChars), false,
                                                   FieldAttr);
    probe = ShowEditRecord(field);
    // The count is copied out before Done, which releases the object it lives in.
    idleCalls = field->idleCalls;
    field->Done();
  });
  EXPECT_EQ(run.reason, StopReason::Exited) << run.Dump();
  EXPECT_EQ(probe.text, "7");
  EXPECT_EQ(probe.key, key::Enter);
  // Only a lower bound is checked, because the exact number depends on how often Edit looks for a
  // key.
  EXPECT_GT(idleCalls, 1);
  EXPECT_EQ(run.heapBytes, 0u);
}

}  // namespace
}  // namespace daltrove
