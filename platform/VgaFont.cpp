// The built-in VGA font over its glyphs, which tools/embed-font writes at build time from
// the installed font package (VgaFontGlyphs.cpp in the build tree).

#include "platform/Font.h"

namespace daltrove {

extern const uint8_t VgaFontGlyphs[256 * 16];  // generated from the installed font package

const Font& VgaFont() {
  static const Font font{16, std::vector<uint8_t>(VgaFontGlyphs, VgaFontGlyphs + 256 * 16)};
  return font;
}

}  // namespace daltrove
