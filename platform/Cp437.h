// Code page 437 as the PC's character generator draws it, to Unicode and back: every one
// of the 256 codes has a glyph, the control range 1-31 and 127 included.
#pragma once

#include <cstdint>
#include <string>

namespace daltrove {

// The Unicode code point drawn for each CP437 code; 0 draws as a space.
extern const char16_t Cp437ToUnicode[256];

// The CP437 code of a typed code point, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t codePoint);

// Appends the UTF-8 bytes of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace daltrove
