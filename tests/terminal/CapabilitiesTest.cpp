// The colour tier from the environment and terminfo, and the "colors" number read from
// compiled terminfo entries of both formats.

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/Capabilities.h"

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

// A compiled entry: header, names, booleans, then the numbers, "colors" being the 14th.
std::string Entry(bool wide, int colours, size_t booleans) {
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
  put16(out, 15);
  put16(out, 0);
  put16(out, 0);
  out += names;
  out.append(booleans, '\1');
  if (out.size() % 2 != 0) out += '\0';
  for (int i = 0; i < 15; ++i) {
    int v = i == 13 ? colours : 80;
    put16(out, v);
    if (wide) put16(out, v < 0 ? -1 : 0);
  }
  return out;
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

}  // namespace
}  // namespace daltrove
