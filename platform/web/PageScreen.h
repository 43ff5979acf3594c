// What the page shows: the frame presented last, kept until the next one, whether anything
// on it blinks and when its picture changes next, and the picture itself, drawn by the
// shared rasteriser. Nothing is drawn before the program's first Present.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Host.h"
#include "platform/Rasteriser.h"

namespace daltrove {

class PageScreen {
 public:
  // Keeps a copy of frame; true when it differs from the one kept, so a picture is due.
  bool Present(const Frame& frame);
  bool HasFrame() const { return haveFrame_; }
  const Frame& Kept() const { return frame_; }

  // The blink phase at nowUs as far as it shows: what does not blink counts as shown.
  BlinkPhase PhaseAt(uint64_t nowUs) const;
  // The picture drawn last no longer matches the phase at nowUs.
  bool PhaseChanged(uint64_t nowUs) const;
  // When the picture next changes by blinking alone; UINT64_MAX when nothing blinks.
  uint64_t NextChangeUs(uint64_t nowUs) const;

  // The kept frame's picture in phase, in R, G, B, A bytes, and the phase it was drawn in.
  const std::vector<uint8_t>& Draw(BlinkPhase phase);
  BlinkPhase Drawn() const { return drawn_; }
  int Width() const { return picture_.width; }
  int Height() const { return picture_.height; }
  uint32_t Draws() const { return draws_; }  // pictures drawn so far

 private:
  std::vector<uint8_t> cells_;  // the kept frame's cells; frame_.cells points here
  Frame frame_{};
  bool haveFrame_ = false;
  bool textBlinks_ = false;    // a cell has the blink bit (attribute bit 7)
  bool cursorBlinks_ = false;  // the cursor shows, so it blinks
  BlinkPhase drawn_{true, true};
  Picture picture_;
  std::vector<uint8_t> rgba_;
  uint32_t draws_ = 0;
};

}  // namespace daltrove
