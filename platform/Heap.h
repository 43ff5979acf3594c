// The run time's heap: Allocate and Release with the hook that a failed request consults.
#pragma once

#include <cstdint>

namespace daltrove {

// Answers of the hook: end the program with 203, give the caller null, try again.
enum HeapErrorAnswer : int { HeapFail = 0, HeapReturnNull = 1, HeapRetry = 2 };
using HeapErrorProc = int (*)(uint16_t size);
extern HeapErrorProc HeapError;

void* Allocate(uint16_t bytes);  // 0 bytes give null
void Release(void* block, uint16_t bytes);
uint32_t HeapBytesInUse();

}  // namespace daltrove
