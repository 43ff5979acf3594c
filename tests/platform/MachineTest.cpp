// The emulated PC: the retrace port, the keyboard buffer, modes, heap and the exit chain.

#include <gtest/gtest.h>

#include "platform/Bios.h"
#include "platform/Console.h"
#include "platform/Exit.h"
#include "platform/Heap.h"
#include "platform/Machine.h"
#include "tests/support/Harness.h"

namespace daltrove {
namespace {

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
  EXPECT_NEAR(vertical, 16 * 63.6, 70);
  EXPECT_GT(any, vertical);
  EXPECT_LT(any, samples / 2);
}

void FillBufferProgram() {
  int accepted = 0;
  for (int i = 0; i < 20; ++i) accepted += PushKeystroke('a', 0x1E);
  EXPECT_EQ(accepted, 15);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(ReadKeyChar(), 'a');
  EXPECT_FALSE(KeyAvailable());
}

TEST(Keyboard, BufferHoldsFifteenKeys) {
  RunResult run = RunHeadless({}, FillBufferProgram);
  EXPECT_EQ(run.status, 0);
}

void ExtendedKeyProgram() {
  ASSERT_TRUE(PushKeystroke(0, 0x3B));
  EXPECT_EQ(ReadKeyChar(), 0);
  EXPECT_TRUE(KeyAvailable());
  EXPECT_EQ(ReadKeyChar(), 0x3B);
  EXPECT_FALSE(KeyAvailable());
}

TEST(Keyboard, ExtendedKeyReadsInTwoSteps) {
  EXPECT_EQ(RunHeadless({}, ExtendedKeyProgram).status, 0);
}

void FailingHeapProgram() {
  HeapError = [](uint16_t) { return int{HeapReturnNull}; };
  void* first = Allocate(10);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(Allocate(10), nullptr);  // the second request fails on purpose
  void* third = Allocate(10);
  EXPECT_NE(third, nullptr);
  EXPECT_EQ(HeapBytesInUse(), 20u);
  Release(first, 10);
  EXPECT_EQ(Allocate(0), nullptr);
}

TEST(Heap, NthAllocationFailsThroughTheHook) {
  RunOptions options;
  options.machine.failAllocation = 2;
  RunResult run = RunHeadless(options, FailingHeapProgram);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.heapBytes, 10u);  // still held at the end, given back by the machine
}

TEST(Heap, WithoutAHookAFailedRequestEndsWith203) {
  RunOptions options;
  options.machine.failAllocation = 1;
  RunResult run = RunHeadless(options, [] { Allocate(8); });
  EXPECT_EQ(run.status, 203);
}

void ExitChainProgram() {
  static ExitProc next;
  next = ExitChain;
  ExitChain = [] {
    ExitChain = next;
    PokeByte(ColourVideoSeg, 2 * 80 * 10, 'X');
  };
  RaiseFault(231);
}

TEST(Exit, FaultRunsTheChainAndReportsTheCode) {
  RunResult run = RunHeadless({}, ExitChainProgram);
  EXPECT_EQ(run.status, 231);
  EXPECT_EQ(run.faultCode, 231);
  EXPECT_EQ(run.Char(1, 11), 'X');
  // No handler took the fault over, so the run time printed its own line.
  EXPECT_NE(run.Dump().find("Runtime error 231 at "), std::string::npos) << run.Dump();
}

TEST(Exit, CtrlBreakWithBreakCheckEndsWith255) {
  RunOptions options;
  options.keys.At(10).CtrlBreak();
  RunResult run = RunHeadless(options, [] { ReadKeyChar(); });
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.Text(1, 1, 2), "^C");
}

TEST(Exit, CtrlBreakWithoutBreakCheckReadsAsTwoZeros) {
  RunOptions options;
  options.keys.At(10).CtrlBreak();
  RunResult run = RunHeadless(options, [] {
    BreakCheck = false;
    EXPECT_EQ(ReadKeyChar(), 0);
    EXPECT_EQ(ReadKeyChar(), 0);
  });
  EXPECT_EQ(run.status, 0);
}

struct ModeCase {
  uint8_t startMode;
  bool tall;
  Adapter adapter;
  uint16_t lastTextMode;
  bool snowCheck;
};

TEST(Console, StartModeIsRecorded) {
  const ModeCase cases[] = {
      {3, false, Adapter::Vga, 3, false},           {3, false, Adapter::Cga, 3, true},
      {0, false, Adapter::Cga, 0, true},            {7, false, Adapter::Mda, 7, false},
      {3, true, Adapter::Vga, 3 | Font8x8, false},  {3, true, Adapter::Cga, 3, true},
      {0x13, false, Adapter::Vga, 3, false},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int{c.startMode} << " tall " << c.tall);
    RunOptions options;
    options.machine.mode = c.startMode;
    options.machine.tallScreen = c.tall;
    options.machine.adapter = c.adapter;
    static uint16_t seenMode;
    static bool seenSnow;
    RunHeadless(options, [] {
      seenMode = LastTextMode;
      seenSnow = SnowCheck;
    });
    EXPECT_EQ(seenMode, c.lastTextMode);
    EXPECT_EQ(seenSnow, c.snowCheck);
  }
}

TEST(Console, DelayMsUntilInputCountsWholeSteps) {
  RunOptions options;
  options.keys.At(7).Key('x');  // 7 ms after power-on, mid-way through the wait
  static uint64_t startUs;
  static uint16_t steps;
  RunResult run = RunHeadless(options, [] {
    startUs = NowUs();
    steps = DelayMsUntilInput(1000);
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(steps, (7000 - startUs + 999) / 1000);
  // The wait ends on a step boundary, plus the cost of the last key test.
  EXPECT_GE(run.endUs, startUs + steps * 1000);
  EXPECT_LE(run.endUs, startUs + steps * 1000 + KeyTestCostUs);
}

TEST(Headless, WaitingForAKeyAfterTheScriptStopsTheRun) {
  RunResult run = RunHeadless({}, [] { ReadKeyChar(); });
  EXPECT_EQ(run.status, -1);
  EXPECT_EQ(run.reason, StopReason::ScriptOver);
}

}  // namespace
}  // namespace daltrove
