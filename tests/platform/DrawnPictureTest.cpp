// Damage by cells: the cells each kind of change marks, their grouping into a few
// rectangles, and the kept picture, after any run of changes, the same as one drawn whole,
// with every pixel that changed inside the rectangles sent.

#include "platform/DrawnPicture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace daltrove {
namespace {

// Checks that redrawing only the damaged cells gives the same picture as drawing everything. Marks
// holds a map of changed cells for GroupCells, whose rectangles are compared with exact lists or,
// for random maps, tested with Covers. Screen holds text cells and a Frame that points at them;
// CheckedUpdate passes that frame to DrawnPicture and also rasterises it from nothing, then
// compares the two. A DrawnPicture keeps its picture between updates, so the steps of a test build
// on one another and their order matters.
struct Marks {
  int columns;
  int rows;
  std::vector<uint8_t> cells;

  Marks(int c, int r) : columns(c), rows(r), cells(static_cast<size_t>(c) * r) {}
  // Returns the object so that calls can be chained. The run has to fit its row: cells are stored
  // row after row, so one that passed the last column would go on in the next row.
  Marks& Set(int column, int row, int count = 1) {
    for (int i = 0; i < count; ++i) cells[static_cast<size_t>(row) * columns + column + i] = 1;
    return *this;
  }
};

bool Covers(const std::vector<CellRect>& rects, int column, int row) {
  for (const CellRect& r : rects) {
    // The far edges are exclusive: {5, 3, 4, 1} holds columns 5 to 8 of row 3.
    if (column >= r.column && column < r.column + r.columns && row >= r.row && row < r.row + r.rows)
      return true;
  }
  return false;
}

TEST(GroupCells, RunsOfARowAndBarsOfRowsAreOneRectangleEach) {
  struct Case {
    const char* what;
    Marks marks;
    std::vector<CellRect> rects;
  };
  // Cells 5 and 8 become one rectangle of 8 - 5 + 1 = 4 columns, which takes in two unchanged
  // cells. Rows merge when their runs have the same start and length. The lists are compared in
  // order, upper rows first and left before right.
  const Case cases[] = {
      {"nothing", Marks(80, 25), {}},
      {"one cell", Marks(80, 25).Set(5, 3), {{5, 3, 1, 1}}},
      {"a gap of two closed", Marks(80, 25).Set(5, 3).Set(8, 3), {{5, 3, 4, 1}}},
      {"a gap of three kept", Marks(80, 25).Set(5, 3).Set(9, 3), {{5, 3, 1, 1}, {9, 3, 1, 1}}},
      {"a highlight moved down", Marks(80, 25).Set(30, 6, 20).Set(30, 7, 20), {{30, 6, 20, 2}}},
      {"a bar and a run beside it",
       Marks(80, 25).Set(30, 6, 20).Set(30, 7, 20).Set(2, 24, 30),
       {{30, 6, 20, 2}, {2, 24, 30, 1}}},
      {"runs of other lengths stay apart",
       Marks(80, 25).Set(30, 6, 20).Set(30, 7, 19),
       {{30, 6, 20, 1}, {30, 7, 19, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GroupCells(c.marks.cells, c.marks.columns, c.marks.rows), c.rects);
  }
}

TEST(GroupCells, ManyScatteredCellsBecomeAFewRectanglesThatHoldThemAll) {
  // A fixed seed makes a failing trial come back on the next run.
  std::mt19937 random(20261226);
  for (int trial = 0; trial < 50; ++trial) {
    Marks marks(80, 25);
    int count = 1 + static_cast<int>(random() % 400);
    for (int i = 0; i < count; ++i)
      marks.Set(static_cast<int>(random() % 80), static_cast<int>(random() % 25));
    std::vector<CellRect> rects = GroupCells(marks.cells, 80, 25);
    ASSERT_LE(rects.size(), MaxDamageRects);
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        // Only marked cells are checked. Rectangles may hold unmarked ones too, since scattered
        // cells cannot otherwise fit in MaxDamageRects.
        if (marks.cells[static_cast<size_t>(row) * 80 + column] != 0) {
          ASSERT_TRUE(Covers(rects, column, row)) << column << "," << row;
        }
      }
    }
  }
}

// A font whose glyph lines differ by character, so that a changed character shows.
Font NumberedFont() {
  // As 37 is odd, the first line's byte differs for all 256 characters: 'A' (65) starts at 65 * 37
  // mod 256 = 101 and 'B' at 138.
  Font font{16, std::vector<uint8_t>(256 * 16)};
  for (size_t i = 0; i < font.glyphs.size(); ++i)
    font.glyphs[i] = static_cast<uint8_t>(i / 16 * 37 + i % 16);
  return font;
}

struct Screen {
  int columns = 80;
  std::vector<uint8_t> cells = std::vector<uint8_t>(2 * 80 * 25, 0);
  Frame frame{nullptr, 80, 25, 3, true, 10, 5, 6, 7};

  // No attribute has bit 7 set, so nothing blinks until a test puts such a cell.
  Screen() {
    for (size_t i = 0; i < cells.size(); i += 2) {
      cells[i] = static_cast<uint8_t>('A' + i / 2 % 26);
      cells[i + 1] = 0x17;
    }
  }
  void Put(int column, int row, uint8_t ch, uint8_t attr) {
    cells[2 * static_cast<size_t>(row * columns + column)] = ch;
    cells[2 * static_cast<size_t>(row * columns + column) + 1] = attr;
  }
  // The frame points into cells and copies nothing, so a later Put shows through it. It is valid
  // only while this Screen lives.
  const Frame& Get() {
    frame.cells = cells.data();
    return frame;
  }
};

// One update checked: the kept picture is the one drawn whole, every pixel that changed
// lies in a rectangle sent, at most MaxDamageRects of them; the cells they hold.
int CheckedUpdate(DrawnPicture& drawn, const Frame& frame, const Font& font, BlinkPhase phase,
                  const CellSelection& selection) {
  // Copied before Update, which changes the kept picture in place.
  Picture before = drawn.Get();
  std::vector<PixelRect> sent = drawn.Update(frame, font, phase, selection);
  Picture whole;
  Rasterise(frame, font, phase, whole);
  InvertSelection(whole, frame, selection);
  EXPECT_EQ(drawn.Get(), whole);
  EXPECT_LE(sent.size(), MaxDamageRects);
  int cells = 0;
  // Turns pixels back into cells: with a font 16 lines high, a rectangle 32 pixels high is two
  // rows. A cell sent in two rectangles counts twice and so would break the exact counts expected
  // by the callers.
  for (const PixelRect& r : sent) cells += r.w / CellDots * (r.h / font.height);
  // After a whole redraw, or when the width has changed, there is no earlier picture to compare
  // pixel by pixel.
  if (drawn.Whole() || before.width != whole.width) return cells;
  for (int y = 0; y < whole.height; ++y) {
    for (int x = 0; x < whole.width; ++x) {
      if (before.At(x, y) == whole.At(x, y)) continue;
      bool inside = false;
      for (const PixelRect& r : sent)
        inside = inside || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
      EXPECT_TRUE(inside) << "pixel " << x << "," << y << " changed outside what was sent";
      // One stray pixel is enough; going on could report thousands.
      if (!inside) return cells;
    }
  }
  return cells;
}

TEST(DrawnPicture, EachChangeDrawsOnlyTheCellsWhoseLookChanged) {
  Font font = NumberedFont();
  Screen s;
  s.Put(70, 20, 'X', 0x9E);  // blinks
  s.Put(71, 20, 'Y', 0x9E);
  DrawnPicture drawn;
  CellSelection none;
  BlinkPhase shown{true, true};
  EXPECT_EQ(CheckedUpdate(drawn, s.Get(), font, shown, none), 80 * 25);
  EXPECT_TRUE(drawn.Whole());

  struct Step {
    const char* what;
    void (*change)(Screen&);
    BlinkPhase phase;
    int cells;  // the cells sent
  };
  // Each step starts from the screen and blink phase the last one left. The text stays in its
  // hidden phase after its blink step, so the two steps that follow change the cursor's cell
  // alone.
  const Step steps[] = {
      {"nothing", [](Screen&) {}, {true, true}, 0},
      {"a typed character",
       [](Screen& t) {
         // Two cells are sent: 10,5 gets a new character and loses the cursor, and 11,5 gains it.
         t.Put(10, 5, '7', 0x70);
         t.frame.cursorColumn = 11;
       },
       {true, true},
       2},
      {"a highlight moved down a pull-down",
       [](Screen& t) {
         // Characters are written back unchanged and only attributes differ, 20 cells in each of
         // two rows, so 40 are sent.
         for (int c = 30; c < 50; ++c) {
           t.Put(c, 6, t.cells[2 * (6 * 80 + c)], 0x70);
           t.Put(c, 7, t.cells[2 * (7 * 80 + c)], 0x1F);
         }
       },
       {true, true},
       40},
      {"the cursor's blink", [](Screen&) {}, {true, false}, 1},
      {"the cursor back", [](Screen&) {}, {true, true}, 1},
      {"the text's blink", [](Screen&) {}, {false, true}, 2},
      {"the cursor made a block", [](Screen& t) { t.frame.cursorStart = 0; }, {false, true}, 1},
      {"the cursor hidden", [](Screen& t) { t.frame.cursorVisible = false; }, {false, true}, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(s);
    EXPECT_EQ(CheckedUpdate(drawn, s.Get(), font, step.phase, none), step.cells);
    EXPECT_FALSE(drawn.Whole());
  }

  CellSelection word;
  // Both ends belong to the selection, so columns 3 to 7 are 5 cells. Dropping it must send the
  // same 5 again to restore their colours.
  word.Start({3, 2}, SelectionShape::Runs);
  word.Extend({7, 2});
  EXPECT_EQ(CheckedUpdate(drawn, s.Get(), font, {false, true}, word), 5);
  EXPECT_EQ(CheckedUpdate(drawn, s.Get(), font, {false, true}, none), 5);

  s.frame.mode = 7;
  CheckedUpdate(drawn, s.Get(), font, {true, true}, none);
  EXPECT_TRUE(drawn.Whole());
  // Nothing on the screen differs from the last update, so only this call can make the next one
  // whole.
  drawn.Invalidate();
  CheckedUpdate(drawn, s.Get(), font, {true, true}, none);
  EXPECT_TRUE(drawn.Whole());
}

TEST(DrawnPicture, AnyRunOfChangesKeepsThePictureDrawnWhole) {
  Font font = NumberedFont();
  Screen s;
  DrawnPicture drawn;
  std::mt19937 random(26122026);
  CellSelection selection;
  for (int step = 0; step < 300; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    int edits = static_cast<int>(random() % 6);
    for (int i = 0; i < edits; ++i) {
      // The casts keep the low byte, so all characters and attributes can come up, blinking ones
      // included.
      s.Put(static_cast<int>(random() % 80), static_cast<int>(random() % 25),
            static_cast<uint8_t>(random()), static_cast<uint8_t>(random()));
    }
    if (random() % 4 == 0) {
      s.frame.cursorColumn = static_cast<int>(random() % 80);
      s.frame.cursorRow = static_cast<int>(random() % 25);
    }
    if (random() % 8 == 0) s.frame.cursorVisible = !s.frame.cursorVisible;
    // A selection mostly outlives the step that made it, so edits and blinks also fall on inverted
    // cells.
    if (random() % 5 == 0) {
      selection.Start({static_cast<int>(random() % 80), static_cast<int>(random() % 25)},
                      random() % 2 ? SelectionShape::Runs : SelectionShape::Rectangle);
      selection.Extend({static_cast<int>(random() % 80), static_cast<int>(random() % 25)});
    } else if (random() % 7 == 0) {
      selection.Clear();
    }
    BlinkPhase phase{random() % 2 == 0, random() % 2 == 0};
    CheckedUpdate(drawn, s.Get(), font, phase, selection);
    // The kept picture carries over, so after one mismatch the later steps would only repeat it.
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace daltrove
