// The emulated PC's memory, ports and keyboard, and the running of one program on it.

#include "platform/Machine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/Bios.h"
#include "platform/Display.h"
#include "platform/Exit.h"
#include "platform/Heap.h"
#include "platform/RunTime.h"

namespace daltrove {

namespace {

constexpr uint32_t MemoryBytes = 1u << 20;

using MachineMemory = std::unique_ptr<uint8_t[], void (*)(uint8_t*)>;

// One run's whole state, a local of RunMachine: the host is borrowed from the caller, while the
// memory is released with this object when the run returns.
struct Machine {
  Host* host;
  Adapter adapter;
  MachineMemory memory;
  bool interrupts;
};

// The machine now running, null outside RunMachine. The functions below dereference it unchecked,
// so memory, ports, clock and keyboard may be used only during a run.
Machine* machine = nullptr;

// Zeroed memory from calloc: the system hands out zero pages as they are first touched,
// so only the pages the program uses (data area, prefix, video) take up room. Null when
// there is none: with memory that short, even throwing may fail. In the page the memory
// is a megabyte of the page's own, which the browser gives zeroed and backs only as its
// pages are touched: clearing a megabyte from the heap there touched every page before the
// first picture (0.4 to 0.5 ms). A run after the first clears it.
MachineMemory NewMemory() {
#ifdef __EMSCRIPTEN__
  alignas(16) static uint8_t pageMemory[MemoryBytes];
  static bool used = false;
  if (used) std::memset(pageMemory, 0, MemoryBytes);
  used = true;
  // The array is static, so the deleter does nothing; the next run gets the same bytes back, which
  // is why they are cleared above.
  return {pageMemory, [](uint8_t*) {}};
#else
  return {static_cast<uint8_t*>(std::calloc(MemoryBytes, 1)),
          [](uint8_t* memory) { std::free(memory); }};
#endif
}

// Segment times 16 plus offset, wrapped at one megabyte: B800:0000 gives B8000h, and FFFF:0010
// gives 100000h, which the mask turns into 0.
uint32_t Linear(uint16_t seg, uint16_t off) {
  return ((uint32_t{seg} << 4) + off) & (MemoryBytes - 1);
}

void LoadConfig(const MachineConfig& config) {
  // Equal head and tail mean an empty keyboard buffer.
  PokeWord(BiosDataSeg, KbHead, KbBufferStart);
  PokeWord(BiosDataSeg, KbTail, KbBufferStart);
  Adapter adapter = MachineAdapter();
  bool vgaOrEga = adapter == Adapter::Ega || adapter == Adapter::Vga;
  PokeByte(BiosDataSeg, EgaInfoByte, vgaOrEga ? 0x60 : 0);
  uint8_t rows = 25;
  // A tall screen is ignored on the other adapters, which keep 25 rows.
  if (config.tallScreen && vgaOrEga) rows = adapter == Adapter::Ega ? 43 : 50;
  DosSetBreakCheck(true);
  PokeByte(BiosDataSeg, VideoModeByte, config.mode);
  PokeWord(BiosDataSeg, ColumnsWord, config.mode <= 1 ? 40 : 80);
  PokeByte(BiosDataSeg, RowsLessOne, rows - 1);
  PokeByte(BiosDataSeg, CursorPosWord, config.cursorColumn);
  PokeByte(BiosDataSeg, CursorPosWord + 1, config.cursorRow);
  PokeByte(BiosDataSeg, CursorShapeWord, config.cursorEnd);
  PokeByte(BiosDataSeg, CursorShapeWord + 1, config.cursorStart);

  uint8_t* video = MemoryAt(VideoSegmentOfMode(), 0);
  uint32_t cells = uint32_t{VideoColumns()} * VideoRows();
  BlankCells(video, cells);
  if (!config.screen.empty()) {
    // A cell takes two bytes, so 80 by 25 takes at most 4000; a longer start screen is cut, and a
    // shorter one leaves the remaining cells blank.
    std::memcpy(video, config.screen.data(), std::min<size_t>(config.screen.size(), 2 * cells));
  }

  std::string tail = config.commandTail.substr(0, CommandTailChars);
  // The length leaves out the carriage return: a tail of three characters stores 3 at 80h, the
  // text at 81h to 83h and the return at 84h. An empty tail stores 0, with the return at 81h.
  PokeByte(ProgramPrefixSeg, CommandTailOffset, static_cast<uint8_t>(tail.size()));
  std::memcpy(MemoryAt(ProgramPrefixSeg, CommandTailOffset + 1), tail.data(), tail.size());
  PokeByte(ProgramPrefixSeg, CommandTailOffset + 1 + tail.size(), '\r');
}

}  // namespace

uint8_t PeekByte(uint16_t seg, uint16_t off) {
  return machine->memory[Linear(seg, off)];
}

void PokeByte(uint16_t seg, uint16_t off, uint8_t value) {
  machine->memory[Linear(seg, off)] = value;
}

uint16_t PeekWord(uint16_t seg, uint16_t off) {
  // Low byte first. The offset wraps at 16 bits, so a word at FFFFh takes its high byte from
  // offset 0 of the same segment.
  return static_cast<uint16_t>(PeekByte(seg, off) | PeekByte(seg, off + 1) << 8);
}

void PokeWord(uint16_t seg, uint16_t off, uint16_t value) {
  PokeByte(seg, off, static_cast<uint8_t>(value));
  PokeByte(seg, off + 1, static_cast<uint8_t>(value >> 8));
}

// Only the starting address is wrapped; a block move from it must end within the megabyte.
uint8_t* MemoryAt(uint16_t seg, uint16_t off) {
  return &machine->memory[Linear(seg, off)];
}

uint8_t PortIn(uint16_t port) {
  // The time passes before the status is computed, so the reading belongs to the clock after the
  // port's cost.
  PassUs(1);
  if (port == CgaStatusPort) return CgaStatus(NowUs());
  return 0xFF;
}

void DisableInterrupts() {
  machine->interrupts = false;
}
void EnableInterrupts() {
  machine->interrupts = true;
}
bool InterruptsEnabled() {
  return machine->interrupts;
}

bool PushKeystroke(uint8_t ch, uint8_t scan) {
  uint16_t head = PeekWord(BiosDataSeg, KbHead);
  uint16_t tail = PeekWord(BiosDataSeg, KbTail);
  // The buffer is a ring whose tail names the next free word. From 3Ch the next is 3Eh, the end,
  // so it goes back to 1Eh; if the head is there, the buffer is full. One word thus stays empty,
  // since a tail that caught up with the head would look like no keys at all.
  uint16_t next = tail + 2 == KbBufferEnd ? KbBufferStart : tail + 2;
  if (next == head) return false;
  PokeByte(BiosDataSeg, tail, ch);
  PokeByte(BiosDataSeg, tail + 1, scan);
  PokeWord(BiosDataSeg, KbTail, next);
  return true;
}

void SetShiftFlags(uint16_t flags) {
  // One word write sets both flag bytes, 0040:0017 and 0040:0018.
  PokeWord(BiosDataSeg, KbFlags1, flags);
}

Adapter MachineAdapter() {
  return machine->adapter;
}

Host& MachineHost() {
  return *machine->host;
}
uint64_t NowUs() {
  return machine->host->NowUs();
}
void PassUs(uint32_t us) {
  machine->host->PassUs(us);
}

Frame CurrentFrame() {
  uint8_t column = PeekByte(BiosDataSeg, CursorPosWord);
  uint8_t row = PeekByte(BiosDataSeg, CursorPosWord + 1);
  uint8_t start = PeekByte(BiosDataSeg, CursorShapeWord + 1);
  uint8_t end = PeekByte(BiosDataSeg, CursorShapeWord);
  int columns = VideoColumns();
  int rows = VideoRows();
  // Bit 5 of the start line hides the cursor, as does a place outside the screen: column 80 of an
  // 80-column row is already off it.
  bool visible = column < columns && row < rows && (start & 0x20) == 0;
  // The frame points into live video memory and copies nothing, so later writes by the program
  // show through it, and it must not be used after the run.
  return Frame{MemoryAt(VideoSegmentOfMode(), 0),
               columns,
               rows,
               PeekByte(BiosDataSeg, VideoModeByte),
               visible,
               column,
               row,
               start,
               end};
}

void Sleep(uint64_t deadlineUs, bool wakeOnInput) {
  machine->host->Present(CurrentFrame());
  machine->host->WaitUntil(deadlineUs, wakeOnInput);
}

int RunMachine(Host& host, const MachineConfig& config, const std::function<void()>& program) {
  Machine state{&host, IsMonochromeMode(config.mode) ? Adapter::Mda : config.adapter, NewMemory(),
                true};
  // Leaves before the machine is set, so on this path neither the program nor the host's End is
  // called.
  if (!state.memory) return NoMachineMemory;
  // Must come before LoadConfig, which writes the start state through this pointer.
  machine = &state;
  LoadConfig(config);
  HeapBegin(config.heapBytes, config.failAllocation);
  ExitBegin();
  ConsoleBegin();
  // Status -1 stands when HostStop ends the run, as its handler changes nothing.
  Ending ending{-1, false, 0};
  try {
    program();
    // A program that simply returns still goes through the exit chain, and ends by the same
    // ProgramEnd as one that halts itself.
    Halt(0);
  } catch (const ProgramEnd& end) {
    ending = Ending{end.status, end.faulted, 0};
  } catch (const HostStop&) {
  }
  // The order matters: HeapEnd sets the count to 0, so it is read first, and the final frame needs
  // the machine still in place.
  ending.heapBytes = HeapBytesInUse();
  host.End(CurrentFrame(), ending);
  HeapEnd();
  machine = nullptr;
  return ending.status;
}

}  // namespace daltrove
