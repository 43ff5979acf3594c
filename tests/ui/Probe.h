// Small helpers for toolkit tests that look inside a headless run: the host the program
// runs on, and the screen as a list of cells to compare whole.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Bios.h"
#include "platform/Machine.h"
#include "platform/headless/HeadlessHost.h"

namespace daltrove {

// The host of the running program; every test program runs on the headless host.
inline HeadlessHost& Headless() {
  return static_cast<HeadlessHost&>(MachineHost());
}

// The 2000 cells of the current video memory, read from inside the program.
inline std::vector<uint8_t> ScreenNow() {
  const uint8_t* cells = MemoryAt(VideoSegmentOfMode(), 0);
  return {cells, cells + 4000};
}

}  // namespace daltrove
