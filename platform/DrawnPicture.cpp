// Damage by cells: which cells look different, the few rectangles that hold them, and only
// those cells drawn again.

#include "platform/DrawnPicture.h"

#include <algorithm>
#include <climits>

#include "platform/SameBytes.h"

namespace daltrove {

namespace {

constexpr int RunGap = 2;         // unchanged cells between two runs of a row that join them
constexpr size_t ManyRects = 32;  // beyond this many, each row's runs become one span first

int Area(const CellRect& r) {
  return r.columns * r.rows;
}

CellRect Union(const CellRect& a, const CellRect& b) {
  int left = std::min(a.column, b.column);
  int top = std::min(a.row, b.row);
  int right = std::max(a.column + a.columns, b.column + b.columns);
  int bottom = std::max(a.row + a.rows, b.row + b.rows);
  return {left, top, right - left, bottom - top};
}

// The runs of marked cells along one row, gaps of RunGap cells or less closed.
void RowRuns(const uint8_t* marks, int columns, int row, std::vector<CellRect>& runs) {
  int column = 0;
  while (column < columns) {
    while (column < columns && marks[column] == 0) ++column;
    if (column == columns) return;
    int start = column;
    int end = column;  // one past the run's last marked cell
    while (column < columns) {
      if (marks[column] != 0) {
        end = ++column;
      } else if (column - end < RunGap) {
        ++column;
      } else {
        break;
      }
    }
    runs.push_back({start, row, end - start, 1});
  }
}

// Rectangles from the rows' runs: a run directly under one of the same columns extends it.
std::vector<CellRect> Stack(const std::vector<CellRect>& runs) {
  std::vector<CellRect> rects;
  for (const CellRect& run : runs) {
    auto above = std::find_if(rects.begin(), rects.end(), [&](const CellRect& r) {
      return r.row + r.rows == run.row && r.column == run.column && r.columns == run.columns;
    });
    if (above != rects.end()) {
      ++above->rows;
    } else {
      rects.push_back(run);
    }
  }
  return rects;
}

// The cell the cursor is drawn in, or -1 when none shows.
int CursorCell(const Frame& frame, BlinkPhase phase) {
  if (!frame.cursorVisible || !phase.cursor || frame.cursorStart > frame.cursorEnd) return -1;
  if (frame.cursorColumn < 0 || frame.cursorRow < 0 || frame.cursorColumn >= frame.columns ||
      frame.cursorRow >= frame.rows)
    return -1;
  return frame.cursorRow * frame.columns + frame.cursorColumn;
}

bool SameCursor(const Frame& a, const Frame& b) {
  return a.cursorVisible == b.cursorVisible && a.cursorColumn == b.cursorColumn &&
         a.cursorRow == b.cursorRow && a.cursorStart == b.cursorStart && a.cursorEnd == b.cursorEnd;
}

}  // namespace

std::vector<CellRect> GroupCells(const std::vector<uint8_t>& marked, int columns, int rows) {
  std::vector<CellRect> runs;
  for (int row = 0; row < rows; ++row)
    RowRuns(&marked[static_cast<size_t>(row) * columns], columns, row, runs);
  if (runs.size() > ManyRects) {
    // Each row's runs as one span, so that the merging below stays cheap.
    std::vector<CellRect> spans;
    for (const CellRect& run : runs) {
      if (!spans.empty() && spans.back().row == run.row) {
        spans.back() = Union(spans.back(), run);
      } else {
        spans.push_back(run);
      }
    }
    runs = spans;
  }
  std::vector<CellRect> rects = Stack(runs);
  while (rects.size() > MaxDamageRects) {
    size_t first = 0;
    size_t second = 1;
    int fewest = INT_MAX;  // the cells the best union adds
    for (size_t i = 0; i < rects.size(); ++i) {
      for (size_t j = i + 1; j < rects.size(); ++j) {
        int added = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
        if (added < fewest) {
          first = i;
          second = j;
          fewest = added;
        }
      }
    }
    rects[first] = Union(rects[first], rects[second]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(second));
  }
  return rects;
}

void DrawnPicture::Mark(const Frame& frame, BlinkPhase phase, const CellSelection& selection) {
  size_t count = static_cast<size_t>(frame.columns) * frame.rows;
  marked_.assign(count, 0);
  bool blinkTurned = phase.text != phase_.text;
  size_t rowBytes = 2 * static_cast<size_t>(frame.columns);
  for (size_t start = 0; start < 2 * count; start += rowBytes) {
    // A row whose bytes are those drawn needs a look only when its blinking cells turned.
    if (!blinkTurned && SameBytes(frame.cells + start, &cells_[start], rowBytes)) continue;
    for (size_t i = start / 2; i < (start + rowBytes) / 2; ++i) {
      uint8_t attr = frame.cells[2 * i + 1];
      marked_[i] = frame.cells[2 * i] != cells_[2 * i] || attr != cells_[2 * i + 1] ||
                   (blinkTurned && (attr & BlinkAttr) != 0);
    }
  }
  if (!SameCursor(frame, frame_) || phase.cursor != phase_.cursor) {
    int before = CursorCell(frame_, phase_);
    int after = CursorCell(frame, phase);
    if (before >= 0) marked_[static_cast<size_t>(before)] = 1;
    if (after >= 0) marked_[static_cast<size_t>(after)] = 1;
  }
  if (!(selection == selection_)) {
    for (int row = 0; row < frame.rows; ++row) {
      for (int column = 0; column < frame.columns; ++column) {
        if (selection.Contains({column, row}) != selection_.Contains({column, row}))
          marked_[static_cast<size_t>(row) * frame.columns + column] = 1;
      }
    }
  }
}

const std::vector<PixelRect>& DrawnPicture::Update(const Frame& frame, const Font& font,
                                                   BlinkPhase phase,
                                                   const CellSelection& selection) {
  damage_.clear();
  size_t bytes = 2 * static_cast<size_t>(frame.columns) * frame.rows;
  whole_ = !has_ || frame.columns != frame_.columns || frame.rows != frame_.rows ||
           frame.mode != frame_.mode || font.height != fontHeight_;
  if (whole_) {
    Rasterise(frame, font, phase, picture_);
    InvertSelection(picture_, frame, selection);
    damage_.push_back({0, 0, picture_.width, picture_.height});
  } else {
    Mark(frame, phase, selection);
    for (const CellRect& cells : GroupCells(marked_, frame.columns, frame.rows)) {
      RasteriseCells(frame, font, phase, cells, picture_);
      for (int row = cells.row; row < cells.row + cells.rows; ++row) {
        for (int column = cells.column; column < cells.column + cells.columns; ++column) {
          if (selection.Contains({column, row})) InvertCell(picture_, frame, {column, row});
        }
      }
      damage_.push_back(PixelsOfCells(cells, frame, font));
    }
  }
  cells_.assign(frame.cells, frame.cells + bytes);
  frame_ = frame;
  frame_.cells = nullptr;
  fontHeight_ = font.height;
  phase_ = phase;
  selection_ = selection;
  has_ = true;
  return damage_;
}

}  // namespace daltrove
