// The test hook's record, filled from the kept frame. The cells' address is the program's
// own in the page, where pointers are 32 bits.

#include "platform/web/ShownInfo.h"

namespace daltrove {

ShownInfo ShownInfoOf(const Frame& frame, BlinkPhase phase, uint32_t draws) {
  return {.cells = static_cast<int32_t>(reinterpret_cast<uintptr_t>(frame.cells)),
          .columns = frame.columns,
          .rows = frame.rows,
          .mode = frame.mode,
          .cursorVisible = frame.cursorVisible,
          .cursorColumn = frame.cursorColumn,
          .cursorRow = frame.cursorRow,
          .cursorStart = frame.cursorStart,
          .cursorEnd = frame.cursorEnd,
          .phaseText = phase.text,
          .phaseCursor = phase.cursor,
          .draws = static_cast<int32_t>(draws)};
}

}  // namespace daltrove
