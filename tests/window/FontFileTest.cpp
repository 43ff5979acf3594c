// Font files for --font: Debian's own console font, gzip-compressed as shipped, the same
// font plain, and the files that must be refused with a reason, without waiting on any.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "platform/window/FontFile.h"

namespace daltrove {
namespace {

// A folder of this process's own, so that tests running side by side, of this build or
// another, never share a file; removed at the end.
struct Scratch {
  std::string dir = [] {
    std::string path = ::testing::TempDir() + "daltrove-font-XXXXXX";
    return mkdtemp(path.data()) != nullptr ? path + "/" : std::string();
  }();
  ~Scratch() { std::filesystem::remove_all(dir); }
};

std::string TempPath(const std::string& name) {
  static Scratch scratch;
  return scratch.dir + name;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Le32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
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

// The most memory this process has held, in KiB.
long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct ReadResult {
  bool done = false;  // the read ended within its time
  bool ok = false;
  std::string error;
  Font font;
};

// Reads the file in a thread of its own, so that a read that waits fails the test instead
// of hanging it; such a thread is left behind.
ReadResult ReadWithin(const std::string& path, int ms) {
  auto result = std::make_shared<std::promise<ReadResult>>();
  std::future<ReadResult> future = result->get_future();
  std::thread([path, result] {
    ReadResult read{true};
    read.font = VgaFont();
    read.ok = ReadFontFile(path, read.font, read.error);
    result->set_value(read);
  }).detach();
  if (future.wait_for(std::chrono::milliseconds(ms)) != std::future_status::ready) return {};
  return future.get();
}

TEST(FontFile, WhatIsNoRegularFontFileIsRefusedWithoutWaiting) {
  std::string plain = Unzipped(DALTROVE_VGA_FONT);
  std::string dir = TempPath("dir/");
  mkdir(dir.c_str(), 0700);
  std::string fifo = TempPath("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A pipe whose writer never closes it: this process keeps the writing end open.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  std::string pipePath = "/dev/fd/" + std::to_string(pipeEnds[0]);
  // A PSF2 header that gives its size as 31 bytes, with the VGA font's glyphs after its
  // 32, so that glyphs read from inside the header would seem to do.
  ASSERT_EQ(plain.substr(0, 2), "\x36\x04");  // PSF1: 4 bytes of header
  std::string psf2Header31 = std::string("\x72\xb5\x4a\x86") + Le32(0) + Le32(31) + Le32(0) +
                             Le32(256) + Le32(16) + Le32(16) + Le32(8) + plain.substr(4, 4096);
  std::string newline = TempPath("new\nline.psf");
  WriteFile(newline, plain);
  WriteFile(TempPath("limit"), std::string(FontFileLimit, 'x'));
  WriteFile(TempPath("over"), std::string(FontFileLimit + 1, 'x'));
  // 60 members of 16 MiB of zeros each: under 1024 KiB, unpacking to 960 MiB.
  std::string member = Gzipped(std::string(16 * FontFileLimit, '\0'));
  std::string bomb;
  for (int m = 0; m < 60; ++m) bomb += member;
  ASSERT_LT(bomb.size(), FontFileLimit);
  WriteFile(TempPath("bomb"), bomb);
  WriteFile(TempPath("unpacks-to-limit"), Gzipped(std::string(FontFileLimit, 'x')));
  WriteFile(TempPath("unpacks-over"), Gzipped(std::string(FontFileLimit + 1, 'x')));
  WriteFile(TempPath("two-members"), Gzipped(plain.substr(0, 2000)) + Gzipped(plain.substr(2000)));
  WriteFile(TempPath("garbage-after"), Gzipped(plain) + "trailing");
  WriteFile(TempPath("psf2-header-31"), psf2Header31);
  const struct {
    const char* what;
    std::string path;
    bool ok;
    std::string error;
  } cases[] = {
      {"a FIFO without a writer", fifo, false, "not a regular file"},
      {"a pipe that never closes", pipePath, false, "not a regular file"},
      {"/dev/zero", "/dev/zero", false, "not a regular file"},
      {"a directory", dir, false, "Is a directory"},
      {"1024 KiB exactly", TempPath("limit"), false, "not a PSF font"},
      {"1024 KiB and a byte", TempPath("over"), false, "the font file is larger than 1024 KiB"},
      {"gzip of 960 MiB of zeros", TempPath("bomb"), false,
       "the font file's gzip data unpacks to more than 1024 KiB"},
      {"gzip of 1024 KiB exactly", TempPath("unpacks-to-limit"), false, "not a PSF font"},
      {"gzip of 1024 KiB and a byte", TempPath("unpacks-over"), false,
       "the font file's gzip data unpacks to more than 1024 KiB"},
      {"two gzip members", TempPath("two-members"), true, ""},
      {"gzip and bytes after it", TempPath("garbage-after"), false,
       "the font file's gzip data is cut short or damaged"},
      {"PSF2 of a 31-byte header", TempPath("psf2-header-31"), false,
       "the font file's header is 31 bytes, less than 32"},
      {"a newline in the name", newline, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    long peakKiB = PeakKiB();
    ReadResult read = ReadWithin(c.path, 5'000);
    ASSERT_TRUE(read.done) << "the read waits";
    // Whatever the file unpacks to, no more than the limit is kept.
    EXPECT_LT(PeakKiB() - peakKiB, 64 * 1024);
    EXPECT_EQ(read.ok, c.ok);
    EXPECT_EQ(read.error, c.error);
    if (c.ok) {
      EXPECT_EQ(read.font.glyphs, VgaFont().glyphs);
    }
  }
  close(pipeEnds[0]);
  close(pipeEnds[1]);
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
