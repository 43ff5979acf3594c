// The console run time: text-mode selection with its record of the last mode and its
// snow flag, the key test and two-step key read, delays, the speaker and the cursor.
// Also the blocking waits with which the toolkit waits for input without spinning.
#pragma once

#include <cstdint>

namespace daltrove {

extern uint16_t LastTextMode;  // low byte the mode, high byte 1 when over 25 rows
extern bool BreakCheck;        // Ctrl-Break at a key read ends the program (code 255)
extern bool SnowCheck;         // wait for the CGA retrace before each video access

constexpr uint16_t Font8x8 = 0x100;  // high byte of a mode: 43 or 50 rows

void SelectTextMode(uint16_t mode);
bool KeyAvailable();
uint8_t ReadKeyChar();
void DelayMs(uint16_t ms);
void ToneOn(uint16_t hz);
void ToneOff();
void PlaceCursor(uint8_t column, uint8_t row);

// Blocks until a key waits or the modifier flags change.
void WaitForInput();
// Waits in steps of 1 ms, at most maxMs steps, and stops after the first step at whose
// end a key waits or the modifier flags differ from their value at the call. Gives the
// number of steps. It does what a loop of DelayMs(1) and two tests does, but sleeps.
uint16_t DelayMsUntilInput(uint16_t maxMs);

// Costs in emulated time of what takes time on a PC.
constexpr uint32_t ToneOnCostUs = 50;  // programming the timer and the speaker gate
constexpr uint32_t KeyTestCostUs = 2;  // one keyboard status call

}  // namespace daltrove
