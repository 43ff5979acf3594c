// The allocation policy and the fatal-error screen at the head of the exit chain.

#include "ui/FatalError.h"

#include <string>

#include "platform/Console.h"
#include "platform/Exit.h"
#include "platform/Heap.h"
#include "platform/Machine.h"
#include "ui/Faults.h"
#include "ui/Screen.h"
#include "ui/Windows.h"

namespace daltrove {

namespace {

ExitProc nextExitProc = nullptr;  // the head of the exit chain before the handler

constexpr uint8_t ErrorAttr = 15;
constexpr uint8_t ErrorFillAttr = 7;

}  // namespace

void InstallAllocationPolicy() {
  HeapError = AllocationPolicy;
}

// Null instead of an immediate run-time error lets AllocateOrFault raise the code of the subsystem
// that asked.
int AllocationPolicy(uint16_t) {
  return HeapReturnNull;
}

// To be called once per load: a second call would save the handler as its own successor.
void InstallFatalErrorHandler() {
  nextExitProc = ExitChain;
  ExitChain = FatalErrorHandler;
}

std::string HexByte(uint8_t b) {
  constexpr char digits[] = "0123456789ABCDEF";
  return {digits[b >> 4], digits[b & 0x0F]};
}

void ResetFatalErrorState() {
  nextExitProc = nullptr;
}

void FatalErrorHandler() {
  // Unlinks itself first, so the rest of the chain is in place even when there is no fault to
  // show.
  ExitChain = nextExitProc;
  if (FaultLocation == 0) return;
  // Both modes are 80 by 25 text, which the box reaching down to row 25 needs.
  SelectTextMode(VideoSegment() == MonoVideoSeg ? 7 : 2);
  DrawFrame(true, 4, 19, 76, 25, BlockFrame, ErrorAttr, ErrorFillAttr, false);
  // The high word is the segment: 0x12340056 is shown as 1234 : 0056.
  uint16_t segment = static_cast<uint16_t>(FaultLocation >> 16);
  uint16_t offset = static_cast<uint16_t>(FaultLocation);
  std::string place =
      "Internal process exception at address [ " + HexByte(static_cast<uint8_t>(segment >> 8)) +
      HexByte(static_cast<uint8_t>(segment)) + " : " + HexByte(static_cast<uint8_t>(offset >> 8)) +
      HexByte(static_cast<uint8_t>(offset)) + " ]";
  WriteAt(place, 10, 21, ErrorAttr);
  WriteAt(FaultMessage(FaultCode), 10, 23, ErrorAttr);
  // With the location cleared, a later run of the handler draws nothing.
  FaultLocation = 0;
}

}  // namespace daltrove
