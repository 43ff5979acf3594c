// The emulated PC: the retrace port, memory and the BIOS data area as a program finds
// them, the keyboard buffer, and the headless host that runs it.

#include <gtest/gtest.h>

#include <string>

#include "platform/Bios.h"
#include "platform/Console.h"
#include "platform/Machine.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/support/Harness.h"

namespace daltrove {
namespace {

// Runs small programs on the emulated PC through RunHeadless and checks what they saw once the run
// is over; the retrace tests need no run, since CgaStatus depends only on the microsecond it is
// given. Programs copy memory, flags and times into variables of the test, which are compared
// after the run. Keys come from the script in RunOptions or from PushKeystroke within the program.
// Time is the host's own clock, moved on by waits and port reads, so the expected times can be
// exact.
TEST(CgaStatus, RetraceBitsFollowTheClock) {
  int vertical = 0;
  int any = 0;
  constexpr int samples = 16667;  // one frame, a microsecond apart
  for (int us = 0; us < samples; ++us) {
    uint8_t status = CgaStatus(us);
    if (status & 0x08) {
      ++vertical;
      EXPECT_TRUE(status & 0x01) << "vertical retrace without bit 0 at " << us;
    }
    if (status & 0x01) ++any;
  }
  // Vertical retrace lasts 16 lines of 63.6 us, about 1018 us; the tolerance of 70 is roughly one
  // line.
  EXPECT_NEAR(vertical, 16 * 63.6, 70);
  // Bit 0 is also set in the horizontal retrace of other lines, so it must show more often than
  // bit 3.
  EXPECT_GT(any, vertical);
  EXPECT_LT(any, samples / 2);
}

TEST(CgaStatus, HorizontalRetraceInEveryShownLine) {
  // Within each line of 63.6 us some microseconds show bit 0 and some do not.
  for (int line = 0; line < 200; ++line) {
    SCOPED_TRACE(line);
    int set = 0;
    for (int us = 0; us < 63; ++us) set += CgaStatus(line * 16667 / 262 + us) & 0x01;
    EXPECT_GT(set, 5);
    EXPECT_LT(set, 58);
  }
}

TEST(PortIn, StatusPortCostsAMicrosecondOthersReadFF) {
  uint8_t other = 0;
  uint8_t status = 0;
  uint64_t elapsedUs = 0;
  RunHeadless({}, [&] {
    uint64_t startUs = NowUs();
    other = PortIn(0x60);
    status = PortIn(CgaStatusPort);
    elapsedUs = NowUs() - startUs;
  });
  EXPECT_EQ(other, 0xFF);
  // The expected bits are those for 2 us, the time after both port reads.
  EXPECT_EQ(status, CgaStatus(2));
  EXPECT_EQ(elapsedUs, 2u);
}

TEST(Memory, ProgramFindsTheConfiguredMachine) {
  RunOptions options;
  options.machine.commandTail = " /s /C";
  options.machine.cursorColumn = 4;
  options.machine.cursorRow = 6;
  options.machine.screen = UniformScreen('q', 0x1F);
  std::string tail;
  uint8_t cr = 0;
  uint8_t mode = 0;
  uint16_t columns = 0;
  uint8_t row = 0, column = 0;
  uint8_t cell[2] = {};
  RunHeadless(options, [&] {
    uint8_t length = PeekByte(ProgramPrefixSeg, CommandTailOffset);
    // The text is copied out while the program runs, as MemoryAt gives only a pointer into the
    // PC's memory.
    tail.assign(reinterpret_cast<const char*>(MemoryAt(ProgramPrefixSeg, CommandTailOffset + 1)),
                length);
    // The carriage return follows the text and is not counted in the length: with a tail of 6
    // characters it sits 7 bytes after the length byte.
    cr = PeekByte(ProgramPrefixSeg, CommandTailOffset + 1 + length);
    mode = PeekByte(BiosDataSeg, VideoModeByte);
    columns = PeekWord(BiosDataSeg, ColumnsWord);
    // The column is the low byte of the cursor word and the row the high byte.
    column = PeekByte(BiosDataSeg, CursorPosWord);
    row = PeekByte(BiosDataSeg, CursorPosWord + 1);
    // Cell 1999 is the last of 80 x 25; each cell takes two bytes, the character and then the
    // attribute.
    cell[0] = PeekByte(ColourVideoSeg, 2 * 1999);
    cell[1] = PeekByte(ColourVideoSeg, 2 * 1999 + 1);
  });
  EXPECT_EQ(tail, " /s /C");
  EXPECT_EQ(cr, '\r');
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(columns, 80);
  EXPECT_EQ(column, 4);
  EXPECT_EQ(row, 6);
  EXPECT_EQ(cell[0], 'q');
  EXPECT_EQ(cell[1], 0x1F);
}

TEST(Memory, WordsAreLittleEndianAndSegmentsOverlap) {
  uint16_t word = 0;
  uint8_t low = 0;
  RunHeadless({}, [&] {
    PokeWord(0x1000, 0x0010, 0xBEEF);
    // A linear address is segment * 16 + offset, so 0x1000:0x0010 and 0x1001:0x0000 are both
    // 0x10010.
    word = PeekWord(0x1001, 0x0000);  // the same linear address
    low = PeekByte(0x1000, 0x0010);
  });
  EXPECT_EQ(word, 0xBEEF);
  EXPECT_EQ(low, 0xEF);
}

void FillBufferProgram() {
  int accepted = 0;
  // PushKeystroke's result counts as 1 when the key went in and 0 when the buffer was full. The
  // BIOS ring has 16 places and keeps one free to tell full from empty, hence 15.
  for (int i = 0; i < 20; ++i) accepted += PushKeystroke('a', 0x1E);
  EXPECT_EQ(accepted, 15);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(ReadKeyChar(), 'a');
  EXPECT_FALSE(KeyAvailable());
}

TEST(Keyboard, BufferHoldsFifteenKeys) {
  RunResult run = RunHeadless({}, FillBufferProgram);
  EXPECT_EQ(run.status, 0);
}

TEST(Keyboard, KeysBeyondAFullBufferAreDroppedAndCounted) {
  RunOptions options;
  options.keys.Gap(0).At(1).Type("abcdefghijklmnopqrst");  // 20 keys at once
  std::string read;
  RunResult run = RunHeadless(options, [&] {
    // Waits past the keys' time of 1 ms before reading anything, so all 20 meet a buffer that
    // nobody empties.
    DelayMs(5);
    while (KeyAvailable()) read += static_cast<char>(ReadKeyChar());
  });
  EXPECT_EQ(read, "abcdefghijklmno");
  EXPECT_EQ(run.keysDropped, 5u);
}

TEST(Keyboard, BufferWrapsAround) {
  std::string read;
  RunHeadless({}, [&] {
    // Thirty keys pass through the 15 places, never more than ten at once, so the buffer has to
    // wrap but never fills.
    for (int round = 0; round < 3; ++round) {
      for (char ch = 'a'; ch < 'a' + 10; ++ch)
        PushKeystroke(static_cast<uint8_t>(ch), UsScanOf(ch));
      for (int i = 0; i < 10; ++i) read += static_cast<char>(ReadKeyChar());
    }
  });
  EXPECT_EQ(read, "abcdefghijabcdefghijabcdefghij");
}

TEST(Keyboard, ShiftFlagsLandInTheDataArea) {
  RunOptions options;
  options.keys.At(3).Press(LeftShift | LeftAlt).At(6).Release(LeftShift);
  uint8_t flags[4] = {};
  RunHeadless(options, [&] {
    // At 4 ms the press at 3 ms has happened and the release at 6 ms has not; the second delay
    // ends at 8 ms, after both.
    DelayMs(4);
    flags[0] = PeekByte(BiosDataSeg, KbFlags1);
    flags[1] = PeekByte(BiosDataSeg, KbFlags2);
    DelayMs(4);
    flags[2] = PeekByte(BiosDataSeg, KbFlags1);
    flags[3] = PeekByte(BiosDataSeg, KbFlags2);
  });
  EXPECT_EQ(flags[0], 0x02);
  // Left Alt has its bit in the second flag byte. The script set only the bits it was given, so
  // the general Alt bit, 0x08 of the first byte, stays clear.
  EXPECT_EQ(flags[1], 0x02);
  EXPECT_EQ(flags[2], 0x00);
  EXPECT_EQ(flags[3], 0x02);
}

TEST(Headless, WaitingForAKeyAfterTheScriptStopsTheRun) {
  // With no keys scripted none can ever come, so the host ends the run instead of waiting for
  // ever.
  RunResult run = RunHeadless({}, [] { ReadKeyChar(); });
  EXPECT_EQ(run.status, -1);
  EXPECT_EQ(run.reason, StopReason::ScriptOver);
}

TEST(Headless, AHangStopsAtTheTimeLimit) {
  RunOptions options;
  options.limitMs = 50;
  RunResult run = RunHeadless(options, [] {
    for (;;) DelayMs(1);
  });
  EXPECT_EQ(run.status, -1);
  EXPECT_EQ(run.reason, StopReason::TimeLimit);
  // The limit of 50 ms may be passed by at most one of the program's 1 ms steps.
  EXPECT_LE(run.endUs, 51'000u);
}

TEST(Headless, WaitsJumpTheClockAndShowTheScreen) {
  RunOptions options;
  options.keys.At(7000).Key('k');
  uint32_t presents = 0, waits = 0;
  uint64_t keyAtUs = 0;
  RunHeadless(options, [&] {
    DelayMs(1000);
    ReadKeyChar();
    keyAtUs = NowUs();
    presents = RunningHost().Presents();
    waits = RunningHost().Waits();
  });
  // The key is due at 7000 ms and the first delay ends at 1000 ms, so the read must cover the 6
  // seconds between in a single wait.
  EXPECT_EQ(keyAtUs, 7'000'000u);
  EXPECT_EQ(presents, 2u);
  EXPECT_EQ(waits, 2u);
}

}  // namespace
}  // namespace daltrove
