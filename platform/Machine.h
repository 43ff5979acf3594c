// The emulated IBM PC: its memory map (BIOS data area, print-screen status byte, the
// program prefix, video memory at B800h and B000h), the CGA status port 3DAh, the
// interrupt flag, the keyboard as the host feeds it, and the running of one program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Host.h"

namespace daltrove {

// The display adapter fitted; an EGA or VGA BIOS has no snow and offers 43/50 rows.
enum class Adapter : uint8_t { Mda, Cga, Ega, Vga };

// The PC as DOS hands it to the program.
struct MachineConfig {
  uint8_t mode = 3;                // BIOS video mode at start
  bool tallScreen = false;         // 43 rows (EGA) or 50 rows (VGA) instead of 25
  Adapter adapter = Adapter::Vga;  // mode 7 always means the monochrome adapter
  std::vector<uint8_t> screen;     // start contents of video memory (pairs); empty: blank
  uint8_t cursorColumn = 0;        // 0-based start cursor place
  uint8_t cursorRow = 0;
  uint8_t cursorStart = 6;  // start cursor shape (scan lines)
  uint8_t cursorEnd = 7;
  std::string commandTail;          // the program prefix's tail, after the program name
  uint32_t heapBytes = 256 * 1024;  // heap available to Allocate
  uint32_t failAllocation = 0;      // make the Nth allocation fail (0: none)
};

// Segments and offsets the program knows.
constexpr uint16_t BiosDataSeg = 0x0040;
constexpr uint16_t KbFlags1 = 0x17;       // shift keys held and lock states
constexpr uint16_t KbFlags2 = 0x18;       // left Ctrl/Alt, SysReq, lock keys held
constexpr uint16_t KbHead = 0x1A;         // keyboard buffer head (offset in 0040h)
constexpr uint16_t KbTail = 0x1C;         // keyboard buffer tail
constexpr uint16_t KbBufferStart = 0x1E;  // 16 words: 15 keys fit
constexpr uint16_t KbBufferEnd = 0x3E;
constexpr uint16_t VideoModeByte = 0x49;
constexpr uint16_t ColumnsWord = 0x4A;
constexpr uint16_t CursorPosWord = 0x50;    // page 0: column, then row
constexpr uint16_t CursorShapeWord = 0x60;  // end line, then start line
constexpr uint16_t RowsLessOne = 0x84;      // EGA/VGA: rows - 1
constexpr uint16_t EgaInfoByte = 0x87;      // not 0 when an EGA or VGA BIOS is present
constexpr uint16_t PrintScreenSeg = 0x0000;
constexpr uint16_t PrintScreenStatus = 0x0500;
constexpr uint16_t ProgramPrefixSeg = 0x0800;
constexpr uint16_t CommandTailOffset = 0x80;
// The command tail's 128 bytes: a length byte, then at most 127 characters (the last of
// them the carriage return DOS puts after the text, where it fits).
constexpr size_t CommandTailChars = 127;
constexpr uint16_t ColourVideoSeg = 0xB800;
constexpr uint16_t MonoVideoSeg = 0xB000;
constexpr uint16_t CgaStatusPort = 0x3DA;

// Memory: one megabyte, addressed as segment and offset.
uint8_t PeekByte(uint16_t seg, uint16_t off);
void PokeByte(uint16_t seg, uint16_t off, uint8_t value);
uint16_t PeekWord(uint16_t seg, uint16_t off);
void PokeWord(uint16_t seg, uint16_t off, uint16_t value);
uint8_t* MemoryAt(uint16_t seg, uint16_t off);  // for block moves within one segment

// Ports: 3DAh bit 0 during any retrace, bit 3 during vertical retrace, following the
// host's clock (the CGA's frame, Display.h). Every read costs a microsecond.
uint8_t PortIn(uint16_t port);
void DisableInterrupts();
void EnableInterrupts();
bool InterruptsEnabled();

// The keyboard, as the host feeds it. A full buffer (15 keys) drops the key, as the
// BIOS does, and PushKeystroke then answers false.
bool PushKeystroke(uint8_t ch, uint8_t scan);
// The flag word: 0040:0017 in the low byte, 0040:0018 in the high byte.
void SetShiftFlags(uint16_t flags);
void PressCtrlBreak();

Adapter MachineAdapter();

// The machine's host and clock, for the services built on it.
Host& MachineHost();
uint64_t NowUs();
void PassUs(uint32_t us);
Frame CurrentFrame();
// Shows the screen, then blocks until deadlineUs or, when wakeOnInput, input arrives.
void Sleep(uint64_t deadlineUs, bool wakeOnInput);

// Runs program on a machine built from config on host, then hands the final screen
// and status to the host. Gives the exit status, -1 when the host stopped it, or
// NoMachineMemory, without running anything, when there is no memory for the machine.
constexpr int NoMachineMemory = -2;
int RunMachine(Host& host, const MachineConfig& config, const std::function<void()>& program);

}  // namespace daltrove
