// Numbers and their text: the entry text of the conversion dialog read as a real, and a
// real written as its display text with at most 11 significant digits, no exponent.
#pragma once

#include <optional>
#include <string_view>

#include "ui/Text.h"

namespace daltrove {

// The real type of every value and factor. IEEE double is more exact than the 40-bit
// real these rules were made for, so a result can differ in its 11th significant digit
// only where the exact result lies within a few units of a rounding half.
using Real = double;

// The value of a text of digits, "-" and ".", or nothing when the text is no number:
// an optional leading minus, then digits with an optional point and decimals, or a
// point and decimals. Never gives a negative zero.
std::optional<Real> ParseNumber(std::string_view text);

// Plain decimal text of x rounded half away from zero, on its exact binary value, to 11
// significant digits or 11 decimals, whichever keeps fewer; trailing zeros and a
// trailing point removed. A negative x keeps its minus sign even when it shows as 0.
// x must be finite: the conversions end the program before a result that is not.
Text FormatNumber(Real x);

}  // namespace daltrove
