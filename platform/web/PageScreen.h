// What the page shows: the frame presented last, kept until the next one, whether anything
// on it blinks and when its picture changes next, and the picture itself, kept by the
// shared DrawnPicture (only the cells that changed drawn again, the selection inverted over
// it), in R, G, B, A bytes for the canvas. Nothing is drawn before the program's first
// Present.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/CellSelection.h"
#include "platform/DrawnPicture.h"
#include "platform/Host.h"
#include "platform/Rasteriser.h"
#include "platform/ShownFrame.h"

namespace daltrove {

class PageScreen {
 public:
  // Keeps a copy of frame; true when it differs from the one kept, so a picture is due.
  bool Present(const Frame& frame) { return shown_.Take(frame); }
  bool HasFrame() const { return shown_.Has(); }
  const Frame& Kept() const { return shown_.Kept(); }

  // The blink phase at nowUs as far as it shows: what does not blink counts as shown.
  BlinkPhase PhaseAt(uint64_t nowUs) const { return shown_.PhaseAt(nowUs); }
  // The picture drawn last no longer matches the phase at nowUs.
  bool PhaseChanged(uint64_t nowUs) const { return !(PhaseAt(nowUs) == drawn_); }
  // When the picture next changes by blinking alone; UINT64_MAX when nothing blinks.
  uint64_t NextChangeUs(uint64_t nowUs) const { return shown_.NextChangeUs(nowUs); }

  // Keeps the selection to draw; true when it differs from the one kept.
  bool Select(const CellSelection& selection);

  // Brings the picture to the kept frame in phase; the rectangles of it that changed (the
  // whole picture after a change of size or mode), none when nothing did.
  const std::vector<PixelRect>& Draw(BlinkPhase phase);
  // The picture in R, G, B, A bytes (4 x Width() x Height()), and the phase it was drawn
  // in.
  const uint8_t* Rgba() const { return reinterpret_cast<const uint8_t*>(rgba_.get()); }
  BlinkPhase Drawn() const { return drawn_; }
  int Width() const { return picture_.Get().width; }
  int Height() const { return picture_.Get().height; }
  uint32_t Draws() const { return draws_; }  // pictures drawn so far

 private:
  ShownFrame shown_{VgaTextFrames, true};  // the VGA's text mode, its cursor drawn here
  BlinkPhase drawn_{true, true};           // the phase of the picture drawn last
  CellSelection selection_;                // drawn inverted over the picture
  DrawnPicture picture_;                   // that picture, in palette indices
  std::unique_ptr<uint32_t[]> rgba_;       // and in R, G, B, A bytes for the canvas
  size_t rgbaPixels_ = 0;                  // the pixels rgba_ holds
  uint32_t draws_ = 0;                     // pictures drawn so far
};

}  // namespace daltrove
