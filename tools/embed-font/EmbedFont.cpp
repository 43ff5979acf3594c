// Writes the C++ source of the built-in VGA font: the 256 glyphs of an 8x16 PSF font file
// (version 1 or 2, gzip-compressed or plain) as the array VgaFontGlyphs. The build runs it
// on the installed console font, so that the repository holds no font file; it reads the
// file as --font does, through ReadFontFile and ParsePsf.
//
//     embed-font FONT OUTPUT

#include <cstdio>
#include <string>

#include "platform/Font.h"
#include "platform/window/FontFile.h"

namespace daltrove {
namespace {

constexpr int Glyphs = 256;
constexpr int Height = 16;  // the lines of a glyph VgaFontGlyphs holds

// The source file, one line of 16 bytes a glyph.
std::string GlyphsSource(const std::string& fontPath, const Font& font) {
  std::string text = "// Generated at build time from " + fontPath + "; not in the repository.\n";
  text += "#include \"platform/Font.h\"\n";
  text += "namespace daltrove {\n";
  text += "extern const uint8_t VgaFontGlyphs[256 * 16] = {\n";
  for (int g = 0; g < Glyphs; ++g) {
    text += "   ";
    for (int line = 0; line < Height; ++line) {
      char byte[8];
      std::snprintf(byte, sizeof byte, " 0x%02X,", font.Glyph(static_cast<uint8_t>(g))[line]);
      text += byte;
    }
    text += '\n';
  }
  text += "};\n";
  text += "}  // namespace daltrove\n";
  return text;
}

bool WriteWhole(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0) written = false;
  if (!written) std::remove(path.c_str());
  return written;
}

}  // namespace
}  // namespace daltrove

int main(int argc, char** argv) {
  using namespace daltrove;
  if (argc != 3) {
    std::fprintf(stderr, "usage: embed-font FONT OUTPUT\n");
    return 2;
  }
  const std::string fontPath = argv[1];
  Font font;
  std::string error;
  if (!ReadFontFile(fontPath, font, error)) {
    std::fprintf(stderr, "embed-font: %s: %s\n", fontPath.c_str(), error.c_str());
    return 1;
  }
  if (font.height != Height) {
    std::fprintf(stderr, "embed-font: %s: the glyphs are %d lines high, not 16\n", fontPath.c_str(),
                 font.height);
    return 1;
  }
  if (!WriteWhole(argv[2], GlyphsSource(fontPath, font))) {
    std::perror(("embed-font: " + std::string(argv[2])).c_str());
    return 1;
  }
  return 0;
}
