// Internal to the platform: how the parts of the run time start and end with a machine.
#pragma once

#include <cstdint>

namespace daltrove {

// Thrown by Halt once the exit chain has run; caught where the machine runs the program.
struct ProgramEnd {
  int status;    // the process exit status
  bool faulted;  // RaiseFault ended the run
};

void HeapBegin(uint32_t bytes, uint32_t failAllocation);
void HeapEnd();  // gives back every block still held, as the end of a process does
void ConsoleBegin();
void ExitBegin();

}  // namespace daltrove
