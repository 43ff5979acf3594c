// The menu engine driven through whole runs: labels and hints as displayed, hot keys,
// links and cursor keys, Left and Right by kind, the walk from a pull-down to the bar's
// next item, clicks, and the menu stack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/Heap.h"
#include "tests/ui/TestKeys.h"
#include "ui/Menu.h"
#include "ui/Screen.h"

namespace daltrove {
namespace {

constexpr uint8_t NormalAttr = 0x70;
constexpr uint8_t HotAttr = 0x74;
constexpr uint8_t SelectedAttr = 0x1F;
constexpr uint8_t SelectedHotAttr = 0x1E;
constexpr uint8_t HintAttr = 0x30;

void Begin(MenuKind kind, uint16_t labelWidth, IdleProc idle = nullptr) {
  MenuBegin(kind, labelWidth, 80, 1, 25, NormalAttr, HotAttr, SelectedAttr, SelectedHotAttr,
            HintAttr, idle);
}

// What one MenuRun gave back, and the state just after it.
struct Probe {
  bool returned;    // the run came back to the program
  uint16_t item;    // the item number returned
  KeyCode key;      // the key returned
  KeyCode pending;  // PendingMenuKey after the run
};
Probe RunAndRecord() {
  Probe probe{};
  MenuRun(probe.item, probe.key);
  probe.pending = PendingMenuKey;
  probe.returned = true;
  return probe;
}

// An item as the tests lay it out, to check its cells afterwards.
struct Placed {
  const char* label;
  const char* hint;
  uint16_t hotPos;
  uint16_t column;
  uint16_t row;
  uint16_t upNumber;
  uint16_t downNumber;
};

void AddAll(const std::vector<Placed>& items) {
  for (const Placed& item : items) {
    MenuAddItem(item.label, item.hint, item.hotPos, item.column, item.row, item.upNumber,
                item.downNumber);
  }
}

// Exactly the item numbered selected (from 1; 0 for none) is highlighted, its hot-key
// cell in the hot attribute.
void ExpectHighlight(const RunResult& run, const std::vector<Placed>& items, uint16_t width,
                     uint16_t selected) {
  for (size_t i = 0; i < items.size(); ++i) {
    const Placed& item = items[i];
    bool on = i + 1 == selected;
    SCOPED_TRACE(item.label);
    for (uint16_t cell = 0; cell < width; ++cell) {
      uint8_t expected =
          cell == item.hotPos ? (on ? SelectedHotAttr : HotAttr) : (on ? SelectedAttr : NormalAttr);
      EXPECT_EQ(run.Attr(item.column + cell, item.row), expected) << "cell " << cell;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Labels and hints as displayed

struct LabelCase {
  uint16_t labelWidth;
  std::string label;
  std::string shown;  // the displayed label
};

TEST(MenuShow, LabelsArePaddedToTheLabelWidth) {
  const std::string longest(45, 'x');
  const LabelCase cases[] = {
      {0, "Length", " Length "},
      {13, "Kilograms", " Kilograms     "},
      {13, "Fourteen chars", " Fourteen chars"},  // label width + 1: no padding left
      {5, "Ab", " Ab    "},
      {38, std::string(39, 'y'), " " + std::string(39, 'y')},
      {0, longest, " " + std::string(39, 'x')},  // cut to 40, then the display to 40
      {10, longest, " " + std::string(39, 'x')},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.labelWidth) + " " + c.label);
    RunResult run = RunToolkit(Typing({}), [&] {
      Begin(Standalone, c.labelWidth);
      MenuAddItem(c.label, "Hint", 2, 5, 3, 0, 0);
      MenuShow();
    });
    EXPECT_EQ(run.Text(5, 3, static_cast<int>(c.shown.size()) + 1), c.shown + ".");
    for (size_t i = 0; i < c.shown.size(); ++i) {
      EXPECT_EQ(run.Attr(5 + static_cast<int>(i), 3), i == 2 ? SelectedHotAttr : SelectedAttr)
          << "cell " << i;
    }
    EXPECT_EQ(run.Attr(5 + static_cast<int>(c.shown.size()), 3), BlankAttr);
  }
}

struct HintCase {
  uint16_t hintWidth;
  std::string hint;
  std::string shown;  // the displayed hint
};

TEST(MenuShow, HintsEndInAFullStopAndFillTheHintWidth) {
  const std::string long78(78, 'h');
  const HintCase cases[] = {
      {80, "Fahrenheit, Celsius, Kelvin", "Fahrenheit, Celsius, Kelvin." + std::string(52, ' ')},
      {80, long78, long78 + ". "},
      {80, std::string(79, 'h'), std::string(79, 'h') + "."},
      {80, std::string(85, 'h'), std::string(80, 'h')},  // cut to 80: no room for the stop
      {30, "Short", "Short." + std::string(24, ' ')},
      {0, "Narrow", "Narrow."},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.hintWidth) + " " + c.hint);
    RunResult run = RunToolkit(Typing({}), [&] {
      MenuBegin(Standalone, 0, c.hintWidth, 1, 25, NormalAttr, HotAttr, SelectedAttr,
                SelectedHotAttr, HintAttr, nullptr);
      MenuAddItem("Item", c.hint, 1, 5, 3, 0, 0);
      MenuShow();
    });
    int width = static_cast<int>(c.shown.size());
    EXPECT_EQ(run.Text(1, 25, width), c.shown);
    for (int column = 1; column <= width; ++column) EXPECT_EQ(run.Attr(column, 25), HintAttr);
    if (width < 80) {
      EXPECT_EQ(run.Text(width + 1, 25, 1), ".");
    }
  }
}

TEST(MenuShow, WithoutHintColumnTheHintRowIsLeftAlone) {
  RunResult run = RunToolkit(Typing({}), [] {
    MenuBegin(Standalone, 0, 80, 0, 25, NormalAttr, HotAttr, SelectedAttr, SelectedHotAttr,
              HintAttr, nullptr);
    MenuAddItem("Item", "A hint", 1, 5, 3, 0, 0);
    MenuShow();
  });
  EXPECT_EQ(run.Row(25), std::string(80, '.'));
  EXPECT_EQ(run.Attr(5, 3), SelectedAttr);
}

// ---------------------------------------------------------------------------------------
// Hot keys

// Items 1 and 3 share the hot key A, items 2 and 4 the hot key M; some labels hold their
// hot-key character in lower case.
const std::vector<Placed> Fruit = {
    {"Apple", "Red or green", 1, 10, 5, 5, 2},    {"Melon", "Big and round", 1, 10, 6, 1, 3},
    {"Grape", "Small and sweet", 3, 10, 7, 2, 4}, {"Lemon", "Sour", 3, 10, 8, 3, 5},
    {"kiwi", "Furry outside", 1, 10, 9, 4, 1},
};
constexpr uint16_t FruitWidth = 7;  // label width 5, one space each side

struct RunCase {
  KeyList keys;
  uint16_t item;        // returned, and highlighted afterwards
  KeyCode key;          // returned
  const char* effects;  // clicks (C) heard
};

void ExpectRun(const RunResult& run, const Probe& probe, const RunCase& c) {
  EXPECT_EQ(run.reason, StopReason::Exited) << run.Dump();
  EXPECT_TRUE(probe.returned);
  EXPECT_EQ(probe.item, c.item);
  EXPECT_EQ(probe.key, c.key);
  EXPECT_EQ(Effects(run), c.effects);
}

TEST(MenuRun, HotKeysPickTheirItemInEitherCase) {
  const RunCase cases[] = {
      {{CharKey('k')}, 5, key::Enter, "C"},  // the label's own small k is upper-cased
      {{CharKey('K')}, 5, key::Enter, "C"},
      {{CharKey('a')}, 3, key::Enter, "C"},  // items 2, 3, ..., n come before item 1
      {{stroke::End, CharKey('A')}, 3, key::Enter, "CC"},
      {{CharKey('m')}, 2, key::Enter, "C"},  // of two later items the first one met wins
      {{stroke::End, CharKey('M')}, 2, key::Enter, "CC"},
      {{stroke::Down, stroke::Down, CharKey('a')}, 3, key::Enter, "CCC"},  // the highlighted item
      {{CharKey('z'), CharKey('5'), CharKey(' '), stroke::Enter}, 1, key::Enter, "C"},
      {{CharKey('q'), stroke::Esc}, 1, key::Esc, "C"},
      {{stroke::Down, stroke::Esc}, 2, key::Esc, "CC"},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(Describe(c.keys));
    Probe probe{};
    ToolkitResult run = RunToolkit(Typing(c.keys), [&] {
      SoundOn = true;
      Begin(PullDown, 5);
      AddAll(Fruit);
      MenuShow();
      probe = RunAndRecord();
      MenuEnd();
    });
    ExpectRun(run, probe, c);
    ExpectHighlight(run, Fruit, FruitWidth, c.item);
    EXPECT_EQ(run.Row(25), Padded(std::string(Fruit[c.item - 1].hint) + ".", 80));
    EXPECT_TRUE(run.StacksEmpty());
    EXPECT_EQ(run.heapBytes, 0u);
  }
}

// ---------------------------------------------------------------------------------------
// Links and cursor keys

// Item 1 links Up to the later item 4; item 3's Down names no item; item 4's Up is 0.
const std::vector<Placed> Linked = {
    {"One", "First", 1, 30, 10, 4, 2},
    {"Two", "Second", 1, 30, 11, 1, 3},
    {"Three", "Third", 1, 30, 12, 2, 9},
    {"Four", "Fourth", 1, 30, 13, 0, 1},
};
constexpr uint16_t LinkedWidth = 7;

TEST(MenuRun, CursorKeysFollowLinksResolvedAtShow) {
  const RunCase cases[] = {
      {{stroke::Down, stroke::Enter}, 2, key::Enter, "CC"},
      {{stroke::Up, stroke::Enter}, 4, key::Enter, "CC"},
      {{stroke::Down, stroke::Down, stroke::Down, stroke::Enter}, 3, key::Enter, "CCC"},
      {{stroke::End, stroke::Up, stroke::Enter}, 4, key::Enter, "CC"},
      {{stroke::End, stroke::Down, stroke::Enter}, 1, key::Enter, "CCC"},
      {{stroke::PgDn, stroke::Enter}, 4, key::Enter, "CC"},
      {{stroke::End, stroke::Home, stroke::Enter}, 1, key::Enter, "CCC"},
      {{stroke::PgDn, stroke::PgUp, stroke::Enter}, 1, key::Enter, "CCC"},
      {{stroke::Home, stroke::PgUp, stroke::Enter}, 1, key::Enter, "C"},
      {{stroke::Down, stroke::End, stroke::PgDn, stroke::Enter}, 4, key::Enter, "CCC"},
      {{stroke::F1}, 1, key::F1, ""},
      {{stroke::Down, stroke::F10}, 2, key::F10, "C"},
      {{stroke::Ins}, 1, 210, ""},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(Describe(c.keys));
    Probe probe{};
    RunResult run = RunToolkit(Typing(c.keys), [&] {
      SoundOn = true;
      Begin(Standalone, 5);
      AddAll(Linked);
      MenuShow();
      probe = RunAndRecord();
    });
    ExpectRun(run, probe, c);
    ExpectHighlight(run, Linked, LinkedWidth, c.item);
  }
}

TEST(MenuRun, AfterAnExtendedKeyTheNextRunGoesOnFromTheSameItem) {
  Probe first{};
  Probe second{};
  RunResult run = RunToolkit(Typing({stroke::Down, stroke::F1, stroke::Enter}), [&] {
    SoundOn = true;
    Begin(PullDown, 5);
    AddAll(Linked);
    MenuShow();
    first = RunAndRecord();
    WriteAt(std::string(80, '#'), 1, 25, 0x07);  // a help screen covered the hint row
    second = RunAndRecord();
  });
  EXPECT_EQ(first.item, 2);
  EXPECT_EQ(first.key, key::F1);
  EXPECT_EQ(second.item, 2);
  EXPECT_EQ(second.key, key::Enter);
  EXPECT_EQ(run.Text(1, 25, 80), Padded("Second.", 80));
  EXPECT_EQ(Effects(run), "CC");
}

TEST(MenuRun, OneItemMenusNeverMove) {
  for (MenuKind kind : {Bar, PullDown, Standalone}) {
    SCOPED_TRACE(static_cast<int>(kind));
    KeyList keys = {stroke::Up,  stroke::Down, stroke::Home,
                    stroke::End, stroke::PgUp, stroke::PgDn};
    if (kind != PullDown) keys.insert(keys.end(), {stroke::Left, stroke::Right});
    keys.push_back(stroke::Enter);
    Probe probe{};
    RunResult run = RunToolkit(Typing(keys), [&] {
      SoundOn = true;
      Begin(kind, 0);
      MenuAddItem("Only", "The only one", 1, 3, 3, 1, 1);
      MenuShow();
      probe = RunAndRecord();
    });
    ExpectRun(run, probe, {keys, 1, key::Enter, "C"});
    EXPECT_EQ(probe.pending, 0);
    EXPECT_EQ(run.Attr(3, 3), SelectedAttr);
  }
}

// An idle procedure is a plain function pointer, so it counts here.
int idleCalls = 0;

TEST(MenuRun, AnIdleProcedureRunsWhileNoKeyWaits) {
  idleCalls = 0;
  Script script;
  script.At(40).Key(stroke::Enter);
  RunOptions options;
  options.keys = script;
  Probe probe{};
  RunResult run = RunToolkit(options, [&] {
    Begin(Standalone, 5, [] {
      ++idleCalls;
      DelayMs(1);
    });
    AddAll(Linked);
    MenuShow();
    probe = RunAndRecord();
  });
  EXPECT_EQ(probe.key, key::Enter);
  EXPECT_GT(idleCalls, 1);
  EXPECT_EQ(run.reason, StopReason::Exited);
}

// ---------------------------------------------------------------------------------------
// Left and Right by kind, and PendingMenuKey

// A row of three items, as the category bar lays them out (label width 0).
const std::vector<Placed> Row = {
    {"Length", "Metres and feet", 1, 2, 2, 0, 0},
    {"Mass", "Kilograms and pounds", 1, 11, 2, 0, 0},
    {"Area", "Squares", 1, 18, 2, 0, 0},
};

struct SideCase {
  MenuKind kind;
  KeyCode pendingBefore;  // PendingMenuKey as the run starts
  KeyList keys;
  uint16_t item;
  KeyCode key;
  KeyCode pendingAfter;
  const char* effects;
  bool hintWritten;  // the run wrote the current item's hint over the covered hint row
};

TEST(MenuRun, LeftAndRightByKind) {
  const SideCase cases[] = {
      {Bar, 0, {stroke::Right, stroke::Enter}, 2, key::Enter, 0, "CC", true},
      {Bar, 0, {stroke::Left, stroke::Enter}, 3, key::Enter, 0, "CC", true},
      {Bar, 0, {stroke::End, stroke::Right, stroke::Enter}, 1, key::Enter, 0, "CCC", true},
      {Bar, key::Right, {}, 2, key::Enter, 0, "C", false},
      {Bar, key::Left, {}, 3, key::Enter, 0, "C", false},
      {PullDown, 0, {stroke::Right}, 1, key::Esc, key::Right, "", true},
      {PullDown, 0, {stroke::Left}, 1, key::Esc, key::Left, "", true},
      {PullDown, 0, {stroke::End, stroke::Right}, 3, key::Esc, key::Right, "C", true},
      {PullDown, key::Right, {}, 1, key::Esc, key::Right, "", false},
      {PullDown, key::Left, {}, 1, key::Esc, key::Left, "", false},
      {Standalone, 0, {stroke::Left, stroke::Right, stroke::Enter}, 1, key::Enter, 0, "C", true},
      {Standalone, key::Right, {stroke::Enter}, 1, key::Enter, 0, "C", true},
      {Standalone, key::Left, {stroke::Esc}, 1, key::Esc, 0, "C", true},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " pending " + std::to_string(c.pendingBefore) +
                 " keys " + Describe(c.keys));
    Probe probe{};
    RunResult run = RunToolkit(Typing(c.keys), [&] {
      SoundOn = true;
      Begin(c.kind, 0);
      AddAll(Row);
      MenuShow();
      WriteAt(std::string(80, '#'), 1, 25, 0x07);
      PendingMenuKey = c.pendingBefore;
      probe = RunAndRecord();
    });
    ExpectRun(run, probe, {c.keys, c.item, c.key, c.effects});
    EXPECT_EQ(probe.pending, c.pendingAfter);
    for (size_t i = 0; i < Row.size(); ++i) {
      const Placed& item = Row[i];
      uint16_t width = static_cast<uint16_t>(std::string_view(item.label).size() + 2);
      ExpectHighlight(run, {item}, width, i + 1 == c.item ? 1 : 0);
    }
    std::string hint = Padded(std::string(Row[c.item - 1].hint) + ".", 80);
    EXPECT_EQ(run.Row(25), c.hintWritten ? hint : std::string(80, '#'));
  }
}

// Enter on the bar's first item opens a pull-down; Right there ends it with Esc; the
// bar's next run moves to item 2 and returns Enter without reading a key or writing the
// hint of item 2, which stays the pull-down's until the next pull-down shows its own.
TEST(MenuRun, RightInAPullDownWalksToTheBarsNextItem) {
  Probe bar{};
  Probe pull{};
  Probe next{};
  ToolkitResult run = RunToolkit(Typing({stroke::Enter, stroke::Right}), [&] {
    SoundOn = true;
    Begin(Bar, 0);
    AddAll(Row);
    MenuShow();
    bar = RunAndRecord();
    Begin(PullDown, 5);
    AddAll(Linked);
    MenuShow();
    pull = RunAndRecord();
    MenuEnd();
    next = RunAndRecord();
    MenuEnd();
  });
  EXPECT_EQ(run.reason, StopReason::Exited) << run.Dump();
  EXPECT_EQ(bar.item, 1);
  EXPECT_EQ(bar.key, key::Enter);
  EXPECT_EQ(pull.item, 1);
  EXPECT_EQ(pull.key, key::Esc);
  EXPECT_EQ(pull.pending, key::Right);
  EXPECT_EQ(next.item, 2);
  EXPECT_EQ(next.key, key::Enter);
  EXPECT_EQ(next.pending, 0);
  EXPECT_EQ(run.Row(25), Padded("First.", 80));
  EXPECT_EQ(run.Attr(2, 2), NormalAttr);
  EXPECT_EQ(run.Attr(11, 2), SelectedAttr);
  EXPECT_EQ(run.Attr(12, 2), SelectedHotAttr);
  EXPECT_EQ(Effects(run), "CC");  // Enter on the bar, then the bar's move
  EXPECT_TRUE(run.menuStackEmpty);
  EXPECT_EQ(run.heapBytes, 0u);
}

// ---------------------------------------------------------------------------------------
// The stack

TEST(MenuStack, EndingAMenuUncoversTheOneBeneathAndGivesBackItsMemory) {
  Menu* bottom = nullptr;
  Menu* afterFirstEnd = nullptr;
  uint32_t heapWithBoth = 0;
  uint32_t heapWithBottom = 0;
  ToolkitResult run = RunToolkit(Typing({}), [&] {
    Begin(Bar, 0);
    AddAll(Row);
    MenuShow();
    bottom = CurrentMenu;
    heapWithBottom = HeapBytesInUse();
    Begin(PullDown, 5);
    AddAll(Linked);
    MenuShow();
    heapWithBoth = HeapBytesInUse();
    MenuEnd();
    afterFirstEnd = CurrentMenu;
    EXPECT_EQ(HeapBytesInUse(), heapWithBottom);
    MenuEnd();
  });
  EXPECT_NE(bottom, nullptr);
  EXPECT_EQ(afterFirstEnd, bottom);
  EXPECT_EQ(heapWithBoth - heapWithBottom, sizeof(Menu) + Linked.size() * sizeof(MenuItem));
  EXPECT_TRUE(run.menuStackEmpty);
  EXPECT_EQ(run.heapBytes, 0u);
}

TEST(MenuStack, AMenuLeftOnTheStackShowsInTheRun) {
  ToolkitResult run = RunToolkit(Typing({}), [] { Begin(Bar, 0); });
  EXPECT_FALSE(run.menuStackEmpty);
}

TEST(MenuStack, OperationsWithoutAMenuDoNothing) {
  Probe none{};
  Probe empty{};
  KeyCode unread = 0;
  ToolkitResult run = RunToolkit(Typing({stroke::Enter}), [&] {
    MenuAddItem("Lost", "Nowhere", 1, 1, 1, 0, 0);
    EXPECT_EQ(HeapBytesInUse(), 0u);
    MenuShow();
    MenuEnd();
    none = RunAndRecord();
    Begin(Bar, 0);
    MenuShow();
    empty = RunAndRecord();
    MenuEnd();
    unread = ReadKeyChar();  // neither run took the Enter
  });
  EXPECT_TRUE(none.returned);
  EXPECT_EQ(none.item, 0);
  EXPECT_EQ(none.key, 0);
  EXPECT_EQ(unread, key::Enter);
  EXPECT_TRUE(empty.returned);
  EXPECT_EQ(empty.item, 0);
  EXPECT_EQ(empty.key, 0);
  EXPECT_EQ(run.Dump(), RunToolkit(Typing({}), [] {}).Dump());
  EXPECT_TRUE(run.menuStackEmpty);
}

// A run that leaves a menu and a pending Right behind must not change the next run.
TEST(MenuStack, EveryRunStartsFromTheLoadTimeState) {
  auto leaky = [] {
    Begin(PullDown, 5);
    AddAll(Linked);
    MenuShow();
    RunAndRecord();
  };
  Probe probe{};
  auto bar = [&] {
    SoundOn = true;
    Begin(Bar, 0);
    AddAll(Row);
    MenuShow();
    probe = RunAndRecord();
    MenuEnd();
  };
  RunToolkit(Typing({stroke::Right}), leaky);
  ASSERT_EQ(PendingMenuKey, key::Right);
  ToolkitResult first = RunToolkit(Typing({stroke::Enter}), bar);
  EXPECT_EQ(probe.item, 1);
  EXPECT_TRUE(first.menuStackEmpty);
  RunResult second = RunToolkit(Typing({stroke::Enter}), bar);
  EXPECT_EQ(first.Dump(), second.Dump());
  EXPECT_EQ(first.Frequencies(), second.Frequencies());
}

}  // namespace
}  // namespace daltrove
