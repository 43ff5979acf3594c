// Fonts: the built-in VGA font, and PSF files of both versions, with the ways a file can
// fail to be a usable text-mode font.

#include <gtest/gtest.h>

#include <string>

#include "platform/Font.h"

namespace daltrove {
namespace {

// Builds PSF1 and PSF2 font files as byte strings in memory, hands them to ParsePsf and compares
// the result, the error text, the height and the glyph bytes with what each case expects. Le32 and
// Glyphs supply the pieces that Psf1 and the two Psf2 overloads join into a file. The glyph count
// promised by a header and the number of glyphs that follow it are given separately, so a file can
// be made too short on purpose. FirstWrongLine then relies on the pattern from Glyphs to show a
// glyph taken from the wrong offset.
std::string Le32(uint32_t v) {
  // The lowest byte comes first, so 40 becomes 28 00 00 00 in hex. Built from a list of
  // characters, the string keeps its zero bytes.
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

// Glyph g's lines all hold g's low byte, so that any glyph can be recognised.
std::string Glyphs(int count, int height) {
  std::string bytes;
  // The cast keeps the low byte only, so glyph 256 is filled with 0 again and the second half of a
  // 512-glyph font repeats the first.
  for (int g = 0; g < count; ++g) bytes.append(static_cast<size_t>(height), static_cast<char>(g));
  return bytes;
}

// The header is four bytes: two of signature, the mode and the height. It has no field for the
// glyph count, which follows from the mode: mode 0 with 255 glyphs and mode 1 with 300 are both
// too short.
std::string Psf1(uint8_t mode, uint8_t height, int glyphs) {
  return std::string("\x36\x04", 2) + static_cast<char>(mode) + static_cast<char>(height) +
         Glyphs(glyphs, height);
}

// A PSF2 header, every field named; glyphBytes 0 stands for height * ((width + 7) / 8).
struct Psf2Header {
  uint32_t version = 0;
  uint32_t headerSize = 32;
  uint32_t flags = 0;
  // What the header claims; the glyphs really written are the second argument of Psf2.
  uint32_t count = 256;
  uint32_t glyphBytes = 0;
  uint32_t height = 16;
  uint32_t width = 8;
  // Must be false for a huge headerSize, or the test itself would have to build a string of that
  // length.
  bool padded = true;  // the header padded to headerSize
};

// The header and glyphs of glyphBytes each. A header longer than its 32 bytes is padded
// with 0xEE, which glyphs read from inside the header would show, unless padded is false.
std::string Psf2(const Psf2Header& h, int glyphs) {
  // Bytes per line are rounded up to whole bytes: 9 dots need (9 + 7) / 8 = 2, so 16 lines take 32
  // bytes a glyph.
  uint32_t size = h.glyphBytes != 0 ? h.glyphBytes : h.height * ((h.width + 7) / 8);
  // The order of the fields is the file format's. Four bytes of signature and seven words of four
  // make the 32 bytes that a default headerSize states.
  std::string header = std::string("\x72\xb5\x4a\x86") + Le32(h.version) + Le32(h.headerSize) +
                       Le32(h.flags) + Le32(h.count) + Le32(size) + Le32(h.height) + Le32(h.width);
  // A headerSize below 32 changes only the field: the full 32 bytes are still written.
  if (h.padded && h.headerSize > 32) header += std::string(h.headerSize - 32, '\xEE');
  return header + Glyphs(glyphs, static_cast<int>(size));
}

// A short form for the common cases; glyphBytes stays 0, so the glyph size always matches height
// and width here.
std::string Psf2(uint32_t count, uint32_t height, uint32_t width, int glyphs,
                 uint32_t headerSize = 32) {
  return Psf2({.headerSize = headerSize, .count = count, .height = height, .width = width}, glyphs);
}

// The first glyph line that is not what Glyphs(256, height) holds, or "" when all are.
std::string FirstWrongLine(const Font& font, int height) {
  // The size is checked first so that the loops below read only glyph lines that are there.
  if (font.glyphs.size() != 256u * height) return "read " + std::to_string(font.glyphs.size());
  for (int g = 0; g < 256; ++g) {
    for (int line = 0; line < height; ++line) {
      int read = font.Glyph(static_cast<uint8_t>(g))[line];
      if (read != g) {
        return "glyph " + std::to_string(g) + " line " + std::to_string(line) + " is " +
               std::to_string(read);
      }
    }
  }
  return "";
}

TEST(Font, TheVgaFontHasTheCodePageGlyphs) {
  const Font& font = VgaFont();
  // These two checks end the test on failure, because the lines below index into glyphs of 16
  // lines.
  ASSERT_EQ(font.height, 16);
  // 256 glyphs of 16 lines, one byte to a line.
  ASSERT_EQ(font.glyphs.size(), 4096u);
  for (int line = 0; line < 16; ++line) EXPECT_EQ(font.Glyph(0xDB)[line], 0xFF);  // full block
  EXPECT_EQ(font.Glyph(0xC4)[7], 0xFF);                                           // ─
  // 0x18 is 00011000 in binary, the two middle dots of the eight.
  EXPECT_EQ(font.Glyph(0xB3)[0], 0x18);                                           // │
  EXPECT_EQ(font.Glyph(' ')[8], 0x00);
}

// Two cases use sizes whose sum wraps in 32 bits: a header of 0xFFFFFFF0 plus 4096 glyph bytes
// gives 4080, and 32 plus 0xFFFFFFFF glyphs of 16 bytes gives 16. Both are below the file's 4128
// bytes, yet the file must still count as cut short.
TEST(Font, PsfFilesOfBothVersions) {
  const struct {
    const char* what;
    std::string bytes;
    bool ok;
    int height;
    std::string error;
  } cases[] = {
      {"PSF1 of 256", Psf1(0, 16, 256), true, 16, ""},
      {"PSF1 of 512, the first 256 taken", Psf1(1, 14, 512), true, 14, ""},
      {"PSF2 8x16", Psf2(256, 16, 8, 256), true, 16, ""},
      {"PSF2 of 512", Psf2(512, 8, 8, 512), true, 8, ""},
      {"PSF2 with a header of 40 bytes", Psf2(256, 16, 8, 256, 40), true, 16, ""},
      {"not a font", "hello, world", false, 0, "not a PSF font"},
      {"empty", "", false, 0, "not a PSF font"},
      {"PSF1 cut short", Psf1(0, 16, 255), false, 0, "the font file is cut short"},
      {"PSF2 cut short", Psf2(256, 16, 8, 200), false, 0, "the font file is cut short"},
      {"PSF2 header cut short", std::string("\x72\xb5\x4a\x86\x00", 5), false, 0,
       "the font file is cut short"},
      {"PSF2 of 128 glyphs", Psf2(128, 16, 8, 128), false, 0, "the font has 128 glyphs, not 256"},
      {"PSF2 9 dots wide", Psf2(256, 16, 9, 256), false, 0, "the font is 9 dots wide, not 8"},
      {"PSF2 16 dots wide", Psf2(256, 32, 16, 256), false, 0, "the font is 16 dots wide, not 8"},
      {"PSF1 of height 0", Psf1(0, 0, 256), false, 0, "the font's glyphs are 0 lines high"},
      {"PSF1 with a Unicode table", Psf1(2, 16, 256) + "\xff\xff", true, 16, ""},
      {"PSF1 of 512 with sequences", Psf1(7, 8, 512), true, 8, ""},
      {"PSF1 of an unknown mode", Psf1(8, 16, 256), false, 0,
       "the font file has an unknown PSF1 mode, 8"},
      {"PSF1 of 512 holding 300", Psf1(1, 16, 300), false, 0, "the font file is cut short"},
      {"PSF2 with a Unicode table", Psf2({.flags = 1}, 256) + "\xff", true, 16, ""},
      {"PSF2 header of 31 bytes", Psf2({.headerSize = 31}, 257), false, 0,
       "the font file's header is 31 bytes, less than 32"},
      {"PSF2 header of 0 bytes", Psf2({.headerSize = 0}, 258), false, 0,
       "the font file's header is 0 bytes, less than 32"},
      {"PSF2 header beyond the file", Psf2({.headerSize = 0xFFFFFFF0, .padded = false}, 256), false,
       0, "the font file is cut short"},
      {"PSF2 version 1", Psf2({.version = 1}, 256), false, 0,
       "the font file is of PSF2 version 1, not 0"},
      {"PSF2 of unknown flags", Psf2({.flags = 2}, 256), false, 0,
       "the font file has unknown PSF2 flags, 2"},
      {"PSF2 glyph size not its height", Psf2({.glyphBytes = 15}, 256), false, 0,
       "the font file's glyph size does not match its height"},
      {"PSF2 of 512 holding 256", Psf2({.count = 512}, 256), false, 0,
       "the font file is cut short"},
      {"PSF2 of 2^32 - 1 glyphs", Psf2({.count = 0xFFFFFFFF}, 256), false, 0,
       "the font file is cut short"},
      {"PSF2 33 lines high", Psf2({.height = 33}, 256), false, 0,
       "the font's glyphs are 33 lines high"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh font and error for each case, so that nothing left by an earlier one can satisfy the
    // checks.
    Font font;
    std::string error;
    EXPECT_EQ(ParsePsf(c.bytes, font, error), c.ok);
    // Compared on success too, where the text must be empty.
    EXPECT_EQ(error, c.error);
    if (!c.ok) continue;
    EXPECT_EQ(font.height, c.height);
    EXPECT_EQ(FirstWrongLine(font, c.height), "");
  }
}

}  // namespace
}  // namespace daltrove
