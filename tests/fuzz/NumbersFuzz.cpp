// libFuzzer target for reading and writing numbers: any text of the field's characters
// either fails to parse or gives a finite value whose display text is plain decimal,
// reads back, and keeps at most 11 significant digits.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/Numbers.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using fuzz::Check;

// The display text's properties, whatever the value.
void CheckDisplay(double x) {
  std::string text = daltrove::FormatNumber(x);
  Check(!text.empty());
  Check(text.find_first_not_of("-.0123456789") == std::string::npos);
  Check(text.find('-', 1) == std::string::npos);
  Check((text[0] == '-') == (x < 0));
  size_t point = text.find('.');
  if (point != std::string::npos) {
    Check(text.back() != '0' && text.back() != '.');
    Check(text.size() - point - 1 <= 11);
  }
  size_t digits = 0;
  bool leading = true;
  for (char ch : text) {
    if (ch < '0' || ch > '9') continue;
    if (ch != '0') leading = false;
    if (!leading) ++digits;
  }
  // Up to 11 significant digits, and zeros after them in the whole part.
  std::string whole = text.substr(0, point);
  size_t firstDigit = whole.find_first_of("123456789");
  if (firstDigit != std::string::npos && whole.size() - firstDigit > 11) {
    Check(whole.find_first_not_of('0', firstDigit + 11) == std::string::npos);
  } else {
    Check(digits <= 11);
  }
  // The text reads back as a number within half a unit of its last place, less the
  // rounding of reading it (a step of up to half an ulp for each character); near the top
  // of the range the rounded text may lie beyond the largest double.
  std::optional<double> back = daltrove::ParseNumber(text);
  Check(back.has_value());
  double a = std::fabs(x);
  if (!std::isfinite(*back)) {
    Check(a > 1.7e308);
    return;
  }
  double unit = a >= 1 ? std::pow(10.0, std::floor(std::log10(a)) - 10) : 1e-11;
  double reading = std::fabs(x) * std::ldexp(static_cast<double>(text.size() + 2), -53);
  Check(std::fabs(*back - x) <= unit * 0.5000001 + reading);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 255) return 0;  // a text holds at most 255 characters
  std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<double> value = daltrove::ParseNumber(text);
  if (value) {
    Check(std::isfinite(*value));
    Check(!(std::signbit(*value) && *value == 0));
    CheckDisplay(*value);
  }
  if (size == sizeof(double)) {
    double x;
    std::memcpy(&x, data, sizeof x);
    if (std::isfinite(x)) CheckDisplay(x);
  }
  return 0;
}
