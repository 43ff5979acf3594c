// The CP437 glyphs for a terminal that does not decode UTF-8: lines, corners, shades and
// blocks from the DEC special graphics set, every other code a fixed ASCII stand-in, so
// that a glyph is always one printable 7-bit byte and never a control code.
#pragma once

#include <cstdint>

namespace daltrove {

struct SevenBitGlyph {
  char ch;        // the byte sent, 20h-7Eh
  bool graphics;  // from the DEC special graphics set (ESC ( 0), else ASCII (ESC ( B)
};

// The glyph sent for each CP437 code.
extern const SevenBitGlyph Cp437SevenBit[256];

// The two sets show 20h-5Eh alike: those bytes need no switch of set.
constexpr bool SameInBothSets(char ch) {
  return ch >= 0x20 && ch <= 0x5E;
}

}  // namespace daltrove
