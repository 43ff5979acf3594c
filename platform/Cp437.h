// Code page 437 as the PC's character generator draws it, to Unicode and back: every one
// of the 256 codes has a glyph, the control range 1-31 and 127 included; and the UTF-8 in
// which the hosts' text comes and goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace daltrove {

// The Unicode code point drawn for each CP437 code; 0 draws as a space.
extern const char16_t Cp437ToUnicode[256];

// The CP437 code of a typed code point, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t codePoint);

// Appends the UTF-8 bytes of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

// One step of reading UTF-8 at bytes[at], for the hosts' typed text: a code point and the
// bytes it takes; Incomplete when the bytes end inside a character (more may come); or
// Malformed and the bytes to pass over: a byte that opens no character (a stray
// continuation, an overlong or out-of-range lead) alone, or a lead and the continuations
// after it up to a byte that cannot go on, which is then read as itself.
struct Utf8Step {
  enum Kind : uint8_t { CodePoint, Incomplete, Malformed };
  Kind kind;
  char32_t codePoint;  // CodePoint: the character
  size_t length;       // CodePoint and Malformed: the bytes taken
};
Utf8Step DecodeUtf8(std::string_view bytes, size_t at);

}  // namespace daltrove
