// The picture a pixel host shows, kept up to date by cells: each update draws again only
// the cells whose look changed since the last (their character or attribute, a blinking
// cell when the text's phase turns, the cursor's old and new cell, the cells the selection
// took or let go) and tells the host the few rectangles of pixels to send on. The whole
// picture is drawn only at the first frame, a change of the screen's size, mode or font,
// or when the host asks for it (its window lost its contents).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CellSelection.h"
#include "platform/Display.h"
#include "platform/Font.h"
#include "platform/Host.h"
#include "platform/Rasteriser.h"

namespace daltrove {

// The most rectangles one update sends.
constexpr size_t MaxDamageRects = 8;

// The marked cells of a columns x rows screen (one byte a cell, non-zero marked) grouped
// into at most MaxDamageRects rectangles that hold every marked cell: the runs of each row
// (gaps of two cells or less closed), a run under one of the same columns joined to it,
// then while there are too many, the two whose union adds the fewest cells merged.
std::vector<CellRect> GroupCells(const std::vector<uint8_t>& marked, int columns, int rows);

class DrawnPicture {
 public:
  // Brings the picture to frame in phase, with selection inverted over it. Returns the
  // rectangles of pixels that changed, none when nothing did; Whole() says whether the
  // whole picture was drawn instead.
  const std::vector<PixelRect>& Update(const Frame& frame, const Font& font, BlinkPhase phase,
                                       const CellSelection& selection);
  bool Whole() const { return whole_; }
  // The next update draws the whole picture.
  void Invalidate() { has_ = false; }

  const Picture& Get() const { return picture_; }

 private:
  void Mark(const Frame& frame, BlinkPhase phase, const CellSelection& selection);

  Picture picture_;               // the picture as drawn
  std::vector<uint8_t> cells_;    // the cells it shows
  Frame frame_{};                 // their frame (its cells pointer unused)
  int fontHeight_ = 0;            // the height of the glyphs drawn
  BlinkPhase phase_{true, true};  // the phase drawn
  CellSelection selection_;       // the selection drawn
  bool has_ = false;              // a picture was drawn and still stands
  bool whole_ = false;            // the last update drew the whole picture
  std::vector<uint8_t> marked_;   // per cell: its look changed at this update
  std::vector<PixelRect> damage_;
};

}  // namespace daltrove
