// Screen output: texts with highlighted words, runs across row ends, attributes only.

#include <gtest/gtest.h>

#include "tests/support/Harness.h"
#include "ui/Screen.h"

namespace daltrove {
namespace {

struct HighlightCase {
  const char* text;
  const char* cells;  // the characters written
  const char* attrs;  // n: attr, h: highlightAttr, .: untouched
};

TEST(WriteHighlighted, MarkersSwitchAttributesAndTakeNoCell) {
  const HighlightCase cases[] = {
      {"~ F1 ~ Help ", " F1  Help ", "hhhhnnnnnn"},
      {"", "", ""},
      {"~~~", "", ""},
      {"a~~b", "ab", "nn"},
      {"ab~", "ab", "nn"},
      {"~x", "x", "h"},
  };
  for (const HighlightCase& c : cases) {
    SCOPED_TRACE(c.text);
    static const HighlightCase* current;
    current = &c;
    RunOptions options;
    options.machine.screen = UniformScreen('.', 0x07);
    RunResult run = RunHeadless(options, [] {
      WriteHighlighted(current->text, 5, 3, 0x1F, '~', 0x1E);
    });
    std::string cells = c.cells;
    EXPECT_EQ(run.Text(5, 3, static_cast<int>(cells.size()) + 1), cells + ".");
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(run.Attr(5 + static_cast<int>(i), 3), c.attrs[i] == 'h' ? 0x1E : 0x1F) << i;
    }
  }
}

TEST(WriteAt, RunPastTheRowEndGoesOnAtTheNextRow) {
  RunResult run = RunHeadless({}, [] { WriteAt("0123456789", 75, 2, 0x4E); });
  EXPECT_EQ(run.Text(75, 2, 6), "012345");
  EXPECT_EQ(run.Text(1, 3, 4), "6789");
  EXPECT_EQ(run.Attr(4, 3), 0x4E);
}

}  // namespace
}  // namespace daltrove
