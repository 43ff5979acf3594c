// Copy and paste in cells: what a drag and a double-click select, the text copied, the
// selection drawn inverted, and pasted text as keystrokes, each written out here anew.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CellSelection.h"

namespace daltrove {
namespace {

// A screen of 80 x 25 spaces, grey on black, with text put on its rows.
struct Screen {
  std::vector<uint8_t> cells = std::vector<uint8_t>(2 * 80 * 25);
  Screen() {
    for (size_t i = 0; i < cells.size(); i += 2) {
      cells[i] = ' ';
      cells[i + 1] = 0x07;
    }
  }
  Screen& Put(int column, int row, std::string_view text) {
    for (char c : text) {
      cells[2 * (row * 80 + column++)] = static_cast<uint8_t>(c);
    }
    return *this;
  }
  Frame Get() const { return {cells.data(), 80, 25, 3, false, 0, 0, 0, 0}; }
};

std::string Hex(const std::vector<HostInput>& keys) {
  std::string text;
  char part[16];
  for (const HostInput& key : keys) {
    std::snprintf(part, sizeof part, "%s%02X:%02X", text.empty() ? "" : " ", key.key.ch,
                  key.key.scan);
    text += part;
  }
  return text;
}

TEST(CellSelection, ADragSelectsRunsOfTextOrARectangle) {
  // clang-format off
  const struct {
    const char* what;
    SelectionShape shape;
    Cell from;
    Cell to;
    std::vector<Cell> in;
    std::vector<Cell> out;
  } cases[] = {
    { "one row, left to right", SelectionShape::Runs, {3, 2}, {7, 2},
      {{3, 2}, {5, 2}, {7, 2}}, {{2, 2}, {8, 2}, {5, 1}, {5, 3}} },
    { "one row, right to left", SelectionShape::Runs, {7, 2}, {3, 2},
      {{3, 2}, {7, 2}}, {{2, 2}, {8, 2}} },
    { "rows: to the end of the first, from the start of the last", SelectionShape::Runs,
      {70, 2}, {4, 4}, {{70, 2}, {79, 2}, {0, 3}, {79, 3}, {0, 4}, {4, 4}},
      {{69, 2}, {5, 4}, {70, 1}, {0, 5}} },
    { "upwards", SelectionShape::Runs, {4, 4}, {70, 2}, {{79, 2}, {0, 4}}, {{69, 2}, {5, 4}} },
    { "a rectangle", SelectionShape::Rectangle, {10, 5}, {4, 2},
      {{4, 2}, {10, 2}, {4, 5}, {10, 5}, {7, 3}}, {{3, 3}, {11, 3}, {0, 4}, {79, 3}, {7, 6}} },
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CellSelection selection;
    selection.Start(c.from, c.shape);
    EXPECT_TRUE(selection.Empty()) << "a press alone selects nothing";
    selection.Extend(c.to);
    ASSERT_FALSE(selection.Empty());
    for (Cell cell : c.in) EXPECT_TRUE(selection.Contains(cell)) << cell.column << "," << cell.row;
    for (Cell cell : c.out)
      EXPECT_FALSE(selection.Contains(cell)) << cell.column << "," << cell.row;
  }
}

TEST(CellSelection, APressAndAReleaseOnOneCellSelectNothing) {
  CellSelection selection;
  selection.Start({5, 5}, SelectionShape::Runs);
  selection.Extend({5, 5});
  EXPECT_TRUE(selection.Empty());
  EXPECT_FALSE(selection.Contains({5, 5}));
  selection.Extend({6, 5});
  selection.Extend({5, 5});  // back on the first cell after a move: that cell
  EXPECT_TRUE(selection.Contains({5, 5}));
  EXPECT_FALSE(selection.Contains({6, 5}));
}

TEST(CellSelection, ADoubleClickSelectsTheWordOrNumberUnderThePointer) {
  // The dialog's result rows, and words with their neighbours.
  Screen screen;
  screen.Put(14, 16, "30.48 Centimetre(s)")
      .Put(14, 14, "12 Inch(es) converts to")
      .Put(0, 20, "-2.5 units. Caf\202 \341x")
      .Put(67, 24, "end.  77.4192");
  // clang-format off
  const struct {
    Cell at;
    const char* word;  // as copied; "" when nothing is selected
  } cases[] = {
    { {14, 16}, "30.48" },       // its first digit
    { {16, 16}, "30.48" },       // its point
    { {18, 16}, "30.48" },       // its last digit
    { {19, 16}, "" },            // the blank after it
    { {22, 16}, "Centimetre" },  // a word ends at a bracket
    { {30, 16}, "" },            // the bracket
    { {31, 16}, "s" },
    { {14, 14}, "12" },
    { {0, 20}, "-2.5" },         // a minus and a point before digits belong to the number
    { {8, 20}, "units" },        // a full stop after a word does not
    { {10, 20}, "" },
    { {13, 20}, "Caf\xC3\xA9" },  // code page 437's letters are letters
    { {17, 20}, "\xC3\x9Fx" },
    { {69, 24}, "end" },
    { {79, 24}, "77.4192" },     // at the screen's last column
    { {60, 0}, "" },
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.column) + "," + std::to_string(c.at.row));
    CellSelection selection;
    selection.SelectWord(screen.Get(), c.at);
    EXPECT_EQ(SelectedText(screen.Get(), selection), c.word);
    EXPECT_EQ(selection.Empty(), std::string(c.word).empty());
  }
}

TEST(CellSelection, TheTextIsOneLineARowInUnicodeWithoutTrailingBlanks) {
  Screen screen;
  screen.Put(10, 8, "\325\315\315\265 Inch(es) \035 cm \306")
      .Put(0, 9, "\263  Enter   ")
      .Put(0, 10, "\263       ")
      .Put(5, 11, "\377\377");
  Frame frame = screen.Get();
  CellSelection runs;
  runs.Start({10, 8}, SelectionShape::Runs);
  runs.Extend({19, 10});
  EXPECT_EQ(SelectedText(frame, runs),
            "\xE2\x95\x92\xE2\x95\x90\xE2\x95\x90\xE2\x95\xA1 Inch(es) \xE2\x86\x94 cm "
            "\xE2\x95\x9E\n"  // the rest of row 9 is blank
            "\xE2\x94\x82  Enter\n"
            "\xE2\x94\x82");
  CellSelection rectangle;
  rectangle.Start({3, 8}, SelectionShape::Rectangle);
  rectangle.Extend({20, 11});
  // Leading blanks stay; the last row's blanks (no-break spaces among them) go.
  EXPECT_EQ(SelectedText(frame, rectangle),
            "       \xE2\x95\x92\xE2\x95\x90\xE2\x95\x90\xE2\x95\xA1 Inch(e\nEnter\n\n");
  EXPECT_EQ(SelectedText(frame, CellSelection{}), "");
}

TEST(CellSelection, TheSelectedCellsAreDrawnInTheOppositeColours) {
  Screen screen;
  Frame frame = screen.Get();
  Picture picture{720, 400, std::vector<uint8_t>(720 * 400, 0)};
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = static_cast<uint8_t>(i % 16);
  Picture before = picture;
  CellSelection selection;
  selection.Start({2, 1}, SelectionShape::Runs);
  selection.Extend({3, 1});
  InvertSelection(picture, frame, selection);
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 720; ++x) {
      bool inside = y >= 16 && y < 32 && x >= 18 && x < 36;  // cells 2 and 3 of row 1
      uint8_t expected = inside ? static_cast<uint8_t>(15 - before.At(x, y)) : before.At(x, y);
      ASSERT_EQ(picture.At(x, y), expected) << x << "," << y;
    }
  }
  Picture once = picture;
  InvertSelection(picture, frame, CellSelection{});
  EXPECT_EQ(picture, once) << "nothing selected, nothing inverted";
}

TEST(PasteKeystrokes, EachCharacterTheKeyThatTypesIt) {
  // clang-format off
  const struct {
    const char* text;
    const char* keys;  // character:scan code, as the BIOS stores them
  } cases[] = {
    { "7.5",        "37:08 2E:34 35:06" },
    { "aZ",         "61:1E 5A:2C" },
    { "-12",        "2D:0C 31:02 32:03" },
    { "1\n2",       "31:02 0D:1C 32:03" },
    { "1\r\n2\r3",  "31:02 0D:1C 32:03 0D:1C 33:04" },
    { "a\tb",       "61:1E 09:0F 62:30" },
    { "(s) ",       "28:0A 73:1F 29:0B 20:39" },
    { "caf\xC3\xA9",    "63:2E 61:1E 66:21 82:00" },   // no key types \202: its code alone
    { "\xE2\x82\xAC" "5", "35:06" },                  // the euro sign: no such character
    { "\x01" "b\x7F",   "62:30" },                    // control characters are dropped
    { "\xFF" "c",       "63:2E" },                    // a byte that opens no character
    { "\xE2\x86\x94" "1", "31:02" },               // the double arrow, code 29: a control key's
    { "\xE2\x86\x90",   "" },                         // code (1Bh would be Esc) is dropped
    { "",               "" },
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<HostInput> keys = PasteKeystrokes(c.text);
    EXPECT_EQ(Hex(keys), c.keys);
    for (const HostInput& key : keys) EXPECT_EQ(key.kind, HostInput::Kind::Pasted);
  }
}

TEST(PasteKeystrokes, AtMostSixtyFourCharacters) {
  std::string text(100, '9');
  EXPECT_EQ(PasteKeystrokes(text).size(), PasteLimit);
  EXPECT_EQ(PasteLimit, 64u);
  // Dropped characters do not count.
  std::string mixed;
  for (int i = 0; i < 64; ++i)
    mixed +=
        "\x01"
        "8";
  EXPECT_EQ(PasteKeystrokes(mixed).size(), 64u);
}

}  // namespace
}  // namespace daltrove
