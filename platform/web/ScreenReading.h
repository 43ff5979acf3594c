// The screen for a screen reader: the rows as text, and what a change of the screen says
// aloud. The page keeps the text where assistive technology reads it and puts each
// announcement into a polite live region; what is said is decided here, from the cells:
//
// - the hint row (the last) when its text changed, which names the highlighted category
//   or pair;
// - else the text that changed elsewhere, each row's changed run of cells widened to the
//   text of its own colour between frame lines: the lines of a box that opened (the title,
//   help, About, F10's warning) or the dialog's result rows; the row of the cursor, where
//   the user types, is left out;
// - nothing for a change of colours or blinking alone; the backdrop's shade and the frame
//   lines are never read out.
//
// A burst of pictures (a box growing) is read once, when it stops: when the program waits
// for a key, or when no new picture has come for a while.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Host.h"

namespace daltrove {

// Each row's characters as UTF-8, code page 437 as Unicode, without trailing blanks.
std::vector<std::string> ScreenRows(const Frame& frame);

// What is said when the screen goes from before to after (before.cells null: a screen
// that showed nothing); empty for nothing.
std::string Announcement(const Frame& before, const Frame& after);

class Narrator {
 public:
  // A burst of pictures is over when none has come for this long.
  static constexpr uint64_t QuietUs = 300'000;

  // A frame whose text may differ went onto the screen at nowUs.
  void Presented(uint64_t nowUs);
  // When the screen is read out next, if the program goes on waiting; UINT64_MAX: nothing
  // is due.
  uint64_t DueUs() const;
  // When due at nowUs (or the program waits for a key): reads frame, the screen now,
  // against the one read out last; true and the announcement (maybe empty) and rows when
  // it did.
  bool Read(const Frame& frame, uint64_t nowUs, bool waitingForKey, std::string& announcement);
  // The rows as the screen was read out last.
  const std::vector<std::string>& Rows() const { return rows_; }

 private:
  std::vector<uint8_t> cells_;  // the frame read out last; frame_.cells points here
  Frame frame_{};               // cells null until the first
  std::vector<std::string> rows_;
  bool due_ = false;          // a picture came since
  uint64_t presentedUs_ = 0;  // when the last came
};

}  // namespace daltrove
