// How a program ends: the exit chain, the fault code and the place that raised it.
// RaiseFault records the code and its caller's place, then halts; every end runs the
// exit chain and ends the process with the code's low 8 bits as its status.
#pragma once

#include <cstdint>

namespace daltrove {

using ExitProc = void (*)();
extern ExitProc ExitChain;      // the head of the chain; each handler puts back the next
extern int16_t FaultCode;       // 0 on an ordinary end
extern uint32_t FaultLocation;  // 0 when no fault is being reported

// A fault's place: the high half numbers the source file, the low half is the line.
uint32_t PlaceOf(const char* file, uint32_t line);

// The defaults name the caller's file and line (builtins that GCC and clang both have).
[[noreturn]] void RaiseFault(uint16_t code, const char* file = __builtin_FILE(),
                             uint32_t line = __builtin_LINE());
[[noreturn]] void Halt(int16_t code);

}  // namespace daltrove
