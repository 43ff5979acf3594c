// The conversion dialog: the direction asked in a small menu, then values typed one
// after another, each converted and shown with its units; F10 recalls the last result.
#pragma once

#include <cstdint>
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

// The characters the entry field takes: digits, minus sign and full stop.
constexpr std::string_view NumberChars = "0123456789-.";

void ConversionDialog(std::string_view imperialUnit, std::string_view metricUnit,
                      ConversionMode mode, Real factor);
ConversionDirection AskDirection();
void ShowPrompt(ConversionDirection direction);
void ShowConversion(Real value);
void RecallLastResult();
// The converted value by the pair's mode; a division by zero ends the program with code
// 200 and a result that is not finite with code 205.
Real ConvertValue(const ConversionPair& pair, ConversionDirection direction, Real x);

// The dialog's globals as at program load.
void ResetDialogState();

}  // namespace daltrove
