// The reading of PSF font files: the window's --font and the build's embedding of the VGA
// font (tools/embed-font) both read through ParsePsf. The built-in font is in VgaFont.cpp,
// apart, so that the tool links this file before the glyphs it writes exist.

#include "platform/Font.h"

namespace daltrove {

namespace {

constexpr uint64_t Glyphs = 256;
constexpr uint64_t MaxHeight = 32;
constexpr uint8_t Psf1Mode512 = 0x01;  // 512 glyphs; 0x02 and 0x04: a Unicode table follows
constexpr uint8_t Psf1Modes = 0x07;
constexpr uint32_t Psf2Flags = 0x01;  // a Unicode table follows the glyphs
constexpr size_t Psf2HeaderBytes = 32;

uint32_t Le32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace

bool ParsePsf(std::string_view bytes, Font& font, std::string& error) {
  uint64_t count = 0;
  uint64_t height = 0;
  uint64_t glyphBytes = 0;
  uint64_t width = 8;
  uint64_t offset = 0;
  if (bytes.size() >= 4 && bytes.substr(0, 2) == "\x36\x04") {
    auto mode = static_cast<uint8_t>(bytes[2]);
    if ((mode & ~Psf1Modes) != 0) {
      error = "the font file has an unknown PSF1 mode, " + std::to_string(mode);
      return false;
    }
    count = (mode & Psf1Mode512) ? 512 : 256;
    height = static_cast<uint8_t>(bytes[3]);
    glyphBytes = height;
    offset = 4;
  } else if (bytes.size() >= 4 && bytes.substr(0, 4) == "\x72\xb5\x4a\x86") {
    if (bytes.size() < Psf2HeaderBytes) {
      error = "the font file is cut short";
      return false;
    }
    uint32_t version = Le32(bytes, 4);
    offset = Le32(bytes, 8);
    uint32_t flags = Le32(bytes, 12);
    count = Le32(bytes, 16);
    glyphBytes = Le32(bytes, 20);
    height = Le32(bytes, 24);
    width = Le32(bytes, 28);
    if (version != 0) {
      error = "the font file is of PSF2 version " + std::to_string(version) + ", not 0";
      return false;
    }
    // A shorter header would have the glyphs start inside it.
    if (offset < Psf2HeaderBytes) {
      error = "the font file's header is " + std::to_string(offset) + " bytes, less than 32";
      return false;
    }
    if ((flags & ~Psf2Flags) != 0) {
      error = "the font file has unknown PSF2 flags, " + std::to_string(flags);
      return false;
    }
    if (width == 8 && glyphBytes != height) {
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
  // Every glyph the header counts is in the file, not only the 256 taken.
  if (offset > bytes.size() || (bytes.size() - offset) / glyphBytes < count) {
    error = "the font file is cut short";
    return false;
  }
  size_t needed = static_cast<size_t>(Glyphs * height);
  font.height = static_cast<int>(height);
  font.glyphs.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                     bytes.begin() + static_cast<std::ptrdiff_t>(offset + needed));
  return true;
}

}  // namespace daltrove
