// The reading of PSF font files: the window's --font and the build's embedding of the VGA
// font (tools/embed-font) both read through ParsePsf. The built-in font is in VgaFont.cpp,
// apart, so that the tool links this file before the glyphs it writes exist.

#include "platform/Font.h"

namespace daltrove {

namespace {

constexpr int Glyphs = 256;
constexpr int MaxHeight = 32;

uint32_t Le32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace

bool ParsePsf(std::string_view bytes, Font& font, std::string& error) {
  uint32_t count = 0;
  uint32_t height = 0;
  uint32_t width = 8;
  size_t offset = 0;
  if (bytes.size() >= 4 && bytes.substr(0, 2) == "\x36\x04") {
    count = (static_cast<uint8_t>(bytes[2]) & 1) ? 512 : 256;
    height = static_cast<uint8_t>(bytes[3]);
    offset = 4;
  } else if (bytes.size() >= 4 && bytes.substr(0, 4) == "\x72\xb5\x4a\x86") {
    if (bytes.size() < 32) {
      error = "the font file is cut short";
      return false;
    }
    offset = Le32(bytes, 8);
    count = Le32(bytes, 16);
    uint32_t size = Le32(bytes, 20);
    height = Le32(bytes, 24);
    width = Le32(bytes, 28);
    if (width == 8 && size != height) {
      error = "the font file's glyph size does not match its height";
      return false;
    }
  } else {
    error = "not a PSF font";
    return false;
  }
  if (width != 8) {
    error = "the font is " + std::to_string(width) + " dots wide, not 8";
    return false;
  }
  if (count < Glyphs) {
    error = "the font has " + std::to_string(count) + " glyphs, not 256";
    return false;
  }
  if (height < 1 || height > MaxHeight) {
    error = "the font's glyphs are " + std::to_string(height) + " lines high";
    return false;
  }
  size_t needed = static_cast<size_t>(Glyphs) * height;
  if (offset > bytes.size() || bytes.size() - offset < needed) {
    error = "the font file is cut short";
    return false;
  }
  font.height = static_cast<int>(height);
  font.glyphs.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                     bytes.begin() + static_cast<std::ptrdiff_t>(offset + needed));
  return true;
}

}  // namespace daltrove
