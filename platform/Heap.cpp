// The run time's heap. Blocks come from the process heap but are counted against the
// emulated PC's heap size; every block still held is given back when the machine stops.

#include "platform/Heap.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/Exit.h"
#include "platform/RunTime.h"

namespace daltrove {

HeapErrorProc HeapError = nullptr;

namespace {

struct Block {
  void* at;
  uint16_t bytes;
};
// Every block handed out, with its size: a program holds a few dozen at most, and gives
// back the latest first, where the search starts.
std::vector<Block> blocks;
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
  for (const Block& block : blocks) std::free(block.at);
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
        blocks.push_back({block, bytes});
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
  auto it = std::find_if(blocks.rbegin(), blocks.rend(),
                         [block](const Block& held) { return held.at == block; });
  if (it == blocks.rend() || it->bytes != bytes) RaiseFault(204);
  *it = blocks.back();
  blocks.pop_back();
  usedBytes -= bytes;
  std::free(block);
}

uint32_t HeapBytesInUse() {
  return usedBytes;
}

}  // namespace daltrove
