// What the terminal is asked at start-up about glyphs: whether it decodes UTF-8, and
// whether it repeats the glyph before REP (CSI n b), a non-ASCII one and an ASCII one
// apart, since many terminals repeat only ASCII or nothing whatever their terminfo entry
// says. Each is told by where the cursor stands after a few glyphs, read back with a
// cursor position report. It runs on the alternate screen, so the user's screen keeps
// every cell, and before the first frame, which draws over it.
#pragma once

#include <vector>

namespace daltrove {

// The probe: at the first cell each time, U+00E2 (narrow everywhere; its bytes C3h A2h
// are no C1 control where bytes are characters) alone, then again with REP 2, then an
// ASCII letter with REP 2, each followed by a request for the cursor position.
constexpr const char* GlyphProbe =
    "\x1b[?1049h"
    "\x1b[H\xc3\xa2\x1b[6n"
    "\x1b[H\xc3\xa2\x1b[2b\x1b[6n"
    "\x1b[Hx\x1b[2b\x1b[6n"
    "\x1b[?1049l";
constexpr int GlyphProbeReports = 3;

struct GlyphAnswers {
  bool utf8 = true;            // decodes UTF-8
  bool repeatsAscii = false;   // REP repeats an ASCII glyph
  bool repeatsOthers = false;  // REP repeats a glyph beyond ASCII too
};

// What the cursor columns of the reports that came, in order, say. No report means UTF-8,
// as nearly every terminal decodes it, and no REP: only a terminal that shows it repeats
// gets it.
GlyphAnswers ReadGlyphAnswers(const std::vector<int>& columns);

}  // namespace daltrove
