// The console run time over the emulated BIOS: mode selection, key reads, delays, the
// speaker and the cursor, and the waits that sleep in the host instead of polling.

#include "platform/Console.h"

#include "platform/Bios.h"
#include "platform/Display.h"
#include "platform/Exit.h"
#include "platform/Machine.h"
#include "platform/RunTime.h"

namespace daltrove {

uint16_t LastTextMode = 3;
bool BreakCheck = true;
bool SnowCheck = false;

namespace {

bool breakHit = false;  // Ctrl-Break was pressed while BreakCheck was on
int pendingScan = -1;   // the second half of an extended key, read at the next call

bool HasEgaOrVga() {
  Adapter adapter = MachineAdapter();
  return adapter == Adapter::Ega || adapter == Adapter::Vga;
}

void RecordMode() {
  uint8_t mode = BiosVideoMode();
  LastTextMode = static_cast<uint16_t>(mode | (VideoRows() > 25 ? Font8x8 : 0));
  SnowCheck = mode <= 3 && !HasEgaOrVga();
}

uint16_t ShiftFlags() {
  return PeekWord(BiosDataSeg, KbFlags1);
}

[[noreturn]] void BreakOut() {
  PokeWord(BiosDataSeg, KbHead, PeekWord(BiosDataSeg, KbTail));
  for (char ch : {'^', 'C', '\r', '\n'}) BiosWriteTeletype(static_cast<uint8_t>(ch));
  Halt(255);
}

}  // namespace

void ConsoleBegin() {
  BreakCheck = true;
  breakHit = false;
  pendingScan = -1;
  uint8_t mode = BiosVideoMode();
  if (mode > 3 && !IsMonochromeMode(mode)) {
    SelectTextMode(3);
  } else {
    RecordMode();
  }
}

void PressCtrlBreak() {
  PushKeystroke(0, 0);
  if (BreakCheck) breakHit = true;
}

void SelectTextMode(uint16_t mode) {
  uint8_t m = static_cast<uint8_t>(mode);
  if (m > 3 && !IsMonochromeMode(m)) m = 3;
  BiosSetVideoMode(m, (mode & Font8x8) != 0);
  RecordMode();
}

bool KeyAvailable() {
  PassUs(KeyTestCostUs);
  return pendingScan >= 0 || BiosKeyWaiting();
}

uint8_t ReadKeyChar() {
  if (pendingScan >= 0) {
    uint8_t scan = static_cast<uint8_t>(pendingScan);
    pendingScan = -1;
    return scan;
  }
  for (;;) {
    if (BreakCheck && breakHit) BreakOut();
    if (BiosKeyWaiting()) break;
    Sleep(UINT64_MAX, true);
  }
  KeyPair key = BiosReadKey();
  if (key.ch == 0) pendingScan = key.scan;
  return key.ch;
}

void DelayMs(uint16_t ms) {
  if (ms == 0) return;
  Sleep(NowUs() + uint64_t{ms} * 1000, false);
}

void ToneOn(uint16_t hz) {
  MachineHost().ToneOn(hz);
  PassUs(ToneOnCostUs);
}

void ToneOff() {
  MachineHost().ToneOff();
  PassUs(1);
}

void PlaceCursor(uint8_t column, uint8_t row) {
  if (column < 1 || row < 1 || column > VideoColumns() || row > VideoRows()) return;
  BiosSetCursorPos(0, static_cast<uint8_t>(row - 1), static_cast<uint8_t>(column - 1));
}

void WaitForInput() {
  uint16_t flags = ShiftFlags();
  while (!KeyAvailable() && ShiftFlags() == flags) Sleep(UINT64_MAX, true);
}

uint16_t DelayMsUntilInput(uint16_t maxMs) {
  if (maxMs == 0) return 0;
  uint64_t start = NowUs();
  uint64_t deadline = start + uint64_t{maxMs} * 1000;
  uint16_t flags = ShiftFlags();
  uint64_t readyUs = start;  // when the input came, before the cost of testing for it
  while (!KeyAvailable() && ShiftFlags() == flags && NowUs() < deadline) {
    Sleep(deadline, true);
    readyUs = NowUs();
  }
  uint64_t steps = (readyUs - start + 999) / 1000;
  if (steps < 1) steps = 1;
  if (steps > maxMs) steps = maxMs;
  uint64_t stepsEnd = start + steps * 1000;
  if (NowUs() < stepsEnd) Sleep(stepsEnd, false);
  return static_cast<uint16_t>(steps);
}

}  // namespace daltrove
