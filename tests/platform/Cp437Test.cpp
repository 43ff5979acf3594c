// The CP437 table: the glyphs the program's texts name, the control range, and input
// mapped back to the same codes.

#include <gtest/gtest.h>

#include <string>

#include "platform/Cp437.h"

namespace daltrove {
namespace {

TEST(Cp437, GlyphsOfTheControlRangeAndGraphics) {
  struct Case {
    int code;
    char16_t glyph;
  };
  const Case cases[] = {
      {0, u' '},        {1, u'\u263A'},   {17, u'\u25C4'},  {24, u'\u2191'},  {29, u'\u2194'},
      {31, u'\u25BC'},  {65, u'A'},       {127, u'\u2302'}, {130, u'\u00E9'}, {176, u'\u2591'},
      {181, u'\u2561'}, {198, u'\u255E'}, {219, u'\u2588'}, {225, u'\u00DF'}, {255, u'\u00A0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Cp437ToUnicode[c.code], c.glyph);
  }
}

TEST(Cp437, EveryCodeButNulMapsBackToItself) {
  for (int code = 1; code < 256; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode[code]), code);
  }
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);  // the euro sign is not in code page 437
}

TEST(Cp437, Utf8OfOneToFourBytes) {
  std::string out;
  AppendUtf8(out, U'A');
  AppendUtf8(out, U'\u00E9');
  AppendUtf8(out, U'\u2591');
  AppendUtf8(out, U'\U0001F600');
  EXPECT_EQ(out, "A\xc3\xa9\xe2\x96\x91\xf0\x9f\x98\x80");
}

// The one reading of UTF-8 every host's text goes through: whole characters of one to four
// bytes; a character cut off by the end of what came is incomplete; a byte that opens none
// is passed over alone, and a character broken off passes over what came of it.
TEST(Utf8, DecodesWholeCharactersAndPassesOverBrokenOnes) {
  const struct {
    const char* name;
    std::string bytes;
    Utf8Step::Kind kind;
    char32_t codePoint;
    size_t length;
  } cases[] = {
      {"ASCII", "A", Utf8Step::CodePoint, U'A', 1},
      {"two bytes", "\xc3\xa9", Utf8Step::CodePoint, U'\u00e9', 2},
      {"three bytes", "\xe2\x96\x91", Utf8Step::CodePoint, U'\u2591', 3},
      {"four bytes", "\xf0\x9f\x98\x80", Utf8Step::CodePoint, U'\U0001F600', 4},
      {"cut off after the lead", "\xc3", Utf8Step::Incomplete, 0, 0},
      {"cut off after two of three", "\xe2\x96", Utf8Step::Incomplete, 0, 0},
      {"broken off by ASCII",
       "\xc3"
       "A",
       Utf8Step::Malformed, 0, 1},
      {"broken off after two of three",
       "\xe2\x96"
       "A",
       Utf8Step::Malformed, 0, 2},
      {"a stray continuation", "\x80", Utf8Step::Malformed, 0, 1},
      {"an overlong lead", "\xc0\x80", Utf8Step::Malformed, 0, 1},
      {"beyond U+10FFFF", "\xf5\x80\x80\x80", Utf8Step::Malformed, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Utf8Step step = DecodeUtf8(c.bytes, 0);
    EXPECT_EQ(step.kind, c.kind);
    if (c.kind == Utf8Step::CodePoint) {
      EXPECT_EQ(step.codePoint, c.codePoint);
    }
    if (c.kind != Utf8Step::Incomplete) {
      EXPECT_EQ(step.length, c.length);
    }
  }
  // A read at a place within the bytes.
  Utf8Step second = DecodeUtf8("a\xc3\xa9", 1);
  EXPECT_EQ(second.codePoint, U'\u00e9');
}

}  // namespace
}  // namespace daltrove
