// Screen output, saved screen areas and the cursor, written straight into video memory.

#include "ui/Screen.h"

#include <cstring>

#include "platform/Bios.h"
#include "platform/Console.h"
#include "platform/Display.h"
#include "platform/Heap.h"
#include "platform/Machine.h"
#include "ui/Faults.h"

namespace daltrove {

// Turns columns and rows into addresses in text-mode video memory and writes, paints or copies
// pairs of character and attribute there, each cell between BeginAccess and EndAccess when
// SnowCheck is set. Saved areas sit on two separate stacks, runs and blocks, each given back
// newest first at a position the caller names. ScreenBegin puts the user's screen on the run stack
// and its cursor and mode in UserScreen; ScreenEnd pops that run again, so runs saved in between
// must be restored before it.
SavedRun* RunStack = nullptr;
SavedBlock* BlockStack = nullptr;
ScreenState UserScreen{};

namespace {

// The cell of (column, row), both from 1, in the current mode's video memory; a run that
// passes the end of a row goes on at the start of the next.
uint8_t* CellAt(uint16_t column, uint16_t row) {
  uint16_t columns = PeekWord(BiosDataSeg, ColumnsWord);
  // A cell takes two bytes, character then attribute: column 5 of row 2 on an 80-column screen
  // lies at (1 * 80 + 4) * 2 = 168.
  uint16_t offset = static_cast<uint16_t>(((row - 1) * columns + (column - 1)) * 2);
  return MemoryAt(VideoSegment(), offset);
}

// With SnowCheck, one video access may only happen in a retrace: wait for one with
// interrupts off. The caller makes the access, then calls EndAccess.
void BeginAccess() {
  DisableInterrupts();
  for (;;) {
    uint8_t status = PortIn(CgaStatusPort);
    // Bit 3 set means a vertical retrace is running, so the access can go ahead at once.
    if (status & 0x08) return;
    // A horizontal retrace already under way may be nearly over, so this loop ends only once the
    // display is active again; the next one then catches the following retrace from its start.
    if ((status & 0x01) == 0) break;
  }
  while ((PortIn(CgaStatusPort) & 0x01) == 0) {
  }
}

void EndAccess() {
  EnableInterrupts();
}

// Copies count cells between video memory and a buffer, cell by cell under SnowCheck.
void CopyCells(uint8_t* to, const uint8_t* from, uint16_t count) {
  if (count == 0) return;  // a run of no cells has no storage to copy from or to
  if (!SnowCheck) {
    std::memmove(to, from, size_t{count} * 2);
    return;
  }
  for (uint16_t i = 0; i < count; ++i) {
    BeginAccess();
    to[2 * i] = from[2 * i];
    to[2 * i + 1] = from[2 * i + 1];
    EndAccess();
  }
}

}  // namespace

void WriteAt(std::string_view text, uint16_t column, uint16_t row, uint8_t attr) {
  if (text.empty()) return;
  uint8_t* cell = CellAt(column, row);
  for (char ch : text) {
    if (SnowCheck) BeginAccess();
    cell[0] = static_cast<uint8_t>(ch);
    cell[1] = attr;
    if (SnowCheck) EndAccess();
    cell += 2;
  }
}

void WriteHighlighted(std::string_view text, uint16_t column, uint16_t row, uint8_t attr,
                      char marker, uint8_t highlightAttr) {
  uint8_t current = attr;
  uint8_t* cell = CellAt(column, row);
  for (char ch : text) {
    if (ch == marker) {
      // The marker switches the attribute and takes no cell: with '~' as marker, "~F~ile" fills
      // four cells, F in highlightAttr and "ile" in attr.
      current = current == attr ? highlightAttr : attr;
      continue;
    }
    if (SnowCheck) BeginAccess();
    cell[0] = static_cast<uint8_t>(ch);
    cell[1] = current;
    if (SnowCheck) EndAccess();
    cell += 2;
  }
}

void PaintAttr(uint16_t column, uint16_t row, uint16_t count, uint8_t attr) {
  if (count == 0) return;
  uint8_t* cell = CellAt(column, row);
  for (uint16_t i = 0; i < count; ++i) {
    if (SnowCheck) BeginAccess();
    // The character byte is left alone, so text under the painted cells stays readable; the shadow
    // in DrawFrame relies on this.
    cell[2 * i + 1] = attr;
    if (SnowCheck) EndAccess();
  }
}

void FillScreen(uint8_t ch, uint8_t attr) {
  uint8_t* cell = MemoryAt(VideoSegment(), 0);
  for (int i = 0; i < 2000; ++i) {
    if (SnowCheck) BeginAccess();
    cell[2 * i] = ch;
    cell[2 * i + 1] = attr;
    if (SnowCheck) EndAccess();
  }
}

void SaveRun(uint16_t column, uint16_t row, uint16_t count) {
  uint8_t* cells = nullptr;
  if (count > 0)
    cells = static_cast<uint8_t*>(AllocateOrFault(static_cast<uint16_t>(count * 2), fault::Window));
  auto* run = static_cast<SavedRun*>(AllocateOrFault(sizeof(SavedRun), fault::Window));
  CopyCells(cells, CellAt(column, row), count);
  *run = SavedRun{count, cells, RunStack};
  RunStack = run;
}

void RestoreRun(uint16_t column, uint16_t row) {
  // The record holds no position, so the newest run goes wherever the caller says; with an empty
  // stack nothing happens.
  SavedRun* run = RunStack;
  if (run == nullptr) return;
  CopyCells(CellAt(column, row), run->cells, run->count);
  RunStack = run->next;
  Release(run->cells, static_cast<uint16_t>(run->count * 2));
  Release(run, sizeof(SavedRun));
}

void SaveBlock(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom) {
  // An inverted area pushes nothing, so no RestoreBlock may be paired with it: that would pop an
  // older block.
  if (right < left || bottom < top) return;
  uint16_t width = right - left + 1;
  uint16_t height = bottom - top + 1;
  auto* block = static_cast<SavedBlock*>(AllocateOrFault(sizeof(SavedBlock), fault::Window));
  auto* cells = static_cast<uint8_t*>(
      AllocateOrFault(static_cast<uint16_t>(2 * width * height), fault::Window));
  for (uint16_t i = 0; i < height; ++i) {
    // Rows lie a full screen width apart in video memory but close together in the buffer: in a
    // block 5 columns wide, row i starts at byte 10 * i.
    CopyCells(cells + 2 * width * i, CellAt(left, top + i), width);
  }
  *block = SavedBlock{width, height, cells, BlockStack};
  BlockStack = block;
}

void RestoreBlock(uint16_t left, uint16_t top) {
  SavedBlock* block = BlockStack;
  if (block == nullptr) return;
  for (uint16_t i = 0; i < block->height; ++i) {
    CopyCells(CellAt(left, top + i), block->cells + 2 * block->width * i, block->width);
  }
  BlockStack = block->next;
  Release(block->cells, static_cast<uint16_t>(2 * block->width * block->height));
  Release(block, sizeof(SavedBlock));
}

uint16_t VideoSegment() {
  return IsMonochromeMode(BiosVideoMode()) ? MonoVideoSeg : ColourVideoSeg;
}

void CursorOn() {
  if (IsMonochromeMode(BiosVideoMode())) {
    BiosSetCursorShape(1, 12);
  } else {
    BiosSetCursorShape(0, 7);
  }
}

void CursorOff() {
  // The cursor is hidden by moving it to row and column 255, off the screen, with its shape
  // unchanged. CursorOn sets only the shape, so SetCursorPos has to bring it back into view.
  BiosSetCursorPos(0, 0xFF, 0xFF);
}

void SetCursorShape(uint8_t start, uint8_t end) {
  BiosSetCursorShape(start, end);
}

void SetCursorPos(uint8_t page, uint8_t column, uint8_t row) {
  // Column and row count from 0 here, not from 1 as in the drawing calls, and the BIOS call takes
  // the row first.
  BiosSetCursorPos(page, row, column);
}

void GetCursor(uint8_t page, uint8_t& start, uint8_t& end, uint8_t& column, uint8_t& row) {
  BiosGetCursor(page, start, end, row, column);
}

void ScreenBegin() {
  // 2000 cells are 80 columns by 25 rows. They are copied before SelectTextMode below, as setting
  // a mode normally clears the screen.
  SaveRun(1, 1, 2000);
  GetCursor(0, UserScreen.cursorStart, UserScreen.cursorEnd, UserScreen.cursorColumn,
            UserScreen.cursorRow);
  UserScreen.mode = LastTextMode;
  UserScreen.saved = true;
  uint8_t mode = static_cast<uint8_t>(LastTextMode);
  // Modes 0 and 1 are the 40-column text modes, 2 and 3 their 80-column counterparts; other modes
  // are kept.
  if (mode == 0) SelectTextMode(2);
  if (mode == 1) SelectTextMode(3);
  CursorOff();
}

void ScreenEnd() {
  // Without this check a second call would pop a run that is not the user's screen.
  if (!UserScreen.saved) return;
  // The mode goes back first, because RestoreRun finds video memory through the mode in force and
  // a later mode change could wipe the restored cells.
  SelectTextMode(UserScreen.mode);
  SetCursorShape(UserScreen.cursorStart, UserScreen.cursorEnd);
  SetCursorPos(0, UserScreen.cursorColumn, UserScreen.cursorRow);
  RestoreRun(1, 1);
  UserScreen.saved = false;
}

void ResetScreenState() {
  RunStack = nullptr;
  BlockStack = nullptr;
  UserScreen = ScreenState{};
}

}  // namespace daltrove
