// The glyph probe: what the cursor reports say of UTF-8 and REP, from the columns real
// terminals answer, and the probe's own bytes played to terminals that repeat any glyph,
// only ASCII or nothing.

#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal/GlyphProbe.h"
#include "tests/terminal/TestTerminal.h"

namespace daltrove {
namespace {

TEST(GlyphProbe, TheReportsSayWhatTheTerminalDoes) {
  const struct {
    const char* name;
    std::vector<int> columns;  // the cursor column of each report, in order
    bool utf8;
    bool repeatsAscii;
    bool repeatsOthers;
  } cases[] = {
      {"no answer", {}, true, false, false},
      {"UTF-8, repeats every glyph (xterm)", {2, 4, 4}, true, true, true},
      {"UTF-8, repeats ASCII only (tmux 3.3)", {2, 2, 4}, true, true, false},
      {"UTF-8, repeats nothing (GNU screen)", {2, 2, 2}, true, false, false},
      {"bytes as characters, repeats", {3, 5, 4}, false, true, false},
      {"bytes as characters, repeats nothing", {3, 3, 2}, false, false, false},
      {"only the first report", {2}, true, false, false},
      {"the first two reports", {2, 4}, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GlyphAnswers answers = ReadGlyphAnswers(c.columns);
    EXPECT_EQ(answers.utf8, c.utf8);
    EXPECT_EQ(answers.repeatsAscii, c.repeatsAscii);
    EXPECT_EQ(answers.repeatsOthers, c.repeatsOthers);
  }
}

TEST(GlyphProbe, ItsBytesTellTheTerminalsApart) {
  using Repeat = TestTerminal::Repeat;
  const struct {
    const char* name;
    TestTerminal::Features features;
    bool repeatsAscii;
    bool repeatsOthers;
  } cases[] = {
      {"repeats any glyph", {true, Repeat::Any, false}, true, true},
      {"repeats ASCII only", {true, Repeat::AsciiOnly, false}, true, false},
      {"repeats nothing", {true, Repeat::None, false}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestTerminal terminal(80, 25, c.features);
    terminal.Feed(GlyphProbe);
    ASSERT_EQ(terminal.CursorReports().size(), static_cast<size_t>(GlyphProbeReports));
    GlyphAnswers answers = ReadGlyphAnswers(terminal.CursorReports());
    EXPECT_TRUE(answers.utf8);
    EXPECT_EQ(answers.repeatsAscii, c.repeatsAscii);
    EXPECT_EQ(answers.repeatsOthers, c.repeatsOthers);
  }
}

}  // namespace
}  // namespace daltrove
