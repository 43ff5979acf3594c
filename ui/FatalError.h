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

// Forgets the exit chain the handler was installed over, as at program load.
void ResetFatalErrorState();

}  // namespace daltrove
