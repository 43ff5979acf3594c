// The run time's heap. Blocks come from the process heap but are counted against the
// emulated PC's heap size; every block still held is given back when the machine stops.

#include "platform/Heap.h"

#include <cstdlib>
#include <unordered_map>

#include "platform/Exit.h"
#include "platform/RunTime.h"

namespace daltrove {

HeapErrorProc HeapError = nullptr;

namespace {

std::unordered_map<void*, uint16_t> blocks;  // every block handed out, with its size
uint32_t limitBytes = 0;
uint32_t usedBytes = 0;
uint32_t requests = 0;     // allocation attempts so far, retries included
uint32_t failRequest = 0;  // the attempt that fails on purpose (0: none)

}  // namespace

void HeapBegin(uint32_t bytes, uint32_t failAllocation) {
  HeapError = nullptr;
  limitBytes = bytes;
  usedBytes = 0;
  requests = 0;
  failRequest = failAllocation;
}

void HeapEnd() {
  for (auto& [block, size] : blocks) std::free(block);
  blocks.clear();
  usedBytes = 0;
}

void* Allocate(uint16_t bytes) {
  if (bytes == 0) return nullptr;
  for (;;) {
    ++requests;
    if (requests != failRequest && usedBytes + bytes <= limitBytes) {
      void* block = std::malloc(bytes);
      if (block != nullptr) {
        blocks.emplace(block, bytes);
        usedBytes += bytes;
        return block;
      }
    }
    int answer = HeapError != nullptr ? HeapError(bytes) : HeapFail;
    if (answer == HeapReturnNull) return nullptr;
    if (answer != HeapRetry) RaiseFault(203);
  }
}

void Release(void* block, uint16_t bytes) {
  if (block == nullptr) return;
  auto it = blocks.find(block);
  if (it == blocks.end() || it->second != bytes) RaiseFault(204);
  blocks.erase(it);
  usedBytes -= bytes;
  std::free(block);
}

uint32_t HeapBytesInUse() {
  return usedBytes;
}

}  // namespace daltrove
