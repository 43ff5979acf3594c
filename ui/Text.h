// Texts as the screen shows them: byte strings of code-page-437 characters, runs of one
// character, and the upper-casing that hot keys, the entry field and the command-line
// switches share, which changes a to z only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace daltrove {

using Text = std::string;  // a byte string of code-page-437 characters, at most 255

// a to z as A to Z; every other code, the accented letters included, as it is.
constexpr uint8_t UpCase(uint8_t ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<uint8_t>(ch - ('a' - 'A')) : ch;
}

Text UpperCase(std::string_view s);  // each character through UpCase
Text Spaces(uint8_t n);
Text Replicate(char ch, uint8_t n);

}  // namespace daltrove
