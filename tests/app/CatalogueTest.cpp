// The invariants of every menu table: the twelve pull-downs with their 59 unit pairs and
// the category bar. They catch slips in copying the tables.

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "app/Catalogue.h"
#include "app/CategoryBar.h"

namespace daltrove {
namespace {

// Reads the menu tables directly, without running the program. The first test takes each pull-down
// in turn and checks its geometry, row links and hot keys against the row's place in the table;
// the second checks the conversion modes and the third the bar's layout. The tests share HotChar,
// which turns a position counted from 1 into an upper-case letter, so two keys that differ only in
// case count as a clash. It reads label[hotPos - 1] unchecked, so its callers assert the range
// first.
char HotChar(const char* label, uint8_t hotPos) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(label[hotPos - 1])));
}

TEST(Catalogue, EveryPullDownKeepsItsInvariants) {
  ASSERT_EQ(Categories.size(), 12u);
  size_t pairs = 0;
  for (size_t c = 0; c < Categories.size(); ++c) {
    const CategoryMenu& menu = Categories[c];
    SCOPED_TRACE(menu.name);
    EXPECT_EQ(menu.barEntry, c + 1);
    EXPECT_STREQ(menu.name, CategoryBarItems[c].label);
    int n = static_cast<int>(menu.pairs.size());
    ASSERT_GT(n, 0);
    pairs += menu.pairs.size();
    EXPECT_EQ(menu.column, menu.left);
    EXPECT_EQ(menu.bottom, menu.top + n - 1);
    // A row is a space, the label field and a space: left 10 with a labelWidth of 12 gives right
    // 23.
    EXPECT_EQ(menu.right, menu.left + menu.labelWidth + 1);
    size_t longest = 0;
    std::set<char> hotKeys;
    for (int i = 0; i < n; ++i) {
      const UnitPair& pair = menu.pairs[i];
      SCOPED_TRACE(pair.no);
      size_t length = std::strlen(pair.label);
      longest = std::max(longest, length);
      EXPECT_EQ(pair.no, i + 1);
      EXPECT_EQ(length, pair.chars);
      EXPECT_EQ(pair.row, menu.top + i);
      // The links are row numbers from 1 and wrap: with ten rows, row 1 has up 10 and down 2, row
      // 10 has up 9 and down 1. A single row links to itself.
      EXPECT_EQ(pair.up, i == 0 ? n : i);
      EXPECT_EQ(pair.down, i == n - 1 ? 1 : i + 2);
      ASSERT_GE(pair.hotPos, 1);
      ASSERT_LE(pair.hotPos, length);
      EXPECT_TRUE(hotKeys.insert(HotChar(pair.label, pair.hotPos)).second)
          << "hot key shared: " << HotChar(pair.label, pair.hotPos);
      // The menus add a full stop, so a hint of 79 characters just fills the 80-column hint line.
      EXPECT_LT(std::strlen(pair.hint), 80u);
      EXPECT_LE(std::strlen(pair.imperialUnit), 19u);
      EXPECT_LE(std::strlen(pair.metricUnit), 19u);
      EXPECT_TRUE(std::strstr(pair.label, "\035") != nullptr) << "no double arrow";
      if (pair.mode == Scale) {
        EXPECT_NE(pair.factor, 0);
      }
    }
    EXPECT_EQ(longest, menu.labelWidth);
    // The frame one cell outside, with its shadow, stays on the screen and under the bar.
    EXPECT_GE(menu.left, 2);
    EXPECT_GE(menu.top, 5);
    EXPECT_LE(menu.right, 77);
    EXPECT_LE(menu.bottom, 23);
  }
  EXPECT_EQ(pairs, 59u);
}

TEST(Catalogue, OnlyTemperatureAndFuelUseConvertOtherwiseThanByAFactor) {
  for (const CategoryMenu& menu : Categories) {
    SCOPED_TRACE(menu.name);
    ConversionMode expected = Scale;
    if (std::string(menu.name) == "Temperature") expected = Temperature;
    if (std::string(menu.name) == "Fuel use") expected = Reciprocal;
    for (const UnitPair& pair : menu.pairs) EXPECT_EQ(pair.mode, expected) << pair.label;
  }
}

TEST(CategoryBar, ItemsStandInTwoRowsOfPartners) {
  ASSERT_EQ(CategoryBarItems.size(), 12u);
  std::set<char> hotKeys;
  for (size_t i = 0; i < CategoryBarItems.size(); ++i) {
    const BarItem& item = CategoryBarItems[i];
    SCOPED_TRACE(item.label);
    // Items 1 to 6 pair with 7 to 12: index 0 gives 7, index 6 gives 1.
    size_t partner = i < 6 ? i + 7 : i - 5;  // numbers from 1
    EXPECT_EQ(item.upDown, partner);
    EXPECT_EQ(item.row, i < 6 ? 3 : 5);
    if (i % 6 != 0) {
      const BarItem& before = CategoryBarItems[i - 1];
      // A space, the label and a space, then at least one cell before the next label.
      EXPECT_GT(item.column, before.column + std::strlen(before.label) + 1);
    }
    ASSERT_GE(item.hotPos, 1);
    ASSERT_LE(item.hotPos, std::strlen(item.label));
    EXPECT_TRUE(hotKeys.insert(HotChar(item.label, item.hotPos)).second);
    EXPECT_LT(std::strlen(item.hint), 80u);
    EXPECT_GE(item.column, 5);
    EXPECT_LE(item.column + std::strlen(item.label) + 1, 76u);
  }
}

}  // namespace
}  // namespace daltrove
