// Font files for --font: Debian's own console font, gzip-compressed as shipped, the same
// font plain, and the files that must be refused with a reason.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/window/FontFile.h"

namespace daltrove {
namespace {

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "daltrove-font-" + name;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Gzipped(const std::string& bytes) {
  std::string path = TempPath("gzip-scratch");
  gzFile file = gzopen(path.c_str(), "wb9");
  gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(file);
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Unzipped(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  std::string bytes;
  char buffer[4096];
  int n = 0;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0)
    bytes.append(buffer, static_cast<size_t>(n));
  gzclose(file);
  return bytes;
}

TEST(FontFile, DebiansConsoleFontReadsAsTheBuiltInVgaFont) {
  std::string plain = Unzipped(DALTROVE_VGA_FONT);
  ASSERT_GT(plain.size(), 4096u);
  WriteFile(TempPath("plain.psf"), plain);
  for (const std::string& path : {std::string(DALTROVE_VGA_FONT), TempPath("plain.psf")}) {
    SCOPED_TRACE(path);
    Font font;
    std::string error;
    ASSERT_TRUE(ReadFontFile(path, font, error)) << error;
    EXPECT_EQ(font.height, 16);
    EXPECT_EQ(font.glyphs, VgaFont().glyphs);
  }
}

TEST(FontFile, FilesThatWillNotDoAreRefusedWithAReason) {
  std::string plain = Unzipped(DALTROVE_VGA_FONT);
  std::string gzip = Gzipped(plain);
  std::string psf1Short = std::string("\x36\x04\x00\x10", 4) + std::string(100, '\0');
  const struct {
    const char* what;
    std::string bytes;  // written to the file
    std::string error;
  } cases[] = {
      {"not a font", "hello, world\n", "not a PSF font"},
      {"an empty file", "", "not a PSF font"},
      {"a PSF cut short", plain.substr(0, 1000), "the font file is cut short"},
      {"a PSF1 cut short, compressed", Gzipped(psf1Short), "the font file is cut short"},
      {"compressed data cut off", gzip.substr(0, gzip.size() / 2),
       "the font file's gzip data is cut short or damaged"},
      {"larger than any font", std::string(FontFileLimit + 1, 'x'),
       "the font file is larger than 1024 KiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(TempPath("case"), c.bytes);
    Font font = VgaFont();
    std::string error;
    EXPECT_FALSE(ReadFontFile(TempPath("case"), font, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(font.glyphs, VgaFont().glyphs) << "a refused file leaves the font as it was";
  }
  Font font;
  std::string error;
  EXPECT_FALSE(ReadFontFile(TempPath("no-such-file"), font, error));
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace daltrove
