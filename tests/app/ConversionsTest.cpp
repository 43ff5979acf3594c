// Every unit pair through the dialog: 0, 1 and 12.5 typed in both directions, and the
// two lines the dialog shows, from a table of the expected results. Each is a whole
// session: repeatable, and ending cleanly when the user leaves. --convert's answer for the
// same pair, direction and text is the result line the dialog showed.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Catalogue.h"
#include "app/OneShot.h"
#include "tests/support/Session.h"

namespace daltrove {
namespace {

using namespace stroke;

struct Conversion {
  std::string category;     // as on the bar
  int row;                  // in the category's pull-down, from 1
  bool toMetric;            // the direction chosen
  std::string typed;        // the text typed into the field
  std::string shownValue;   // the value as row 15 shows it
  std::string shownResult;  // the result as row 17 shows it
  std::string valueUnit;
  std::string resultUnit;
};

std::vector<Conversion> LoadConversions() {
  std::ifstream file(DALTROVE_APP_TEST_DATA "/conversions.tsv");
  std::vector<Conversion> table;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream cells(line);
    for (std::string field; std::getline(cells, field, '\t');) fields.push_back(field);
    if (fields.size() != 8) ADD_FAILURE() << "bad line: " << line;
    if (fields.size() != 8) continue;
    table.push_back({fields[0], std::stoi(fields[1]), fields[2] == "ImperialToMetric", fields[3],
                     fields[4], fields[5], fields[6], fields[7]});
  }
  return table;
}

// The pair of the category's pull-down row, as the dialog holds it.
ConversionPair PairOf(const Conversion& c) {
  for (const CategoryMenu& category : Categories) {
    if (category.name != c.category) continue;
    const UnitPair& p = category.pairs[static_cast<size_t>(c.row - 1)];
    return DialogPair(p.imperialUnit, p.metricUnit, p.mode, p.factor);
  }
  ADD_FAILURE() << "no category " << c.category;
  return {};
}

Script Converting(const Conversion& c) {
  return InDialog(c.category, c.row, c.toMetric ? ImperialToMetric : MetricToImperial)
      .Type(c.typed)
      .Key(Enter);
}

TEST(Conversions, EveryPairBothWaysShowsTheExpectedLines) {
  std::vector<Conversion> table = LoadConversions();
  ASSERT_EQ(table.size(), 59u * 6);
  for (const Conversion& c : table) {
    SCOPED_TRACE(testing::Message()
                 << c.category << " " << c.row << " " << (c.toMetric ? "to metric" : "to imperial")
                 << " " << c.typed);
    RunResult run = Session(WithKeys(Converting(c)));
    EXPECT_EQ(run.Text(15, 15, 54), Padded(c.shownValue + " " + c.valueUnit + " converts to", 54));
    EXPECT_EQ(run.Text(15, 17, 56), Padded(c.shownResult + " " + c.resultUnit, 56));
    EXPECT_EQ(run.Text(44, 11, 12), std::string(12, ' '));  // ready for the next value
    std::string problem;
    std::optional<std::string> answer = ConvertedText(
        PairOf(c), c.toMetric ? ImperialToMetric : MetricToImperial, c.typed, false, problem);
    ASSERT_TRUE(answer) << problem;
    EXPECT_EQ(Padded(*answer, 56), run.Text(15, 17, 56));
  }
}

}  // namespace
}  // namespace daltrove
