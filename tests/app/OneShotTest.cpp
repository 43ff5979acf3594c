// The one-shot modes: which words name a unit, the pair two units pick and what is said
// when they pick none or several, the values the dialog takes, every answer of the
// reference table given by --convert as the dialog gives it, the catalogue's lines, and
// the mode's reading, writing and statuses.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Catalogue.h"
#include "app/Dialog.h"
#include "app/OneShot.h"

namespace daltrove {
namespace {

// The cases fix the edges of a match. The word must cover the whole name, so "inch" is not "Square
// Inch(es)" and "metre" is not "Metre(s) per second". Either ending in brackets will do, a plain
// "s" may be added or dropped ("kms" for "Km", "kilowatt" for "Kilowatts"), and a run of spaces
// counts as one. A slash stays a slash: "litres 100 kms" does not name "Litre(s)/100 Kms". The
// degree sign may be left out. Spelling is not forgiven, so "celsius" does not name "Celcius".
TEST(UnitWords, AWordNamesAUnitByItsWordsInAnyCaseAndEitherEnding) {
  // clang-format off
  const struct {
    const char* word;
    const char* name;
    // Whether the word is expected to name the unit, compared directly with what UnitWordMatches
    // returns.
    bool names;
  } cases[] = {
    { "inch",                 "Inch(es)",             true  },
    { "inches",               "Inch(es)",             true  },
    { "Inch(es)",             "Inch(es)",             true  },
    { "INCH",                 "Inch(es)",             true  },
    { "inch(es)",             "Inch(es)",             true  },
    { "cm",                   "cm",                   true  },
    { "CM",                   "cm",                   true  },
    { "centimetre",           "Centimetre(s)",        true  },
    { "centimetres",          "Centimetre(s)",        true  },
    { "Centimetre(s)",        "Centimetre(s)",        true  },
    { "centimeter",           "Centimetre(s)",        false },
    { "centimetre",           "Square C/metre(s)",    false },
    { "foot",                 "Foot(Feet)",           true  },
    { "feet",                 "Foot(Feet)",           true  },
    { "Foot(Feet)",           "Foot(Feet)",           true  },
    { "feet/second",          "Foot(Feet)/second",    true  },
    { "foot per second",      "Foot(Feet)/second",    false },
    { "metres per second",    "Metre(s) per second",  true  },
    { "metre  per   second",  "Metre(s) per second",  true  },
    { "metre",                "Metre(s) per second",  false },
    { "inch/second",          "Inch(es)/second",      true  },
    { "inch",                 "Inch(es)/second",      false },
    { "square inches",        "Square Inch(es)",      true  },
    { "inch",                 "Square Inch(es)",      false },
    { "nautical miles",       "Nautical Mile(s)",     true  },
    { "mils",                 "Mil(s)",               true  },
    { "miles",                "Mil(s)",               false },  // "es" only where the name has it
    { "mil",                  "Mile(s)",              false },
    { "micron",               "Microns(s)",           true  },
    { "teaspoon",             "Teaspoons(s)",         true  },
    { "kilowatt",             "Kilowatts",            true  },
    { "kilowatt",             "Kilowatt Hour(s)",     false },
    { "km",                   "Km",                   true  },
    { "kms",                  "Km",                   true  },
    { "km",                   "Km2",                  false },
    { "l/100km",              "l/100Km",              true  },
    { "litres/100 km",        "Litre(s)/100 Kms",     true  },
    { "litres 100 kms",       "Litre(s)/100 Kms",     false },
    { "pound force",          "Pounds Force",         true  },
    { "\xC2\xB0" "f",         "\xC2\xB0" "F",         true  },
    { "F",                    "\xC2\xB0" "F",         true  },
    { "c",                    "\xC2\xB0" "F",         false },
    { "fahrenheit",           "Fahrenheit",           true  },
    { "celsius",              "Celcius",              false },
    { "",                     "Inch(es)",             false },
    { " ",                    "Inch(es)",             false },
  };
  // clang-format on
  for (const auto& c : cases) {
    // The quotes keep the empty word and the single blank apart in a failure message.
    SCOPED_TRACE(std::string("'") + c.word + "' for '" + c.name + "'");
    EXPECT_EQ(UnitWordMatches(c.word, c.name), c.names);
  }
}

// The order of the two units sets only the direction: "inch" to "cm" and "cm" to "inch" both give
// row 4 of Length, the first ImperialToMetric, the second MetricToImperial. The category is found
// from both units together, since one name can stand in several: "teaspoon" with "cm3" lands in
// Volume, with "ml" in Fluid Volume.
TEST(UnitWords, TwoUnitsPickOnePairEitherWayRound) {
  // clang-format off
  const struct {
    const char* from;
    const char* to;
    const char* category;
    // Compared with the pair's own number, which counts from one within its category and is no
    // index into the whole catalogue.
    int row;  // in the category's pull-down
    ConversionDirection direction;
  } cases[] = {
    { "inch",            "cm",             "Length",       4, ImperialToMetric },
    { "cm",              "inch",           "Length",       4, MetricToImperial },
    { "Inch(es)",        "Centimetre(s)",  "Length",       4, ImperialToMetric },
    { "inches",          "centimetres",    "Length",       4, ImperialToMetric },
    { "inch",            "mm",             "Length",       3, ImperialToMetric },
    { "mil",             "micron",         "Length",       1, ImperialToMetric },
    { "millimetres",     "mils",           "Length",       2, MetricToImperial },
    { "feet",            "metre",          "Length",       7, ImperialToMetric },
    { "knot",            "km",             "Length",       10, ImperialToMetric },
    { "kilometres",      "nautical mile",  "Length",       10, MetricToImperial },
    { "mile",            "km",             "Length",       9, ImperialToMetric },
    { "ounce",           "kg",             "Mass",         2, ImperialToMetric },
    { "mile2",           "hectare",        "Area",         8, ImperialToMetric },
    { "teaspoon",        "cm3",            "Volume",       1, ImperialToMetric },
    { "teaspoon",        "ml",             "Fluid Volume", 1, ImperialToMetric },
    { "gallon",          "metre3",         "Fluid Volume", 11, ImperialToMetric },
    { "lb force",        "kilopond",       "Force",        3, ImperialToMetric },
    { "kpascal",         "atmosphere",     "Pressure",     2, MetricToImperial },
    { "miles per hour",  "kms/hr",         "Velocity",     3, ImperialToMetric },
    { "F",               "C",              "Temperature",  1, ImperialToMetric },
    { "kelvin",          "\xC2\xB0" "F",   "Temperature",  2, MetricToImperial },
    { "btu",             "kj",             "Energy",       3, ImperialToMetric },
    { "hp",              "kilowatt",       "Power",        1, ImperialToMetric },
    { "l/100km",         "mpg",            "Fuel use",     1, MetricToImperial },
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    std::string problem;
    std::optional<PairChoice> choice = FindPair(c.from, c.to, problem);
    // An assertion, not an expectation, because the lines below dereference the choice. The
    // problem text goes into the message to say why no pair was found.
    ASSERT_TRUE(choice) << problem;
    EXPECT_EQ(std::string(choice->category->name), c.category);
    EXPECT_EQ(choice->pair->no, c.row);
    EXPECT_EQ(choice->direction, c.direction);
  }
}

// The wording depends on how many names are involved. An unknown word gets the names it could
// mean, joined by commas with "or" before the last, or the hint about --list when there are none.
// Two known units without a common pair get the units that the first one does convert to. "mm"
// names both Millimetres(s) and Millimetre(s), so both are listed and the verb turns from
// "converts" to "convert". A unit paired with itself is refused in the same way.
TEST(UnitWords, AUnitThatNamesNoneIsSaidWithWhatItCouldMean) {
  const struct {
    const char* from;
    const char* to;
    const char* problem;
  } cases[] = {
      {"celsius", "fahrenheit", "unknown unit 'celsius'; it could mean Celcius"},
      {"inch", "centimeter", "unknown unit 'centimeter'; it could mean Centimetre(s)"},
      {"xyzzy", "cm", "unknown unit 'xyzzy'; --list shows the units"},
      {"inch", "", "unknown unit ''; --list shows the units"},
      {"kilo", "inch",
       "unknown unit 'kilo'; it could mean Kilometre(s), Kilogram(s), Kilopond(s), "
       "KiloPascal(s), Kilowatt Hour(s), Kilo Calorie(s) or Kilowatts"},
      {"inch", "kg",
       "no pair converts Inch(es) to Kilogram(s); Inch(es) converts to Millimetre(s), "
       "Centimetre(s) or Metre(s)"},
      {"mm", "kg",
       "no pair converts Millimetres(s) or Millimetre(s) to Kilogram(s); Millimetres(s) or "
       "Millimetre(s) convert to Mil(s) or Inch(es)"},
      {"inch", "inch",
       "no pair converts Inch(es) to Inch(es); Inch(es) converts to Millimetre(s), "
       "Centimetre(s) or Metre(s)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    std::string problem;
    EXPECT_FALSE(FindPair(c.from, c.to, problem));
    // Compared whole, so the order of the names listed and the punctuation are part of what is
    // tested.
    EXPECT_EQ(problem, c.problem);
  }
}

// The pair most value tests use. The imperial unit comes first and the factor multiplies towards
// metric: 12 inches give 12 * 2.54 = 30.48, and the way back divides.
ConversionPair InchesAndCentimetres() {
  return DialogPair("Inch(es)", "Centimetre(s)", Scale, 2.54);
}

// The limits are those of the dialog's entry field: at most 12 characters out of digits, minus and
// point, which must also read as a number. "." and "-." pass and count as 0. "123456789012" just
// fits, and its product 313580244090.48 is cut to eleven significant digits, 313580244090. One
// digit more is refused for length alone. Blanks around the number are not trimmed.
TEST(OneShotValues, OnlyWhatTheEntryFieldTakesIsConverted) {
  const struct {
    const char* text;
    const char* answer;  // empty: not taken
  } cases[] = {
      {"12", "30.48 Centimetre(s)"},
      {"-12", "-30.48 Centimetre(s)"},
      {".5", "1.27 Centimetre(s)"},
      {".", "0 Centimetre(s)"},
      {"-.", "0 Centimetre(s)"},
      {"123456789012", "313580244090 Centimetre(s)"},  // 11 digits, as the dialog shows them
      {"1234567890123", ""},                           // longer than the field
      {"", ""},
      {"-", ""},
      {"1e3", ""},
      {"+1", ""},
      {" 1", ""},
      {"1 ", ""},
      {"1.2.3", ""},
      {"--1", ""},
      {"1,5", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    std::string problem;
    std::optional<std::string> answer =
        ConvertedText(InchesAndCentimetres(), ImperialToMetric, c.text, false, problem);
    // An empty expected answer marks a refusal. Then the problem must quote the text as given, so
    // that an empty or blank value can still be seen in the message.
    if (*c.answer == '\0') {
      EXPECT_FALSE(answer);
      EXPECT_EQ(problem, std::string("'") + c.text +
                             "' is not a value the dialog takes: at most 12 of the characters "
                             "0123456789-. that make a number");
    } else {
      ASSERT_TRUE(answer) << problem;
      EXPECT_EQ(*answer, c.answer);
    }
  }
  // The way back, with the value-only flag set: 30.48 / 2.54 = 12, and the unit's name is left
  // off.
  std::string problem;
  EXPECT_EQ(ConvertedText(InchesAndCentimetres(), MetricToImperial, "30.48", true, problem), "12");
}

// Both values are ones the entry field takes, so it is the arithmetic that fails, and the failure
// must come back as a problem text instead of stopping the process. Towards imperial the value is
// divided by the factor, here 5 / 0.
TEST(OneShotValues, AConversionThatWouldEndTheProgramIsSaid) {
  ConversionPair none = DialogPair("Inch(es)", "Nothing", Scale, 0);
  std::string problem;
  EXPECT_FALSE(ConvertedText(none, MetricToImperial, "5", false, problem));
  EXPECT_EQ(problem, "'5': Division by zero");
  // The factor alone still fits in a double, whose largest value is about 1.8e308. Multiplied by
  // 999999999999 it would be about 1e320, which overflows.
  ConversionPair huge = DialogPair("Inch(es)", "Much", Scale, 1e308);
  EXPECT_FALSE(ConvertedText(huge, ImperialToMetric, "999999999999", false, problem));
  EXPECT_EQ(problem, "'999999999999': Floating point overflow");
}

// One line of the reference table. ReferenceRows fills it by position, so the order of the members
// must stay that of the file's columns.
struct Row {
  std::string category;
  int row;
  bool toMetric;
  std::string typed;
  // The typed value as the dialog shows it again, which can differ from what was typed. It goes
  // with valueUnit, as shownResult goes with resultUnit.
  std::string shownValue;
  std::string shownResult;
  std::string valueUnit;
  std::string resultUnit;
};

// Reads the table afresh at each call, passing over empty lines and those starting with '#'. A
// file that can't be opened yields no rows and no error here, so the callers check the number of
// rows before relying on them.
std::vector<Row> ReferenceRows() {
  std::ifstream file(DALTROVE_APP_TEST_DATA "/conversions.tsv");
  std::vector<Row> rows;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream cells(line);
    for (std::string field; std::getline(cells, field, '\t');) f.push_back(field);
    // ADD_FAILURE marks the test as failed but lets the function go on, which an ASSERT could not
    // do in a function that returns a value. The same check is then repeated to skip the line,
    // because f[7] must exist below.
    if (f.size() != 8) ADD_FAILURE() << "bad line: " << line;
    if (f.size() != 8) continue;
    rows.push_back(
        {f[0], std::stoi(f[1]), f[2] == "ImperialToMetric", f[3], f[4], f[5], f[6], f[7]});
  }
  return rows;
}

// Every row of the reference table: the units by the dialog's names pick the row's pair and
// direction, and --convert answers with the dialog's result row, or its number alone.
TEST(OneShotValues, EveryReferenceAnswerByTheDialogsNames) {
  std::vector<Row> rows = ReferenceRows();
  // 59 * 6 = 354 rows. Without this check an unread table would leave the loop nothing to do and
  // the test would pass.
  ASSERT_EQ(rows.size(), 59u * 6);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.category + " " + std::to_string(r.row) + " " + r.valueUnit + " to " +
                 r.resultUnit + " " + r.typed);
    std::string problem;
    std::optional<PairChoice> choice = FindPair(r.valueUnit, r.resultUnit, problem);
    ASSERT_TRUE(choice) << problem;
    EXPECT_EQ(std::string(choice->category->name), r.category);
    EXPECT_EQ(choice->pair->no, r.row);
    EXPECT_EQ(choice->direction, r.toMetric ? ImperialToMetric : MetricToImperial);
    const UnitPair& unitPair = *choice->pair;
    // Built from the mode and factor of the catalogue entry that was found, so a wrong entry there
    // shows up as a wrong answer here.
    ConversionPair pair =
        DialogPair(unitPair.imperialUnit, unitPair.metricUnit, unitPair.mode, unitPair.factor);
    EXPECT_EQ(ConvertedText(pair, choice->direction, r.typed, false, problem),
              r.shownResult + " " + r.resultUnit);
    EXPECT_EQ(ConvertedText(pair, choice->direction, r.typed, true, problem), r.shownResult);
    std::optional<Real> typed = EntryValue(r.typed);
    ASSERT_TRUE(typed);
    // The other half of the dialog's display: the typed value itself, formatted and followed by
    // the unit it is converted from.
    EXPECT_EQ(ValueText(*typed, FromUnitOf(pair, choice->direction)),
              r.shownValue + " " + r.valueUnit);
  }
}

// Splits a catalogue line at its tabs. An empty field between two tabs is kept, but getline yields
// nothing after a tab that ends the line, so a missing last field shows in the count.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream cells(line);
  for (std::string field; std::getline(cells, field, '\t');) fields.push_back(field);
  return fields;
}

TEST(OneShotList, EveryPairByCategoryWithHowItConverts) {
  std::vector<std::string> lines = CatalogueLines();
  ASSERT_EQ(lines.size(), 59u);
  // The names and order from the reference table, its rows of 1 to metric.
  std::vector<Row> ones;
  // One row for each pair, kept in the order of the file, so that ones[i] belongs to lines[i]. The
  // two size checks make that indexing valid.
  for (const Row& r : ReferenceRows()) {
    if (r.toMetric && r.typed == "1") ones.push_back(r);
  }
  ASSERT_EQ(ones.size(), 59u);
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    std::vector<std::string> fields = Fields(lines[i]);
    // The four fields are the category, the imperial unit, the metric unit and the formula.
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0], ones[i].category);
    EXPECT_EQ(fields[1], ones[i].valueUnit);
    EXPECT_EQ(fields[2], ones[i].resultUnit);
    // A scale's factor is what 1 converts to, to the dialog's 11 digits.
    const std::string scale = "metric = imperial * ";
    // rfind from position 0 tests for a prefix. Formulas of another form, as for temperature and
    // fuel use, skip this check and are compared as whole lines below.
    if (fields[3].rfind(scale, 0) == 0) {
      // Converting 1 gives the factor itself, so the factor, formatted as the dialog would, must
      // equal the result shown for 1. For 258.9988110336 that is 258.99881103.
      EXPECT_EQ(FormatNumber(std::strtod(fields[3].c_str() + scale.size(), nullptr)),
                ones[i].shownResult);
    }
  }
  EXPECT_EQ(lines[0], "Length\tMil(s)\tMicrons(s)\tmetric = imperial * 25.4");
  EXPECT_EQ(lines[15], "Area\tSquare Inch(es)\tSquare C/metre(s)\tmetric = imperial * 6.4516");
  // The factor whole, where the dialog shows 11 digits of it.
  EXPECT_EQ(lines[22], "Area\tSquare Mile(s)\tHectare(s)\tmetric = imperial * 258.9988110336");
  EXPECT_EQ(lines[52], "Temperature\tFahrenheit\tCelcius\tmetric = (imperial - 32) * 5 / 9");
  EXPECT_EQ(lines[53],
            "Temperature\tFahrenheit\tKelvin\tmetric = (imperial - 32) * 5 / 9 + 273.15");
  EXPECT_EQ(lines[58],
            "Fuel use\tMile(s) per Gallon\tLitre(s)/100 Kms\t"
            "metric = 282 / imperial; imperial = 282 / metric");
}

// A run of the mode over lines held in memory.
struct Scripted {
  std::vector<std::string> input;
  // Counts the lines handed out so far. Tests also look at it to see that a run left its input
  // alone.
  size_t read = 0;
  std::vector<std::string> written;
  std::vector<std::string> said;
  size_t writable = SIZE_MAX;  // lines that can be written before the output fails

  // The three callbacks read a line, write a line and say a message. They capture this object by
  // pointer, so it must outlive the run and must not be moved or copied in between. Changes such
  // as setting writable take effect through the same pointer.
  OneShotIo Io() {
    return {[this](std::string& line) {
              // False means the end of the input, and the line is then left as it was.
              if (read == input.size()) return false;
              line = input[read++];
              return true;
            },
            [this](std::string_view line, std::string& reason) {
              // The limit is checked before the line is stored: with writable at 1 the first line
              // is kept and the second fails, giving its reason and leaving nothing behind.
              if (written.size() == writable) {
                reason = "No space left on device";
                return false;
              }
              written.emplace_back(line);
              return true;
            },
            [this](std::string_view line) { said.emplace_back(line); }};
  }
};

// The arguments as --convert would leave them. The operands are the unit converted from, then the
// unit converted to, and a value of "-" asks for values from the input, one a line.
Arguments Converting(const char* value, const char* from, const char* to, bool valueOnly = false) {
  Arguments arguments;
  arguments.request = HostRequest::Convert;
  arguments.value = value;
  arguments.operands = {from, to};
  arguments.valueOnly = valueOnly;
  return arguments;
}

using Lines = std::vector<std::string>;

TEST(OneShotRun, OneValueOneLine) {
  Scripted run;
  EXPECT_EQ(RunOneShot(Executable::Terminal, Converting("12", "inch", "cm"), run.Io()), 0);
  EXPECT_EQ(run.written, Lines{"30.48 Centimetre(s)"});
  EXPECT_EQ(run.said, Lines{});
  // A value given as an argument must not make the run wait for input.
  EXPECT_EQ(run.read, 0u);
}

// A carriage return at the end of a line is dropped, so "1\r" converts as 1, although the dialog's
// field would not take that character. 1 / 2.54 = 0.393700787401..., which to eleven decimals ends
// in a zero that is not shown: 0.3937007874.
TEST(OneShotRun, AValueALineFromStandardInput) {
  Scripted run{{"12", "1\r", "-2.5", "0"}};
  EXPECT_EQ(RunOneShot(Executable::Terminal, Converting("-", "cm", "inch", true), run.Io()), 0);
  EXPECT_EQ(run.written, (Lines{"4.7244094488", "0.3937007874", "-0.9842519685", "0"}));
  EXPECT_EQ(run.said, Lines{});
}

TEST(OneShotRun, AValueTheDialogWouldNotTakeEndsTheRunWithStatus2) {
  Scripted run{{"12", "twelve", "13"}};
  EXPECT_EQ(RunOneShot(Executable::Terminal, Converting("-", "inch", "cm"), run.Io()), 2);
  EXPECT_EQ(run.written, Lines{"30.48 Centimetre(s)"});
  EXPECT_EQ(run.said, Lines{"daltrove: line 2: 'twelve' is not a value the dialog takes: at "
                            "most 12 of the characters 0123456789-. that make a number"});
  // A value given as an argument has no line number in its message. The message starts with the
  // name of the executable that was run.
  Scripted one;
  EXPECT_EQ(RunOneShot(Executable::Window, Converting("1e3", "inch", "cm"), one.Io()), 2);
  EXPECT_EQ(one.written, Lines{});
  EXPECT_EQ(one.said.size(), 1u);
  EXPECT_EQ(one.said[0].rfind("daltrove-window: '1e3' is not a value", 0), 0u) << one.said[0];
}

// Both units are known but share no pair. The choice of pair comes before the first read, so a
// mistake in the units uses up no input.
TEST(OneShotRun, AUnitThatWillNotDoEndsItBeforeAnyInputIsRead) {
  Scripted run{{"12"}};
  EXPECT_EQ(RunOneShot(Executable::Terminal, Converting("-", "inch", "kelvin"), run.Io()), 2);
  EXPECT_EQ(run.read, 0u);
  EXPECT_EQ(run.written, Lines{});
  EXPECT_EQ(run.said, Lines{"daltrove: no pair converts Inch(es) to Kelvin; Inch(es) converts "
                            "to Millimetre(s), Centimetre(s) or Metre(s)"});
}

// A failed write gives status 1, where a refused value or unit gives 2. Here the second answer
// can't be written, and the run stops with a single message.
TEST(OneShotRun, AWriteErrorIsOneLineAndStatus1) {
  Scripted run{{"1", "2", "3"}};
  run.writable = 1;
  EXPECT_EQ(RunOneShot(Executable::Terminal, Converting("-", "inch", "cm"), run.Io()), 1);
  EXPECT_EQ(run.written, Lines{"2.54 Centimetre(s)"});
  EXPECT_EQ(run.said, Lines{"daltrove: write error: No space left on device"});
  Scripted list;
  // Listing reports a failed write in the same way: ten of the 59 lines go out and the eleventh
  // fails.
  list.writable = 10;
  Arguments listing;
  listing.request = HostRequest::List;
  EXPECT_EQ(RunOneShot(Executable::Window, listing, list.Io()), 1);
  EXPECT_EQ(list.written.size(), 10u);
  EXPECT_EQ(list.said, Lines{"daltrove-window: write error: No space left on device"});
}

// The lines pass through unchanged and in order, with nothing said and status 0.
TEST(OneShotRun, TheListIsTheCataloguesLines) {
  Scripted run;
  Arguments listing;
  listing.request = HostRequest::List;
  EXPECT_EQ(RunOneShot(Executable::Terminal, listing, run.Io()), 0);
  EXPECT_EQ(run.written, CatalogueLines());
  EXPECT_EQ(run.said, Lines{});
}

}  // namespace
}  // namespace daltrove
