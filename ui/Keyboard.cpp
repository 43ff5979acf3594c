// Keyboard waits and sound effects. Without an idle procedure the waits sleep in the
// host until input or the next deadline, yet count their 1 ms steps as a polling loop
// would: the same keys are lost, the same key ends each wait.

#include "ui/Keyboard.h"

#include "platform/Bios.h"
#include "platform/Console.h"
#include "platform/Machine.h"

namespace daltrove {

bool SoundOn = false;

namespace {

// Empties the buffer and waits until no modifier key is held; no time is counted.
void Drain() {
  while (KeyAvailable() || ModifierDown()) {
    if (KeyAvailable()) {
      ReadKeyCode();
    } else {
      WaitForInput();
    }
  }
}

// The last key in the buffer, or 0; the others are lost.
KeyCode Collect() {
  KeyCode result = 0;
  while (KeyAvailable()) result = ReadKeyCode();
  return result;
}

bool InputWaiting() {
  return KeyAvailable() || ModifierDown();
}

// Every whole frequency from first to last, 1 Hz apart, then silence.
void Sweep(uint16_t first, uint16_t last, bool waitEachStep) {
  if (!SoundOn) return;
  int step = first <= last ? 1 : -1;
  for (int hz = first;; hz += step) {
    ToneOn(static_cast<uint16_t>(hz));
    if (waitEachStep) DelayMs(1);
    if (hz == last) break;
  }
  ToneOff();
}

}  // namespace

KeyCode ReadKeyCode() {
  KeyPair key = BiosReadKey();
  if (key.ch != 0) return key.ch;
  return static_cast<KeyCode>(key.scan | 0x80);
}

bool ModifierDown() {
  uint8_t flags1 = PeekByte(BiosDataSeg, KbFlags1);
  uint8_t flags2 = PeekByte(BiosDataSeg, KbFlags2);
  return ((flags1 & 0x0F) | (flags2 & 0x77)) != 0;
}

KeyCode WaitKey(IdleProc idle) {
  Drain();
  while (!InputWaiting()) {
    if (idle != nullptr) {
      idle();
    } else {
      WaitForInput();
    }
  }
  return Collect();
}

KeyCode PauseKey(uint16_t milliseconds, IdleProc idle) {
  Drain();
  while (milliseconds > 0 && !InputWaiting()) {
    if (idle != nullptr) {
      idle();
      DelayMs(1);
      --milliseconds;
    } else {
      milliseconds -= DelayMsUntilInput(milliseconds);
    }
  }
  return Collect();
}

KeyCode PauseKeyGuarded(uint16_t milliseconds, IdleProc idle) {
  uint16_t guarded = GuardedPartMs(milliseconds);
  uint16_t open = milliseconds - guarded;
  while (guarded > 0) {
    Drain();
    if (idle != nullptr) {
      idle();
      DelayMs(1);
      --guarded;
    } else {
      guarded -= DelayMsUntilInput(guarded);
    }
  }
  while (open > 0) {
    // A modifier still held from the guarded part ends the pause after one step; the
    // sleeping wait would only notice it change.
    if (idle != nullptr || ModifierDown()) {
      if (idle != nullptr) idle();
      DelayMs(1);
      --open;
    } else {
      open -= DelayMsUntilInput(open);
    }
    if (KeyAvailable() || ModifierDown()) break;
  }
  return Collect();
}

void SoundError() {
  Sweep(850, 800, true);
}
void SoundClick() {
  Sweep(800, 760, false);
}
void SoundOpen() {
  Sweep(500, 5000, false);
}
void SoundClose() {
  Sweep(5000, 500, false);
}

}  // namespace daltrove
