// The category bar and the pull-downs: how they look, the keys that move the highlight,
// the hot keys, and Left and Right walking from one pull-down to the next.

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "app/Catalogue.h"
#include "app/CategoryBar.h"
#include "tests/support/Palette.h"
#include "tests/support/Session.h"

namespace daltrove {
namespace {

using namespace stroke;

// The hint line as a menu shows it: the hint, a full stop, spaces to 80 characters.
std::string HintLine(const char* hint) {
  return Padded(std::string(hint) + ".", 80);
}

// Whether a bar item is highlighted, judged by a cell of its label that is not its hot key.
bool Highlighted(const RunResult& run, const BarItem& item) {
  // A label's nth character stands at item.column + n, since the column itself holds the leading
  // space. With hotPos 1 the second character is taken, otherwise the first: column 10 and hotPos
  // 1 compare cells 12 and 11. Both colours must match, so an item that lost only its hot key's
  // colour counts as not highlighted.
  int plain = item.column + (item.hotPos == 1 ? 2 : 1);
  return run.Attr(plain, item.row) == ColourScreen.menuBar &&
         run.Attr(item.column + item.hotPos, item.row) == ColourScreen.menuBarHot;
}

TEST(CategoryBar, ShowsTwelveCategoriesInABoxWithLengthHighlighted) {
  RunResult run = Session(WithKeys(OnTheBar()));
  // The box: a frame of spaces in the menu colours, and its shadow.
  EXPECT_EQ(run.Text(4, 2, 74), std::string(74, ' '));
  // The frame covers columns 4 to 77 and rows 2 to 6. Its shadow lies two columns to the right and
  // one row down, so it begins at column 6 in row 7 and at row 3 in columns 78 and 79; the two
  // backdrop cells checked below prove that it doesn't start earlier.
  EXPECT_EQ(run.Attr(4, 2), ColourScreen.menuFrame);
  EXPECT_EQ(run.Attr(77, 6), ColourScreen.menuFrame);
  EXPECT_EQ(run.Attr(5, 4), ColourScreen.menu);
  EXPECT_EQ(run.Char(78, 3), 176);
  EXPECT_EQ(run.Attr(78, 3), ShadowCell);
  EXPECT_EQ(run.Attr(79, 7), ShadowCell);
  EXPECT_EQ(run.Attr(6, 7), ShadowCell);
  EXPECT_EQ(run.Attr(5, 7), ColourScreen.backdrop);
  EXPECT_EQ(run.Attr(78, 2), ColourScreen.backdrop);
  for (const BarItem& item : CategoryBarItems) {
    SCOPED_TRACE(item.label);
    int width = static_cast<int>(std::strlen(item.label)) + 2;
    EXPECT_EQ(run.Text(item.column, item.row, width), " " + std::string(item.label) + " ");
    // Compares addresses, not text, which works because item refers into the same array.
    bool first = item.label == CategoryBarItems[0].label;
    EXPECT_EQ(Highlighted(run, item), first);
    if (!first) {
      EXPECT_EQ(run.Attr(item.column, item.row), ColourScreen.menu);
      EXPECT_EQ(run.Attr(item.column + item.hotPos, item.row), ColourScreen.menuHot);
      EXPECT_EQ(run.Attr(item.column + width - 1, item.row), ColourScreen.menu);
    }
  }
  EXPECT_EQ(run.Text(1, 25, 80), HintLine(CategoryBarItems[0].hint));
  EXPECT_EQ(run.Attr(1, 25), ColourScreen.hint);
  EXPECT_EQ(run.Attr(80, 25), ColourScreen.hint);
  // The help label on the backdrop.
  EXPECT_EQ(run.Text(69, 23, 10), " F1  Help ");
  EXPECT_EQ(run.Attr(69, 23), ColourScreen.menuHot);
  EXPECT_EQ(run.Attr(72, 23), ColourScreen.menuHot);
  EXPECT_EQ(run.Attr(73, 23), ColourScreen.helpText);
  EXPECT_EQ(run.Attr(78, 23), ColourScreen.helpText);
  EXPECT_EQ(run.Attr(79, 23), ColourScreen.backdrop);
  EXPECT_FALSE(run.cursorVisible);
}

// The initializer_list only refers to its keys. They live as long as the cases array because they
// are written in its braces; a MoveCase assigned later from a temporary list would be left
// pointing at dead storage.
struct MoveCase {
  const char* keys;
  std::initializer_list<KeyPair> typed;
  int highlighted;  // bar item, from 1
};

TEST(CategoryBar, KeysMoveTheHighlightWithoutOpeningAnything) {
  // Traces from item 1, where the bar starts: five times Right reaches 6 and Down its partner 12;
  // a sixth Right goes on into the second row, to 7; Left wraps to 12. Up and Down do the same
  // because there are only two rows, and F10 and Del must change nothing.
  const MoveCase cases[] = {
      {"Down", {Down}, 7},
      {"Down Down", {Down, Down}, 1},
      {"Up", {Up}, 7},
      {"Right x5 Down", {Right, Right, Right, Right, Right, Down}, 12},
      {"Right x5 Up", {Right, Right, Right, Right, Right, Up}, 12},
      {"Right x6", {Right, Right, Right, Right, Right, Right}, 7},
      {"Left", {Left}, 12},
      {"End", {End}, 12},
      {"PgDn", {PgDn}, 12},
      {"End Home", {End, Home}, 1},
      {"End PgUp", {End, PgUp}, 1},
      {"End Right", {End, Right}, 1},
      {"F10 and Del", {F10, Del}, 1},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.keys);
    RunResult run = Session(WithKeys(OnTheBar().Keys(c.typed)));
    for (size_t i = 0; i < CategoryBarItems.size(); ++i) {
      // Every item is compared, so a second highlight left behind fails as well as a missing one.
      EXPECT_EQ(Highlighted(run, CategoryBarItems[i]), static_cast<int>(i) + 1 == c.highlighted)
          << CategoryBarItems[i].label;
    }
    EXPECT_EQ(run.Text(1, 25, 80), HintLine(CategoryBarItems[c.highlighted - 1].hint));
    EXPECT_EQ(run.Attr(10, 8), ColourScreen.backdrop);  // no pull-down
  }
}

TEST(CategoryBar, KeysThatAreNoHotKeyAreIgnored) {
  RunResult run = Session(WithKeys(OnTheBar().Type("zx9 ")));
  EXPECT_TRUE(Highlighted(run, CategoryBarItems[0]));
  EXPECT_EQ(run.Attr(10, 8), ColourScreen.backdrop);
}

// A pull-down is open for the category: its frame and first row as they stand when it
// has just opened or has just been reached by walking.
void ExpectPullDown(const RunResult& run, const CategoryMenu& menu) {
  const UnitPair& first = menu.pairs[0];
  EXPECT_EQ(run.Text(menu.column + 1, menu.top, first.chars), first.label);
  EXPECT_EQ(run.Attr(menu.column, menu.top), ColourScreen.menuBar);
  EXPECT_EQ(run.Attr(menu.column + first.hotPos, menu.top), ColourScreen.menuBarHot);
  EXPECT_EQ(run.Attr(menu.left - 1, menu.top - 1), ColourScreen.menuFrame);  // spaces
  EXPECT_EQ(run.Attr(menu.right + 1, menu.bottom + 1), ColourScreen.menuFrame);
  EXPECT_EQ(run.Attr(menu.right + 2, menu.top), ShadowCell);  // its shadow
  EXPECT_EQ(run.Attr(menu.left + 1, menu.bottom + 2), ShadowCell);
  EXPECT_EQ(run.Text(1, 25, 80), HintLine(first.hint));
  // The bar keeps its highlight while the pull-down is open, and it must have moved along when the
  // pull-down was reached by walking.
  EXPECT_TRUE(Highlighted(run, CategoryBarItems[menu.barEntry - 1]));
}

TEST(PullDowns, EnterOnEachCategoryOpensItsOwn) {
  for (size_t k = 0; k < Categories.size(); ++k) {
    SCOPED_TRACE(Categories[k].name);
    Script keys = OnTheBar();
    // The bar starts on item 1, so k times Right stands on index k, past the sixth item by running
    // on into the second row.
    for (size_t i = 0; i < k; ++i) keys.Key(Right);
    RunResult run = Session(WithKeys(keys.Key(Enter)));
    ExpectPullDown(run, Categories[k]);
    // Every row is shown, padded to the label width, the others not highlighted.
    const CategoryMenu& menu = Categories[k];
    for (const UnitPair& pair : menu.pairs) {
      EXPECT_EQ(run.Text(menu.column, pair.row, menu.labelWidth + 2),
                Padded(" " + std::string(pair.label), menu.labelWidth + 2));
      if (pair.no > 1) {
        EXPECT_EQ(run.Attr(menu.column + pair.hotPos, pair.row), ColourScreen.menuHot);
      }
    }
  }
}

TEST(PullDowns, RightAndLeftWalkAroundTheBar) {
  const int n = static_cast<int>(Categories.size());
  for (int start = 0; start < n; ++start) {
    for (bool right : {true, false}) {
      const CategoryMenu& from = Categories[start];
      // Adding n - 1 steps back by one without a negative remainder: Left from index 0 gives 11 %
      // 12 = 11.
      const CategoryMenu& to = Categories[(start + (right ? 1 : n - 1)) % n];
      SCOPED_TRACE(testing::Message() << (right ? "Right" : "Left") << " from " << from.name);
      Script keys = OnTheBar();
      for (int i = 0; i < start; ++i) keys.Key(Right);
      // Down leaves the first row, where there is a second, before the walk. ExpectPullDown then
      // also shows that the next pull-down opens on its own first row and doesn't take over the
      // row number.
      keys.Key(Enter).Key(Down).Key(right ? Right : Left);
      ExpectPullDown(Session(WithKeys(keys)), to);
    }
  }
  // One long walk all the way round and back, then out of it.
  Script keys = OnTheBar().Key(Enter);
  // From index 0, 13 times Right ends on 1, and 14 times Left from there on 11, the last category.
  for (int i = 0; i < n + 1; ++i) keys.Key(Right);
  for (int i = 0; i < n + 2; ++i) keys.Key(Left);
  ExpectPullDown(Session(WithKeys(keys)), Categories[n - 1]);
}

TEST(PullDowns, UpAndDownFollowTheLinks) {
  struct Case {
    const char* category;
    std::initializer_list<KeyPair> typed;
    int row;  // highlighted afterwards
  };
  const Case cases[] = {
      {"Length", {Up}, 10},         {"Length", {Up, Down}, 1},  {"Length", {Down, Down, Down}, 4},
      {"Length", {End}, 10},        {"Length", {End, Down}, 1}, {"Length", {End, Home}, 1},
      {"Fluid Volume", {PgDn}, 11}, {"Pressure", {Up}, 2},      {"Pressure", {Down}, 2},
      {"Temperature", {Up}, 2},     {"Power", {Up}, 1},         {"Power", {Down, End, PgUp}, 1},
      {"Fuel use", {Down}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    // Goes as far as the first pair's direction menu and back with Esc, so the keys under test
    // start on row 1 of a pull-down that has already had a dialog opened from it.
    RunResult run = Session(WithKeys(AtDirectionMenu(c.category, 1).Key(Esc).Keys(c.typed)));
    const CategoryMenu* menu = nullptr;
    for (const CategoryMenu& m : Categories) {
      if (std::string(m.name) == c.category) menu = &m;
    }
    // A category misspelt in the table ends the test here, before the null pointer is used.
    ASSERT_NE(menu, nullptr);
    for (const UnitPair& pair : menu->pairs) {
      // Judges each row by its trailing space, which can't hold a hot key, so one colour tells
      // whether it is highlighted.
      EXPECT_EQ(run.Attr(menu->column + menu->labelWidth + 1, pair.row),
                pair.no == c.row ? ColourScreen.menuBar : ColourScreen.menu)
          << pair.label;
    }
    EXPECT_EQ(run.Text(1, 25, 80), HintLine(menu->pairs[c.row - 1].hint));
  }
}

TEST(PullDowns, EscGivesBackTheBarExactly) {
  // The reference run only moves the bar; the other opens, moves in and closes a pull-down on the
  // same item. Comparing the cells catches leftovers of the frame, the shadow or the pull-down's
  // hint.
  RunResult bar = Session(WithKeys(OnTheBar().Key(Right)));
  RunResult run = Session(WithKeys(OnTheBar().Key(Right).Key(Enter).Keys({Down, Down, Esc})));
  EXPECT_EQ(run.cells, bar.cells) << run.Dump();
}

TEST(HotKeys, EOnTheBarOpensVelocityNotEnergy) {
  for (char key : {'e', 'E'}) {
    SCOPED_TRACE(key);
    ExpectPullDown(Session(WithKeys(OnTheBar().Key(key))), Categories[7]);
  }
  ExpectPullDown(Session(WithKeys(OnTheBar().Key('n'))), Categories[9]);
  ExpectPullDown(Session(WithKeys(OnTheBar().Key('u'))), Categories[11]);
}

TEST(HotKeys, InAPullDownOpenTheDialogAtOnce) {
  struct Case {
    char category;  // the bar's hot key
    char row;       // the row's hot key
    const char* title;
  };
  // The same letter means different things at each level: 'l' on the bar opens Length, and a
  // second 'l' picks its mil row. The octal escapes are code page 437 characters: \265 and \306
  // are frame pieces on either side of the title, \035 is the double arrow.
  const Case cases[] = {
      {'t', 'k', "\265 Fahrenheit \035 Kelvin \306"},
      {'T', 'K', "\265 Fahrenheit \035 Kelvin \306"},
      {'t', 'f', "\265 Fahrenheit \035 Celcius \306"},
      {'l', 'l', "\265 Mil(s) \035 Millimetres(s) \306"},
      {'f', 'o', "\265 Gallon(s) \035 Cubic Metre(s) \306"},
      {'a', 'l', "\265 Square Mile(s) \035 Square Kilometre(s) \306"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    RunResult run = Session(WithKeys(OnTheBar().Key(c.category).Key(c.row)));
    EXPECT_EQ(run.Text(14, 9, static_cast<int>(std::strlen(c.title))), c.title);
    // The direction menu is up too, so no Enter was needed.
    EXPECT_EQ(run.Text(53, 18, 20), " Imperial to Metric ");
  }
}

// The dialog's title names the pair that opened it.
std::string DialogTitle(const UnitPair& pair) {
  return "\265 " + std::string(pair.imperialUnit) + " \035 " + pair.metricUnit + " \306";
}

TEST(HotKeys, EveryRowsHotKeyInEitherCaseOpensItsOwnPair) {
  size_t rows = 0;
  for (const CategoryMenu& menu : Categories) {
    std::set<std::string> titles;
    for (const UnitPair& pair : menu.pairs) {
      // The title is what tells which row opened the dialog, so it must be unique within its menu.
      // The set is new for each menu, so two menus may share a title.
      ASSERT_TRUE(titles.insert(DialogTitle(pair)).second) << "two rows open the same title";
      auto hot = static_cast<uint8_t>(pair.label[pair.hotPos - 1]);
      // A set, so that a hot key without case, such as a digit, is typed only once.
      std::set<char> typed = {static_cast<char>(std::tolower(hot)),
                              static_cast<char>(std::toupper(hot))};
      for (char key : typed) {
        SCOPED_TRACE(testing::Message() << menu.name << " row " << int{pair.no} << " key " << key);
        Script keys = OnTheBar();
        for (int i = 1; i < menu.barEntry; ++i) keys.Key(Right);
        RunResult run = Session(WithKeys(keys.Key(Enter).Key(key)));
        EXPECT_EQ(run.Text(14, 9, static_cast<int>(DialogTitle(pair).size())), DialogTitle(pair));
        EXPECT_EQ(run.Text(53, 18, 20), " Imperial to Metric ");
      }
      // The count proves that the loops ran: empty tables would otherwise pass.
      ++rows;
    }
  }
  EXPECT_EQ(rows, 59u);
}

TEST(HotKeys, TheRowStaysHighlightedAfterItsDialog) {
  // The pull-down opens on row 1, 'L' picks row 2, and one Esc from the direction menu closes the
  // dialog as well.
  RunResult run = Session(WithKeys(OnTheBar().Key(Enter).Key('L').Key(Esc)));
  EXPECT_EQ(run.Attr(12, 6), ColourScreen.menuBar);  // "Mil  ↔ mm", the second row
  EXPECT_EQ(run.Attr(12, 5), ColourScreen.menu);
  EXPECT_EQ(run.Text(1, 25, 80), HintLine("Convert between mils and millimetres"));
}

}  // namespace
}  // namespace daltrove
