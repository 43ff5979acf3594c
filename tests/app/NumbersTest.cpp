// Reading entry texts as numbers and writing numbers as display texts.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "app/Numbers.h"

namespace daltrove {
namespace {

struct ParseCase {
  const char* text;
  std::optional<double> value;  // nothing: not a number
};

TEST(ParseNumber, AcceptsExactlyTheNumberForms) {
  const ParseCase cases[] = {
      {"12", 12},
      {"-3.5", -3.5},
      {"5.", 5},
      {".5", 0.5},
      {"-.25", -0.25},
      {".", 0},
      {"-.", 0},
      {"007", 7},
      {"0.1", 0.1},
      {"999999999999", 999999999999.0},
      {"12.5", 12.5},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"--1", std::nullopt},
      {"1-", std::nullopt},
      {"1-2", std::nullopt},
      {"1..", std::nullopt},
      {"1.2.3", std::nullopt},
      {"..", std::nullopt},
      {"1 ", std::nullopt},
      {"+1", std::nullopt},
      {"1e5", std::nullopt},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<double> value = ParseNumber(c.text);
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (value) {
      EXPECT_EQ(*value, *c.value);
    }
  }
}

TEST(ParseNumber, DecimalsAreOneDivisionByAnExactPowerOfTen) {
  // 0.1 + 0.2 differs from 0.3; read as 3 / 10 the text gives the double nearest 0.3.
  EXPECT_EQ(*ParseNumber("0.3"), 3.0 / 10.0);
  EXPECT_EQ(*ParseNumber("123456.789012"), 123456789012.0 / 1e6);
  EXPECT_EQ(*ParseNumber("-0.000000001"), -1.0 / 1e9);
}

TEST(ParseNumber, NeverGivesNegativeZero) {
  for (const char* text : {"-0", "-.0", "-0.", "-.", "-000.000"}) {
    SCOPED_TRACE(text);
    std::optional<double> value = ParseNumber(text);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 0);
    EXPECT_FALSE(std::signbit(*value));
  }
}

struct FormatCase {
  double x;
  const char* text;
};

TEST(FormatNumber, ElevenSignificantDigitsOrElevenDecimals) {
  const FormatCase cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {100, "100"},
      {30.48, "30.48"},
      {77.4192, "77.4192"},
      {1.0 / 3, "0.33333333333"},
      {2.0 / 3, "0.66666666667"},
      {123456789012, "123456789010"},
      {999999999999, "1000000000000"},
      {-1234567890.12, "-1234567890.1"},
      {-12345678901, "-12345678901"},
      {0.000012345678901, "0.00001234568"},
      {6e-12, "0.00000000001"},
      {4e-12, "0"},
      {-4e-12, "-0"},
      {-279.67, "-279.67"},
      {273.15, "273.15"},
      {0.03937007874015748, "0.03937007874"},
      {1e30, "1000000000000000000000000000000"},
      {0.1, "0.1"},
      {5, "5"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatNumber(c.x), c.text);
  }
}

TEST(FormatNumber, TiesRoundHalfAwayFromZero) {
  // Each x is exactly halfway on the double; printf's ties-to-even would go the other way
  // in the first, third and fifth.
  const FormatCase cases[] = {
      {12345678900.5, "12345678901"},
      {99999999999.5, "100000000000"},
      {123456789025, "123456789030"},
      {-12345678900.5, "-12345678901"},
      {0.5, "0.5"},
      {24691357800.5, "24691357801"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatNumber(c.x), c.text);
  }
}

TEST(FormatNumber, RoundsTheExactBinaryValueNotItsShortestText) {
  // 5e-12 and 1.5e-11 are stored a little below their halves and round down; 2.5e-11
  // and 1.00000000005 are stored a little above and round up.
  const FormatCase cases[] = {
      {5e-12, "0"},
      {1.5e-11, "0.00000000001"},
      {2.5e-11, "0.00000000003"},
      {1.00000000005, "1.0000000001"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatNumber(c.x), c.text);
  }
}

TEST(FormatNumber, NeverShowsAnExponent) {
  std::string huge = FormatNumber(1e300);
  EXPECT_EQ(huge, "1" + std::string(300, '0'));
  EXPECT_EQ(FormatNumber(-1.7e38), "-17" + std::string(37, '0'));
  EXPECT_EQ(FormatNumber(1e-300), "0");
  EXPECT_EQ(FormatNumber(5e-324), "0");
}

TEST(FormatNumber, ReadsBackWhatTheDialogShows) {
  // Every whole number of up to 11 digits survives a round trip exactly.
  for (double x : {1.0, 12.0, 99999999999.0, -98765432109.0, 4294967296.0}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(*ParseNumber(FormatNumber(x)), x);
  }
}

}  // namespace
}  // namespace daltrove
