// The run-time error codes a program of the toolkit ends with, each with its line of the
// error box, and the heap request that ends the program with its subsystem's code when
// the heap has nothing left.
#pragma once

#include <cstdint>
#include <string>

namespace daltrove {

// The codes of the message table; the toolkit's own run from Window to ControlCluster.
namespace fault {
constexpr uint16_t TooManyOpenFiles = 4;
constexpr uint16_t InvalidFileHandle = 6;
constexpr uint16_t DivisionByZero = 200;
constexpr uint16_t StackOverflow = 202;
constexpr uint16_t HeapOverflow = 203;
constexpr uint16_t InvalidPointer = 204;
constexpr uint16_t FloatingPointOverflow = 205;
constexpr uint16_t InvalidFloatingPoint = 207;
constexpr uint16_t Window = 230;  // saved areas and the window stack
constexpr uint16_t Menu = 231;    // menus and their items
constexpr uint16_t PickList = 232;
constexpr uint16_t Cursor = 233;
constexpr uint16_t Attribute = 234;
constexpr uint16_t Screen = 235;
constexpr uint16_t ScreenField = 236;  // the entry field
constexpr uint16_t ScreenMode = 237;
constexpr uint16_t ControlCluster = 238;
}  // namespace fault

// The message table's text for a code, or the undefined-code text.
std::string FaultMessage(int16_t code);

// Allocate, or, when the heap gives null, fault code at the caller's place.
void* AllocateOrFault(uint16_t bytes, uint16_t code, const char* file = __builtin_FILE(),
                      uint32_t line = __builtin_LINE());

}  // namespace daltrove
