// The allocation policy and the fatal-error screen: failed allocations give null so
// that each toolkit operation ends the program with its own code; a fault shows a box
// with its place and message at the foot of a cleared screen.
#pragma once

#include <cstdint>
#include <string>

namespace daltrove {

void InstallAllocationPolicy();
int AllocationPolicy(uint16_t size);
void InstallFatalErrorHandler();
void FatalErrorHandler();
std::string HexByte(uint8_t b);
// The message table's text for a code, or the undefined-code text.
std::string FaultMessage(int16_t code);

}  // namespace daltrove
