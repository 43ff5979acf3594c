// The message table of the error box, and the one allocation that faults on failure.

#include "ui/Faults.h"

#include "platform/Exit.h"
#include "platform/Heap.h"

namespace daltrove {

namespace {

struct FaultText {
  uint16_t code;
  const char* text;
};

// clang-format off
constexpr FaultText FaultTexts[] = {
    { fault::TooManyOpenFiles,      "Too many open files" },
    { fault::InvalidFileHandle,     "DOS file handle invalid" },
    { fault::DivisionByZero,        "Division by zero" },
    { fault::StackOverflow,         "Internal stack overflow" },
    { fault::HeapOverflow,          "Internal heap overflow" },
    { fault::InvalidPointer,        "Invalid pointer operation" },
    { fault::FloatingPointOverflow, "Floating point overflow" },
    { fault::InvalidFloatingPoint,  "Invalid floating point operation" },
    { fault::Window,                "Window" },
    { fault::Menu,                  "Menu" },
    { fault::PickList,              "Pick list" },
    { fault::Cursor,                "Cursor" },
    { fault::Attribute,             "Attribute" },
    { fault::Screen,                "Screen" },
    { fault::ScreenField,           "Screen field" },
    { fault::ScreenMode,            "Screen mode" },
    { fault::ControlCluster,        "Control cluster" },
};
// clang-format on

}  // namespace

// Code 200 gives its table text alone, 230 gives "Window system - stack memory allocation error",
// and 5 gives "Undefined error code - [ 5 ]".
std::string FaultMessage(int16_t code) {
  std::string message;
  for (const FaultText& entry : FaultTexts) {
    // Both sides widen to int, so a negative code matches no entry and is printed with its sign.
    if (entry.code == code) message = entry.text;
  }
  if (message.empty()) message = "Undefined error code - [ " + std::to_string(code) + " ]";
  // The table has an entry for each code from 230 to 238; one without an entry would get this
  // ending after the undefined-code text.
  if (code >= fault::Window && code <= fault::ControlCluster) {
    message += " system - stack memory allocation error";
  }
  return message;
}

// The default file and line are taken where the call is written, so ScreenField::Obtain passes its
// own place, not that of Init's caller. The caller must remember bytes, since Release wants the
// size again.
void* AllocateOrFault(uint16_t bytes, uint16_t code, const char* file, uint32_t line) {
  void* block = Allocate(bytes);
  if (block == nullptr) RaiseFault(code, file, line);
  return block;
}

}  // namespace daltrove
