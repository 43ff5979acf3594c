// The BIOS and DOS services the program calls: video (INT 10h), keyboard (INT 16h) and
// DOS's Ctrl-Break switch (INT 21h 3301h), over the emulated machine's memory.
#pragma once

#include <cstdint>

#include "platform/PcKeyboard.h"

namespace daltrove {

void BiosSetVideoMode(uint8_t mode, bool tall);       // 00h; tall: 43/50 rows where possible
void BiosSetCursorShape(uint8_t start, uint8_t end);  // 01h
void BiosSetCursorPos(uint8_t page, uint8_t row, uint8_t column);  // 02h
void BiosGetCursor(uint8_t page, uint8_t& start, uint8_t& end, uint8_t& row,
                   uint8_t& column);  // 03h
void BiosScrollUp(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                  uint8_t right);    // 06h
void BiosWriteTeletype(uint8_t ch);  // 0Eh
uint8_t BiosVideoMode();             // 0Fh

// The keyboard as functions 00h and 01h read it: keys only the enhanced keyboard has
// (F11, F12 and others with scan codes above 84h) are passed over.
KeyPair BiosReadKey();  // 16h 00h: waits for a key and removes it from the buffer
bool BiosKeyWaiting();  // 16h 01h

void DosSetBreakCheck(bool on);  // 21h 3301h
bool DosBreakCheck();

// Video geometry as the BIOS data area holds it.
uint16_t VideoColumns();
uint16_t VideoRows();
uint16_t VideoSegmentOfMode();

}  // namespace daltrove
