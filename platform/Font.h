// The text-mode font: 256 glyphs in code page 437 order, 8 dots wide, one byte a scan line
// with the leftmost dot in bit 7. The VGA's own 8x16 font is built in; PSF font files
// (version 1 or 2) can stand in for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace daltrove {

struct Font {
  int height = 0;               // scan lines a glyph
  std::vector<uint8_t> glyphs;  // 256 glyphs of height bytes each

  const uint8_t* Glyph(uint8_t ch) const { return &glyphs[static_cast<size_t>(ch) * height]; }
};

// The VGA's 8x16 font, embedded at build time.
const Font& VgaFont();

// The first 256 glyphs of a PSF1 or PSF2 font already uncompressed; false and a reason
// when the bytes are not a PSF, are cut short, hold fewer than 256 glyphs or glyphs that
// are not 8 dots wide.
bool ParsePsf(std::string_view bytes, Font& font, std::string& error);

}  // namespace daltrove
