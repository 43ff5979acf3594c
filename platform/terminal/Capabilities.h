// What the terminal can show, from the environment and its terminfo entry (read here from
// the compiled file, without a library): whether it can place the cursor, which a
// full-screen program cannot do without, the colour tier the renderer uses, and whether
// it erases in colour. Whether it repeats glyphs only the terminal itself can tell
// (GlyphProbe.h): many that take an entry with "rep" repeat only ASCII, or nothing.
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal/Renderer.h"

namespace daltrove {

struct TerminalTraits {
  std::string term;                      // TERM
  std::string colourTerm;                // COLORTERM
  bool noColour = false;                 // NO_COLOR is set and not empty
  bool terminfoFound = false;            // TERM has a terminfo entry here
  int terminfoColours = -1;              // the entry's "colors"; -1 when it has none
  bool terminfoCursorAddress = false;    // the entry has "cup", cursor addressing
  bool terminfoBackColourErase = false;  // "bce", erasing in the current background
  bool terminfoEraseChars = false;       // "ech", erasing characters
};

// TERM, COLORTERM and NO_COLOR from the environment, and the terminfo entry of TERM.
TerminalTraits ReadTerminalTraits();

ColourTier ChooseColourTier(const TerminalTraits& traits);

// Not for TERM=dumb nor for an entry without cursor addressing; a terminal without an
// entry here is taken to speak ANSI.
bool CanPlaceCursor(const TerminalTraits& traits);

// ECH and a clear in colour only where the entry has "bce" and "ech"; a terminal without
// an entry here does not get them. No REP: the start-up probe finds where it works.
Encodings ChooseEncodings(const TerminalTraits& traits);

// The "colors" number of a compiled terminfo entry; -1 when absent or not an entry.
int TerminfoColoursOf(std::string_view compiled);
// Whether a compiled terminfo entry has a capability, by its index among the booleans
// or the strings of the standard order; false when it is not an entry.
bool TerminfoHasBoolean(std::string_view compiled, int index);
bool TerminfoHasString(std::string_view compiled, int index);
constexpr int TerminfoBackColourErase = 28;  // "bce" among the booleans
constexpr int TerminfoCursorAddress = 10;    // "cup" among the strings
constexpr int TerminfoEraseChars = 37;       // "ech"

bool IsLinuxConsole(const std::string& term);

}  // namespace daltrove
