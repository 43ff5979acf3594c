// Parsing entry texts into reals and writing reals as display texts. The display
// rounds the exact decimal expansion of the double, which glibc's printf gives in full.

#include "app/Numbers.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace daltrove {

namespace {

constexpr int ShownDecimals = 11;      // decimals written before trailing zeros go
constexpr int SignificantDigits = 11;  // at most this many digits carry the value

// Enough decimals for the exact expansion of any double: the smallest subnormal has
// 1074 digits after the point.
constexpr int ExactDecimals = 1100;

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

}  // namespace

std::optional<Real> ParseNumber(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  Real whole = 0;  // every digit, before and after the point, as one whole number
  int wholeDigits = 0;
  int decimals = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    char ch = text[i];
    if (IsDigit(ch)) {
      whole = whole * 10 + (ch - '0');
      ++wholeDigits;
      if (point) ++decimals;
    } else if (ch == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (wholeDigits == 0 && !point) return std::nullopt;
  Real value = whole;
  if (decimals > 0) {
    Real scale = 1;
    for (int k = 0; k < decimals; ++k) scale *= 10;
    value = whole / scale;
  }
  if (negative && value != 0) value = -value;
  return value;
}

Text FormatNumber(Real x) {
  Real a = std::fabs(x);
  bool negative = x < 0;

  // The exact decimal expansion of a: integer digits, then ExactDecimals decimals.
  char exact[ExactDecimals + 400];
  int length = std::snprintf(exact, sizeof exact, "%.*f", ExactDecimals, a);
  std::string all(exact, static_cast<size_t>(length));
  size_t pointAt = all.find('.');
  all.erase(pointAt, 1);

  // Round at a multiple of 10^(E-10) (11 significant digits) when a >= 1, else at 10^-11
  // (11 decimals): either way the cut lies a fixed number of digits into the string.
  size_t cut = pointAt == 1 && all[0] == '0' ? 1 + ShownDecimals : SignificantDigits;
  bool roundUp = all[cut] >= '5';
  for (size_t k = cut; k < all.size(); ++k) all[k] = '0';
  if (roundUp) {
    size_t k = cut;
    while (k > 0 && all[k - 1] == '9') all[--k] = '0';
    if (k == 0) {
      all.insert(all.begin(), '1');
      ++pointAt;
    } else {
      ++all[k - 1];
    }
  }

  std::string text =
      (negative ? "-" : "") + all.substr(0, pointAt) + "." + all.substr(pointAt, ShownDecimals);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace daltrove
