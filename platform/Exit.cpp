// The end of every run: the exit chain, then the status; a fault still reported after
// the chain gets the run time's own one-line message, as DOS programs print it.

#include "platform/Exit.h"

#include <cstdio>
#include <string_view>

#include "platform/Bios.h"
#include "platform/RunTime.h"

namespace daltrove {

ExitProc ExitChain = nullptr;
int16_t FaultCode = 0;
uint32_t FaultLocation = 0;

namespace {

bool faulted = false;

[[noreturn]] void RunExitChain() {
  while (ExitChain != nullptr) {
    ExitProc handler = ExitChain;
    ExitChain = nullptr;
    handler();
  }
  if (FaultLocation != 0) {
    char message[48];
    std::snprintf(message, sizeof message, "Runtime error %d at %04X:%04X.\r\n", FaultCode,
                  FaultLocation >> 16, FaultLocation & 0xFFFF);
    for (const char* p = message; *p != '\0'; ++p) BiosWriteTeletype(static_cast<uint8_t>(*p));
  }
  throw ProgramEnd{FaultCode & 0xFF, faulted};
}

}  // namespace

void ExitBegin() {
  ExitChain = nullptr;
  FaultCode = 0;
  FaultLocation = 0;
  faulted = false;
}

uint32_t PlaceOf(const char* file, uint32_t line) {
  std::string_view name = file;
  size_t slash = name.find_last_of('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  uint32_t hash = 2166136261u;  // FNV-1a of the file's name: a stable number per file
  for (char ch : name) hash = (hash ^ static_cast<uint8_t>(ch)) * 16777619u;
  uint32_t fileNumber = (hash ^ (hash >> 16)) & 0xFFFF;
  return fileNumber << 16 | (line & 0xFFFF);
}

void RaiseFault(uint16_t code, const char* file, uint32_t line) {
  FaultCode = static_cast<int16_t>(code);
  FaultLocation = PlaceOf(file, line);
  faulted = true;
  RunExitChain();
}

void Halt(int16_t code) {
  FaultCode = code;
  RunExitChain();
}

}  // namespace daltrove
