// The frame a host shows: a copy of the one presented last, kept until the next one that
// differs, whether anything on it blinks, its blink phase at a moment and when that next
// changes, on the display's frame clock. Every host keeps its frame here; each only turns
// it into bytes or pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Display.h"
#include "platform/Host.h"

namespace daltrove {

class ShownFrame {
 public:
  // drawsCursor: the host draws the cursor, so it blinks on the clock (the pixel hosts);
  // otherwise the cursor is the terminal's own and only text blinks here.
  ShownFrame(FrameClock clock, bool drawsCursor) : clock_(clock), drawsCursor_(drawsCursor) {}

  // Whether frame differs from the one kept, or none was.
  bool Differs(const Frame& frame) const;
  // Keeps a copy of frame; true when it differs from the one kept, or none was.
  bool Take(const Frame& frame);
  bool Has() const { return has_; }
  const Frame& Kept() const { return frame_; }

  // Something on the frame changes by blinking alone.
  bool Blinks() const { return has_ && (textBlinks_ || cursorBlinks_); }
  // The phase at us as far as it shows: what does not blink counts as shown.
  BlinkPhase PhaseAt(uint64_t us) const;
  // When the phase next changes; UINT64_MAX when nothing blinks.
  uint64_t NextChangeUs(uint64_t us) const;

 private:
  FrameClock clock_;
  bool drawsCursor_;
  std::vector<uint8_t> cells_;  // the kept frame's cells; frame_.cells points here
  Frame frame_{};
  bool has_ = false;
  bool textBlinks_ = false;    // a cell has the blink bit (attribute bit 7)
  bool cursorBlinks_ = false;  // the host draws the cursor and it shows
};

}  // namespace daltrove
