// The BIOS video and keyboard services and DOS's Ctrl-Break switch, acting on the
// emulated machine's BIOS data area and video memory as the real ones do.

#include "platform/Bios.h"

#include <cstring>

#include "platform/Display.h"
#include "platform/Machine.h"

namespace daltrove {

namespace {

bool dosBreakCheck = true;

uint8_t* Cell(uint16_t column, uint16_t row) {
  return MemoryAt(VideoSegmentOfMode(), static_cast<uint16_t>((row * VideoColumns() + column) * 2));
}

}  // namespace

uint16_t VideoColumns() {
  return PeekWord(BiosDataSeg, ColumnsWord);
}

uint16_t VideoRows() {
  uint8_t rowsLessOne = PeekByte(BiosDataSeg, RowsLessOne);
  return rowsLessOne == 0 ? 25 : rowsLessOne + 1;
}

uint16_t VideoSegmentOfMode() {
  return IsMonochromeMode(PeekByte(BiosDataSeg, VideoModeByte)) ? MonoVideoSeg : ColourVideoSeg;
}

void BiosSetVideoMode(uint8_t mode, bool tall) {
  Adapter adapter = MachineAdapter();
  uint8_t rows = 25;
  if (tall && !IsMonochromeMode(mode) && (adapter == Adapter::Ega || adapter == Adapter::Vga)) {
    rows = adapter == Adapter::Ega ? 43 : 50;  // the 8x8 font
  }
  PokeByte(BiosDataSeg, VideoModeByte, mode);
  PokeWord(BiosDataSeg, ColumnsWord, mode <= 1 ? 40 : 80);
  PokeByte(BiosDataSeg, RowsLessOne, rows - 1);
  BlankCells(MemoryAt(VideoSegmentOfMode(), 0), uint32_t{VideoColumns()} * rows);
  if (IsMonochromeMode(mode)) {
    BiosSetCursorShape(11, 12);
  } else {
    BiosSetCursorShape(6, 7);
  }
  BiosSetCursorPos(0, 0, 0);
}

void BiosSetCursorShape(uint8_t start, uint8_t end) {
  PokeByte(BiosDataSeg, CursorShapeWord, end);
  PokeByte(BiosDataSeg, CursorShapeWord + 1, start);
}

void BiosSetCursorPos(uint8_t page, uint8_t row, uint8_t column) {
  if (page != 0) return;
  PokeByte(BiosDataSeg, CursorPosWord, column);
  PokeByte(BiosDataSeg, CursorPosWord + 1, row);
}

void BiosGetCursor(uint8_t page, uint8_t& start, uint8_t& end, uint8_t& row, uint8_t& column) {
  start = PeekByte(BiosDataSeg, CursorShapeWord + 1);
  end = PeekByte(BiosDataSeg, CursorShapeWord);
  if (page != 0) {
    row = column = 0;
    return;
  }
  column = PeekByte(BiosDataSeg, CursorPosWord);
  row = PeekByte(BiosDataSeg, CursorPosWord + 1);
}

void BiosScrollUp(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                  uint8_t right) {
  uint16_t columns = VideoColumns();
  uint16_t rows = VideoRows();
  if (right >= columns) right = static_cast<uint8_t>(columns - 1);
  if (bottom >= rows) bottom = static_cast<uint8_t>(rows - 1);
  if (top > bottom || left > right) return;
  uint16_t height = bottom - top + 1;
  if (lines == 0 || lines > height) lines = static_cast<uint8_t>(height);
  uint16_t width = right - left + 1;
  for (uint16_t row = top; row <= bottom; ++row) {
    if (row + lines <= bottom) {
      std::memcpy(Cell(left, row), Cell(left, row + lines), 2u * width);
    } else {
      BlankCells(Cell(left, row), width, attr);
    }
  }
}

void BiosWriteTeletype(uint8_t ch) {
  uint8_t column = PeekByte(BiosDataSeg, CursorPosWord);
  uint8_t row = PeekByte(BiosDataSeg, CursorPosWord + 1);
  uint16_t columns = VideoColumns();
  uint16_t rows = VideoRows();
  if (column >= columns || row >= rows) column = row = 0;
  if (ch == '\r') {
    column = 0;
  } else if (ch == '\n') {
    ++row;
  } else {
    Cell(column, row)[0] = ch;
    if (++column == columns) {
      column = 0;
      ++row;
    }
  }
  if (row == rows) {
    BiosScrollUp(1, 0x07, 0, 0, static_cast<uint8_t>(rows - 1), static_cast<uint8_t>(columns - 1));
    row = static_cast<uint8_t>(rows - 1);
  }
  BiosSetCursorPos(0, row, column);
}

uint8_t BiosVideoMode() {
  return PeekByte(BiosDataSeg, VideoModeByte);
}

namespace {

// Functions 00h and 01h read the keyboard as the 84-key keyboard's BIOS gave it: the
// keystrokes only the enhanced keyboard has (F11 and F12, Ctrl and Alt with the grey keys
// and with Tab: an extended key whose scan code is above the 84-key keyboard's last, 84h,
// Ctrl+PgUp) are taken out of the buffer unread.
constexpr uint8_t LastScanOf84Keys = 0x84;

bool EnhancedOnly(KeyPair key) {
  return key.ch == 0 && key.scan > LastScanOf84Keys;
}

KeyPair AtHead() {
  uint16_t head = PeekWord(BiosDataSeg, KbHead);
  return {PeekByte(BiosDataSeg, head), PeekByte(BiosDataSeg, head + 1)};
}

void DropHead() {
  uint16_t head = PeekWord(BiosDataSeg, KbHead);
  PokeWord(BiosDataSeg, KbHead, head + 2 == KbBufferEnd ? KbBufferStart : head + 2);
}

}  // namespace

bool BiosKeyWaiting() {
  MachineHost().Poll();
  while (PeekWord(BiosDataSeg, KbHead) != PeekWord(BiosDataSeg, KbTail)) {
    if (!EnhancedOnly(AtHead())) return true;
    DropHead();
  }
  return false;
}

KeyPair BiosReadKey() {
  while (!BiosKeyWaiting()) Sleep(UINT64_MAX, true);
  KeyPair key = AtHead();
  DropHead();
  return key;
}

void DosSetBreakCheck(bool on) {
  dosBreakCheck = on;
}
bool DosBreakCheck() {
  return dosBreakCheck;
}

}  // namespace daltrove
