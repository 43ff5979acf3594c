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

}  // namespace
}  // namespace daltrove
