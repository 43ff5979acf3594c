// The conversion dialog over one unit pair: its box and title, the direction menu, the
// entry loop with its silent clearing of texts that are no number, the two result
// lines, and F10 with its blinking warning when the recalled text loses digits.

#include "app/Dialog.h"

#include <cmath>

#include "app/Help.h"
#include "app/StartUp.h"
#include "platform/Exit.h"
#include "ui/Faults.h"
#include "ui/Field.h"
#include "ui/Keyboard.h"
#include "ui/Menu.h"
#include "ui/Screen.h"
#include "ui/Windows.h"

namespace daltrove {

Real LastResult = 0;

namespace {

// What the open dialog works on; set when it opens.
struct DialogState {
  ConversionPair pair;            // the unit names cut to 20 characters
  ConversionDirection direction;  // chosen once, for the dialog's whole life
  ScreenField* field;             // the entry field, while values are entered
};

DialogState dialog{};

constexpr uint8_t PromptChars = 30;      // "Enter " and the unit name, cut to this
constexpr uint8_t ResultLineChars = 56;  // each result line, padded with spaces
constexpr uint8_t RecallChars = 20;      // the recalled text is cut to this first
constexpr uint16_t WarningMs = 60000;    // the warning closes by itself after this

Text Cut(std::string_view text, size_t length) {
  return Text(text.substr(0, length));
}

// A text followed by spaces up to length characters.
Text PadTo(Text text, size_t length) {
  if (text.size() < length) text.append(length - text.size(), ' ');
  return text;
}

}  // namespace

Conversion Convert(const ConversionPair& pair, ConversionDirection direction, Real x) {
  bool toMetric = direction == ImperialToMetric;
  Real result = 0;
  switch (pair.mode) {
    case Scale:
      if (!toMetric && pair.factor == 0) return {0, fault::DivisionByZero};
      result = toMetric ? x * pair.factor : x / pair.factor;
      break;
    case Temperature:
      result = toMetric ? (x - 32) * 5 / 9 + pair.factor : (x - pair.factor) * 9 / 5 + 32;
      break;
    case Reciprocal:
      result = x == 0 ? 0 : pair.factor / x;
      break;
  }
  if (!std::isfinite(result)) return {0, fault::FloatingPointOverflow};
  return {result, 0};
}

Real ConvertValue(const ConversionPair& pair, ConversionDirection direction, Real x) {
  Conversion conversion = Convert(pair, direction, x);
  if (conversion.fault != 0) RaiseFault(conversion.fault);
  return conversion.value;
}

ConversionPair DialogPair(std::string_view imperialUnit, std::string_view metricUnit,
                          ConversionMode mode, Real factor) {
  return {Cut(imperialUnit, UnitNameChars), Cut(metricUnit, UnitNameChars), mode, factor};
}

std::optional<Real> EntryValue(std::string_view text) {
  if (text.size() > FieldWidth) return std::nullopt;
  for (char ch : text) {
    if (NumberChars.find(ch) == std::string_view::npos) return std::nullopt;
  }
  return ParseNumber(text);
}

const Text& FromUnitOf(const ConversionPair& pair, ConversionDirection direction) {
  return direction == ImperialToMetric ? pair.imperialUnit : pair.metricUnit;
}

const Text& ToUnitOf(const ConversionPair& pair, ConversionDirection direction) {
  return direction == ImperialToMetric ? pair.metricUnit : pair.imperialUnit;
}

Text ValueText(Real value, const Text& unit) {
  return FormatNumber(value) + " " + unit;
}

ConversionDirection AskDirection() {
  MenuBegin(Standalone, 18, 80, 1, 25, Colour(MenuAttr), Colour(MenuHotAttr), Colour(MenuBarAttr),
            Colour(MenuBarHotAttr), Colour(HintAttr), nullptr);
  MenuAddItem("Imperial to Metric", "Convert from imperial to metric units", 1, 53, 18, 2, 2);
  MenuAddItem("Metric to Imperial", "Convert from metric to imperial units", 1, 53, 19, 1, 1);
  OpenWindow(false, 53, 18, 72, 19, Colour(MenuAttr), SpaceFrame, Colour(MenuAttr));
  MenuShow();
  uint16_t item = 0;
  KeyCode key = 0;
  do {
    MenuRun(item, key);
    if (key == key::F1) HelpScreen();
  } while (key != key::Enter && key != key::Esc);
  ConversionDirection direction = DirectionCancelled;
  if (key == key::Enter) direction = item == 1 ? ImperialToMetric : MetricToImperial;
  MenuEnd();
  CloseWindow();
  return direction;
}

void ShowPrompt(ConversionDirection direction) {
  WriteAt(PadTo("Enter the value to convert.", 80), 1, 25, Colour(HintAttr));
  WriteHighlighted("~ F10 ~- recall last result ", 42, 13, Colour(DialogTextAttr), HighlightMarker,
                   Colour(DialogKeyAttr));
  WriteAt(Cut("Enter " + FromUnitOf(dialog.pair, direction), PromptChars), 15, 11,
          Colour(DialogTextAttr));
}

void ShowConversion(Real value) {
  Text typed = ValueText(value, FromUnitOf(dialog.pair, dialog.direction)) + " ~converts to~";
  WriteHighlighted(PadTo(typed, ResultLineChars), 15, 15, Colour(DialogTextAttr), HighlightMarker,
                   Colour(DialogKeyAttr));
  Real result = ConvertValue(dialog.pair, dialog.direction, value);
  Text converted = ValueText(result, ToUnitOf(dialog.pair, dialog.direction));
  WriteAt(PadTo(converted, ResultLineChars), 15, 17, Colour(DialogTextAttr));
  LastResult = result;
  dialog.field->SetText("");
  dialog.field->Show();
}

void RecallLastResult() {
  Text recalled = Cut(FormatNumber(LastResult), RecallChars);
  // Digits are lost when the text does not fit the field whole, and also when a whole
  // number has 12 characters: its last digit was already rounded to 0.
  bool noPoint = recalled.find('.') == Text::npos;
  if (recalled.size() > FieldWidth || (recalled.size() > FieldWidth - 1 && noPoint)) {
    CursorOff();
    OpenWindow(false, 17, 12, 64, 14, Colour(TitleFillAttr), SolidFrame, Colour(TitleFrameAttr));
    WriteAt("Warning, last result too long, accuracy lost", 19, 13,
            static_cast<uint8_t>(Colour(TitleTextAttr) + 128));
    PauseKey(WarningMs, nullptr);
    CloseWindow();
  }
  dialog.field->SetText(recalled);
  dialog.field->Show();
}

void ConversionDialog(std::string_view imperialUnit, std::string_view metricUnit,
                      ConversionMode mode, Real factor) {
  dialog.pair = DialogPair(imperialUnit, metricUnit, mode, factor);
  OpenWindow(false, 11, 10, 70, 18, Colour(DialogTextAttr), DoubleTopFrame, Colour(DialogKeyAttr));
  WriteAt("\265 " + dialog.pair.imperialUnit + " \035 " + dialog.pair.metricUnit + " \306", 14, 9,
          Colour(DialogTextAttr));
  WriteAt("\303" + Replicate('\304', 60) + "\264", 10, 13, Colour(DialogKeyAttr));
  dialog.direction = AskDirection();
  if (dialog.direction != DirectionCancelled) {
    ShowPrompt(dialog.direction);
    dialog.field = ScreenField::Init("", 44, 11, FieldWidth, MakeCharSet(NumberChars), false,
                                     Colour(FieldAttr));
    KeyCode key = 0;
    do {
      dialog.field->Show();
      dialog.field->Edit(key);
      if (key == key::F1) {
        HelpScreen();
      } else if (key == key::F10) {
        RecallLastResult();
      }
      if (key != key::Enter && key != key::Esc) continue;
      std::optional<Real> value = EntryValue(dialog.field->GetText());
      if (!value) {
        if (key == key::Enter) dialog.field->SetText("");
        if (key != key::Esc) continue;
      }
      CursorOff();
      if (key == key::Enter) ShowConversion(*value);
    } while (key != key::Esc);
    dialog.field->Done();
    dialog.field = nullptr;
  }
  CloseWindow();
}

void ResetDialogState() {
  LastResult = 0;
  dialog = DialogState{};
}

}  // namespace daltrove
