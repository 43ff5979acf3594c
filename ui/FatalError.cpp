// The allocation policy and the fatal-error screen at the head of the exit chain.

#include "ui/FatalError.h"

#include <string>

#include "platform/Console.h"
#include "platform/Exit.h"
#include "platform/Heap.h"
#include "platform/Machine.h"
#include "ui/Screen.h"
#include "ui/Windows.h"

namespace daltrove {

namespace {

ExitProc nextExitProc = nullptr;  // the head of the exit chain before the handler

struct FaultText {
  int16_t code;
  const char* text;
};

// clang-format off
constexpr FaultText FaultTexts[] = {
    {   4, "Too many open files" },
    {   6, "DOS file handle invalid" },
    { 200, "Division by zero" },
    { 202, "Internal stack overflow" },
    { 203, "Internal heap overflow" },
    { 204, "Invalid pointer operation" },
    { 205, "Floating point overflow" },
    { 207, "Invalid floating point operation" },
    { 230, "Window" },
    { 231, "Menu" },
    { 232, "Pick list" },
    { 233, "Cursor" },
    { 234, "Attribute" },
    { 235, "Screen" },
    { 236, "Screen field" },
    { 237, "Screen mode" },
    { 238, "Control cluster" },
};
// clang-format on

constexpr uint8_t ErrorAttr = 15;
constexpr uint8_t ErrorFillAttr = 7;

}  // namespace

void InstallAllocationPolicy() {
  HeapError = AllocationPolicy;
}

int AllocationPolicy(uint16_t) {
  return HeapReturnNull;
}

void InstallFatalErrorHandler() {
  nextExitProc = ExitChain;
  ExitChain = FatalErrorHandler;
}

std::string HexByte(uint8_t b) {
  constexpr char digits[] = "0123456789ABCDEF";
  return {digits[b >> 4], digits[b & 0x0F]};
}

std::string FaultMessage(int16_t code) {
  std::string message;
  for (const FaultText& entry : FaultTexts) {
    if (entry.code == code) message = entry.text;
  }
  if (message.empty()) message = "Undefined error code - [ " + std::to_string(code) + " ]";
  if (code >= 230 && code <= 238) message += " system - stack memory allocation error";
  return message;
}

void FatalErrorHandler() {
  ExitChain = nextExitProc;
  if (FaultLocation == 0) return;
  SelectTextMode(VideoSegment() == MonoVideoSeg ? 7 : 2);
  DrawFrame(true, 4, 19, 76, 25, 5, ErrorAttr, ErrorFillAttr, false);
  uint16_t segment = static_cast<uint16_t>(FaultLocation >> 16);
  uint16_t offset = static_cast<uint16_t>(FaultLocation);
  std::string place =
      "Internal process exception at address [ " + HexByte(static_cast<uint8_t>(segment >> 8)) +
      HexByte(static_cast<uint8_t>(segment)) + " : " + HexByte(static_cast<uint8_t>(offset >> 8)) +
      HexByte(static_cast<uint8_t>(offset)) + " ]";
  WriteAt(place, 10, 21, ErrorAttr);
  WriteAt(FaultMessage(FaultCode), 10, 23, ErrorAttr);
  FaultLocation = 0;
}

}  // namespace daltrove
