// The colour tier from the environment and terminfo, the "colors" number and the other
// capabilities read from compiled terminfo entries of both formats, the encodings they
// allow, and the search for an entry, which takes only regular files of an entry's size.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/terminal/Capabilities.h"
#include "tests/support/ScopedEnv.h"

namespace daltrove {
namespace {

TEST(ChooseColourTier, FromTheEnvironmentAndTerminfo) {
  struct Case {
    const char* name;
    TerminalTraits traits;
    ColourTier tier;
  };
  const Case cases[] = {
      {"NO_COLOR wins", {"xterm-256color", "truecolor", true, true, 256}, ColourTier::Monochrome},
      {"COLORTERM truecolor",
       {"xterm-256color", "truecolor", false, true, 256},
       ColourTier::TrueColour},
      {"COLORTERM 24bit", {"tmux-256color", "24bit", false, true, 256}, ColourTier::TrueColour},
      {"COLORTERM other", {"xterm-256color", "yes", false, true, 256}, ColourTier::Palette256},
      {"terminfo 256", {"xterm-256color", "", false, true, 256}, ColourTier::Palette256},
      {"terminfo 16", {"xterm-16color", "", false, true, 16}, ColourTier::Ansi16},
      {"terminfo 8", {"screen", "", false, true, 8}, ColourTier::Ansi8},
      {"terminfo none", {"vt220", "", false, true, -1}, ColourTier::Monochrome},
      {"xterm-mono", {"xterm-mono", "", false, true, -1}, ColourTier::Monochrome},
      {"linux console", {"linux", "truecolor", false, true, 8}, ColourTier::LinuxConsole},
      {"no entry, known", {"rxvt-unicode", "", false, false, -1}, ColourTier::Ansi8},
      {"no entry, tmux", {"tmux", "", false, false, -1}, ColourTier::Ansi8},
      {"no entry, screen", {"screen.xterm", "", false, false, -1}, ColourTier::Ansi8},
      {"no entry, tmux 256", {"tmux-256color", "", false, false, -1}, ColourTier::Palette256},
      {"no entry, 256", {"foot-256color", "", false, false, -1}, ColourTier::Palette256},
      {"no entry, unknown", {"wyse60", "", false, false, -1}, ColourTier::Monochrome},
      {"dumb", {"dumb", "truecolor", false, true, -1}, ColourTier::Monochrome},
      {"no TERM", {"", "", false, false, -1}, ColourTier::Monochrome},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseColourTier(c.traits), c.tier);
  }
}

// A compiled entry: header, names, booleans, the numbers ("colors" the 14th), then eleven
// string offsets, "cup" the last, at cupOffset in the string table (-1 absent, -2
// cancelled).
std::string Entry(bool wide, int colours, size_t booleans, int cupOffset = -1) {
  std::string names = "test|a test terminal";
  names += '\0';
  auto put16 = [](std::string& out, int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  std::string out;
  put16(out, wide ? 01036 : 0432);
  put16(out, static_cast<int>(names.size()));
  put16(out, static_cast<int>(booleans));
  std::string table = cupOffset >= 0 ? std::string(static_cast<size_t>(cupOffset), 'x') +
                                           std::string("\x1b[%i%p1%d;%p2%dH", 16) + '\0'
                                     : std::string();
  put16(out, 15);
  put16(out, 11);
  put16(out, static_cast<int>(table.size()));
  out += names;
  out.append(booleans, '\1');
  if (out.size() % 2 != 0) out += '\0';
  for (int i = 0; i < 15; ++i) {
    int v = i == 13 ? colours : 80;
    put16(out, v);
    if (wide) put16(out, v < 0 ? -1 : 0);
  }
  for (int i = 0; i < 10; ++i) put16(out, -1);
  put16(out, cupOffset);
  return out + table;
}

TEST(TerminfoColoursOf, ReadsBothFormats) {
  EXPECT_EQ(TerminfoColoursOf(Entry(false, 8, 4)), 8);
  EXPECT_EQ(TerminfoColoursOf(Entry(false, 256, 5)), 256);  // an odd count is padded
  EXPECT_EQ(TerminfoColoursOf(Entry(true, 256, 3)), 256);
  EXPECT_EQ(TerminfoColoursOf(Entry(false, -1, 4)), -1);
  EXPECT_EQ(TerminfoColoursOf(Entry(true, -1, 4)), -1);
  EXPECT_EQ(TerminfoColoursOf("not a terminfo file"), -1);
  EXPECT_EQ(TerminfoColoursOf(Entry(false, 8, 4).substr(0, 40)), -1);
}

// A directory of the test's own, removed with everything in it.
struct TemporaryDirectory {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("daltrove-terminfo-" + std::to_string(getpid()));
  ~TemporaryDirectory() { std::filesystem::remove_all(path); }
};

// A FIFO with no writer makes an ordinary open wait. Should the search block on it, this
// writer lets it through after two seconds with a valid entry: the case then fails on the
// time and on the entry found, rather than hanging.
class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::string path)
      : path_(std::move(path)), thread_([this] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (done_.wait_for(lock, std::chrono::seconds(2), [this] { return finished_; })) return;
          int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (fd < 0) return;  // no reader waits on it
          std::string entry = Entry(false, 16, 4);
          ssize_t written = write(fd, entry.data(), entry.size());
          (void)written;
          close(fd);
        }) {}
  ~FifoWatchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    thread_.join();
  }

 private:
  std::string path_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

TEST(ReadTerminalTraits, TakesOnlyARegularFileOfAnEntrysSize) {
  enum Kind { Valid, Fifo, Device, TooLarge, Directory };
  struct Case {
    const char* name;
    Kind kind;
    bool found;
  };
  const Case cases[] = {
      {"a compiled entry", Valid, true}, {"a FIFO", Fifo, false},
      {"/dev/zero", Device, false},      {"a file above 64 KiB", TooLarge, false},
      {"a directory", Directory, false},
  };
  namespace fs = std::filesystem;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryDirectory directory;
    const fs::path& root = directory.path;
    fs::path first = root / "first";
    fs::path second = root / "second";
    fs::create_directories(first / "d");
    fs::create_directories(second / "d");
    fs::path path = first / "d" / "daltrove-test";
    std::string entry = Entry(false, 256, 4);
    switch (c.kind) {
      case Valid:
        std::ofstream(path, std::ios::binary) << entry;
        break;
      case Fifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
      case Device:
        fs::create_symlink("/dev/zero", path);
        break;
      case TooLarge:
        std::ofstream(path, std::ios::binary) << entry << std::string(64 * 1024, '\0');
        break;
      case Directory:
        fs::create_directory(path);
        break;
    }
    // A later directory of the search holds an 8-colour entry of the same name.
    std::ofstream(second / "d" / "daltrove-test", std::ios::binary) << Entry(false, 8, 4);
    ScopedEnv term("TERM", "daltrove-test");
    ScopedEnv terminfo("TERMINFO", first.string());
    ScopedEnv dirs("TERMINFO_DIRS", second.string());
    ScopedEnv home("HOME", root.string());
    auto start = std::chrono::steady_clock::now();
    TerminalTraits traits;
    {
      std::optional<FifoWatchdog> watchdog;
      if (c.kind == Fifo) watchdog.emplace(path.string());
      traits = ReadTerminalTraits();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(traits.terminfoFound);
    // Anything that is not an entry is passed over: the search goes on to the next one.
    EXPECT_EQ(traits.terminfoColours, c.found ? 256 : 8);
  }
}

TEST(TerminfoHasString, FindsCupInBothFormats) {
  struct Case {
    const char* name;
    std::string entry;
    bool cup;
  };
  const Case cases[] = {
      {"16-bit, cup", Entry(false, 8, 4, 0), true},
      {"32-bit, cup", Entry(true, 256, 3, 0), true},
      {"cup further on", Entry(false, 8, 5, 7), true},
      {"absent", Entry(false, 8, 4, -1), false},
      {"cancelled", Entry(true, 256, 4, -2), false},
      {"cut off before its string", Entry(false, 8, 4, 7).substr(0, 95), false},
      {"not an entry", "not a terminfo file", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TerminfoHasString(c.entry, TerminfoCursorAddress), c.cup);
  }
}

TEST(TerminfoHasBoolean, ReadsTheFlagAtItsIndexInBothFormats) {
  // Entry sets every boolean it has: "bce", the 29th, is there only from 29 on.
  EXPECT_TRUE(TerminfoHasBoolean(Entry(false, 8, 29), TerminfoBackColourErase));
  EXPECT_TRUE(TerminfoHasBoolean(Entry(true, 256, 30), TerminfoBackColourErase));
  EXPECT_FALSE(TerminfoHasBoolean(Entry(false, 8, 28), TerminfoBackColourErase));
  EXPECT_FALSE(TerminfoHasBoolean(Entry(false, 8, 29).substr(0, 40), TerminfoBackColourErase));
  EXPECT_FALSE(TerminfoHasBoolean("not a terminfo file", 0));
  // Past the eleven strings of Entry: no "ech".
  EXPECT_FALSE(TerminfoHasString(Entry(false, 8, 29, 0), TerminfoEraseChars));
}

// The installed entries (Debian's ncurses-base): xterm and the Linux console erase in
// colour; screen and tmux do not, nor vt220 and ansi, which have "ech" but not "bce". None
// gets REP from its entry, xterm's "rep" included: the terminal is asked instead.
TEST(ChooseEncodings, FromTheInstalledEntries) {
  struct Case {
    const char* term;
    bool eraseInColour;
  };
  const Case cases[] = {
      {"xterm-256color", true}, {"linux", true},  {"screen", false},
      {"tmux-256color", false}, {"vt220", false}, {"ansi", false},
  };
  ScopedEnv terminfo("TERMINFO", "/lib/terminfo");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    ScopedEnv term("TERM", c.term);
    TerminalTraits traits = ReadTerminalTraits();
    ASSERT_TRUE(traits.terminfoFound);
    Encodings encodings = ChooseEncodings(traits);
    EXPECT_FALSE(encodings.repeatAscii);
    EXPECT_FALSE(encodings.repeatOthers);
    EXPECT_EQ(encodings.eraseInColour, c.eraseInColour);
  }
  // Without an entry nothing beyond placing glyphs is taken for granted.
  TerminalTraits none{"xterm-256color", "", false, false, -1, false, true, true};
  Encodings encodings = ChooseEncodings(none);
  EXPECT_FALSE(encodings.eraseInColour);
}

TEST(CanPlaceCursor, FromTheNameAndTheEntry) {
  struct Case {
    const char* name;
    TerminalTraits traits;
    bool can;
  };
  const Case cases[] = {
      {"entry with cup", {"xterm-256color", "", false, true, 256, true}, true},
      {"entry without cup", {"glasstty", "", false, true, -1, false}, false},
      {"dumb with its entry", {"dumb", "", false, true, -1, false}, false},
      {"dumb without an entry", {"dumb", "", false, false, -1, false}, false},
      {"no entry: taken as ANSI", {"rxvt-unicode", "", false, false, -1, false}, true},
      {"no TERM: taken as ANSI", {"", "", false, false, -1, false}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CanPlaceCursor(c.traits), c.can);
  }
}

}  // namespace
}  // namespace daltrove
