// The conversion dialog: the direction asked in a small menu, then values typed one
// after another, each converted and shown with its units; F10 recalls the last result.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/Numbers.h"
#include "ui/Text.h"

namespace daltrove {

// How a unit pair converts.
enum ConversionMode : uint8_t {
  Scale = 0,        // metric = imperial x factor
  Temperature = 1,  // Fahrenheit to a scale whose offset from Celsius is factor
  Reciprocal = 2,   // both ways factor / x, and 0 for 0
};

enum ConversionDirection : uint8_t {
  ImperialToMetric = 0,
  MetricToImperial = 1,
  DirectionCancelled = 2,
};

// A unit pair as a category menu hands it to the dialog.
struct ConversionPair {
  Text imperialUnit;    // display name of the imperial unit, at most 20 characters used
  Text metricUnit;      // display name of the metric unit, at most 20 characters used
  ConversionMode mode;  // how the pair converts
  Real factor;          // the pair's constant; its meaning depends on mode
};

// The most recent converted value, shared by every dialog for the whole run.
extern Real LastResult;

// The characters the entry field takes: digits, minus sign and full stop; and how many.
constexpr std::string_view NumberChars = "0123456789-.";
constexpr uint8_t FieldWidth = 12;

// The most a unit name the dialog keeps: longer ones are cut.
constexpr uint8_t UnitNameChars = 20;

// The conversion or the fault that ends the program instead of it.
struct Conversion {
  Real value;      // the converted value, when fault is 0
  uint16_t fault;  // 0, fault::DivisionByZero or fault::FloatingPointOverflow
};

void ConversionDialog(std::string_view imperialUnit, std::string_view metricUnit,
                      ConversionMode mode, Real factor);
ConversionDirection AskDirection();
void ShowPrompt(ConversionDirection direction);
void ShowConversion(Real value);
void RecallLastResult();
// The converted value by the pair's mode; a division by zero ends the program with code
// 200 and a result that is not finite with code 205.
Real ConvertValue(const ConversionPair& pair, ConversionDirection direction, Real x);
// The same without ending anything: the value, or the fault that ConvertValue raises.
Conversion Convert(const ConversionPair& pair, ConversionDirection direction, Real x);

// A pair as the dialog holds it: its unit names cut to UnitNameChars.
ConversionPair DialogPair(std::string_view imperialUnit, std::string_view metricUnit,
                          ConversionMode mode, Real factor);
// The value of a text the entry field can hold and Enter takes: at most FieldWidth of
// NumberChars that make a number; nothing for any other text.
std::optional<Real> EntryValue(std::string_view text);
// A value's row in the dialog, unpadded: the value and the unit it is in, converted or
// typed. The unit of a typed value, and of its conversion:
const Text& FromUnitOf(const ConversionPair& pair, ConversionDirection direction);
const Text& ToUnitOf(const ConversionPair& pair, ConversionDirection direction);
Text ValueText(Real value, const Text& unit);

// The dialog's globals as at program load.
void ResetDialogState();

}  // namespace daltrove
