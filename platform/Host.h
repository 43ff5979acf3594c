// The host door: the narrow interface through which the emulated PC meets the world.
// A host shows video memory, delivers keystrokes and modifier state, owns the clock,
// passes time, blocks until input or a deadline, sounds the speaker and ends the run.
// Every host (the terminal, the window, the page and the headless host of the tests)
// implements this and nothing else, with the jobs they share from the host core
// (HostInput.h, ShownFrame.h, CostDebt.h, RealClock.h).
#pragma once

#include <cstdint>

namespace daltrove {

// What the host shows: the text screen as the PC's video memory holds it.
struct Frame {
  const uint8_t* cells;  // character/attribute byte pairs, row after row
  int columns;           // cells per row (40 or 80)
  int rows;              // rows shown (25, 43 or 50)
  uint8_t mode;          // BIOS video mode: 7 is the monochrome adapter
  bool cursorVisible;    // false when the cursor sits off the screen
  int cursorColumn;      // 0-based
  int cursorRow;         // 0-based
  uint8_t cursorStart;   // first scan line of the cursor shape
  uint8_t cursorEnd;     // last scan line of the cursor shape
};

// How the run ended, for the host's last act.
struct Ending {
  int status;          // the process exit status (the fault code's low 8 bits)
  bool keepScreen;     // a fault ended the run: leave its error screen on the display
  uint32_t heapBytes;  // heap the program still held at its end (a leak, where not 0)
};

// Thrown by a host to abandon the program (a headless script is over, the terminal went
// away); the exit chain does not run.
struct HostStop {};

class Host {
 public:
  virtual ~Host() = default;

  // The clock in microseconds; only the host reads time.
  virtual uint64_t NowUs() = 0;
  // The cost of an operation that takes time on a PC (a port read, setting a tone).
  virtual void PassUs(uint32_t us) = 0;
  // Delivers input that is already there, without waiting.
  virtual void Poll() = 0;
  // Blocks until deadlineUs, or, when wakeOnInput, until input has been delivered.
  // A deadline of UINT64_MAX waits for input only.
  virtual void WaitUntil(uint64_t deadlineUs, bool wakeOnInput) = 0;
  // Shows the screen; called whenever the program is about to wait. The host compares
  // with what it showed last and sends only what changed. A host that sleeps emulated
  // costs off in PassUs shows CurrentFrame() first, as a busy PC's screen still shows.
  virtual void Present(const Frame& frame) = 0;
  // The PC speaker: a square wave of hz hertz, or silence.
  virtual void ToneOn(uint32_t hz) = 0;
  virtual void ToneOff() = 0;
  // The program has ended; frame is the final screen.
  virtual void End(const Frame& frame, const Ending& ending) = 0;
};

}  // namespace daltrove
