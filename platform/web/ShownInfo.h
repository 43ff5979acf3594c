// What the page shows, for its test hook: the kept frame and the phase and count of the
// pictures drawn, as a record of 32-bit fields in the program's memory. The page's script
// finds each field by its name in ShownInfoFields, never by its place, so that a field
// renamed or moved cannot be read as another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "platform/Display.h"
#include "platform/Host.h"

namespace daltrove {

struct ShownInfo {
  int32_t cells;          // the kept frame's cells in the program's memory; 0: none drawn yet
  int32_t columns;        // cells per row
  int32_t rows;           // rows shown
  int32_t mode;           // BIOS video mode
  int32_t cursorVisible;  // 1: the cursor is on the screen
  int32_t cursorColumn;   // 0-based
  int32_t cursorRow;      // 0-based
  int32_t cursorStart;    // first scan line of the cursor shape
  int32_t cursorEnd;      // last scan line of the cursor shape
  int32_t phaseText;      // the phase of the picture drawn last: 1, blinking text shows
  int32_t phaseCursor;    // 1, the cursor shows
  int32_t draws;          // pictures drawn so far
};

struct ShownInfoField {
  const char* name;  // as the page's script asks for it
  size_t offset;     // bytes from the start of ShownInfo
};

// clang-format off
constexpr ShownInfoField ShownInfoFields[] = {
    {"cells",         offsetof(ShownInfo, cells)},
    {"columns",       offsetof(ShownInfo, columns)},
    {"rows",          offsetof(ShownInfo, rows)},
    {"mode",          offsetof(ShownInfo, mode)},
    {"cursorVisible", offsetof(ShownInfo, cursorVisible)},
    {"cursorColumn",  offsetof(ShownInfo, cursorColumn)},
    {"cursorRow",     offsetof(ShownInfo, cursorRow)},
    {"cursorStart",   offsetof(ShownInfo, cursorStart)},
    {"cursorEnd",     offsetof(ShownInfo, cursorEnd)},
    {"phaseText",     offsetof(ShownInfo, phaseText)},
    {"phaseCursor",   offsetof(ShownInfo, phaseCursor)},
    {"draws",         offsetof(ShownInfo, draws)},
};
// clang-format on
static_assert(std::size(ShownInfoFields) * sizeof(int32_t) == sizeof(ShownInfo),
              "every field of ShownInfo is named in ShownInfoFields");

// The record of frame, drawn in phase as picture number draws.
ShownInfo ShownInfoOf(const Frame& frame, BlinkPhase phase, uint32_t draws);

}  // namespace daltrove
