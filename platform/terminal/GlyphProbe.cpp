// The reading of the glyph probe's cursor reports.

#include "platform/terminal/GlyphProbe.h"

namespace daltrove {

namespace {

// Where each part of the probe leaves the cursor when the terminal does what is asked:
// after one narrow glyph, and after a glyph repeated twice more.
constexpr int OneGlyphColumn = 2;
constexpr int RepeatedColumn = 4;

}  // namespace

GlyphAnswers ReadGlyphAnswers(const std::vector<int>& columns) {
  GlyphAnswers answers;
  if (columns.empty()) return answers;
  answers.utf8 = columns[0] == OneGlyphColumn;
  answers.repeatsOthers = answers.utf8 && columns.size() > 1 && columns[1] == RepeatedColumn;
  answers.repeatsAscii = columns.size() > 2 && columns[2] == RepeatedColumn;
  return answers;
}

}  // namespace daltrove
