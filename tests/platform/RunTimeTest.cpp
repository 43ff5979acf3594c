// The run time's heap with its failure hook, and the end of a run: the exit chain, the
// fault code and place, the status, and the run time's own message for an unhandled fault.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/Exit.h"
#include "platform/Heap.h"
#include "platform/Machine.h"
#include "tests/support/Harness.h"

namespace daltrove {
namespace {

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

// The heap's hook and the exit chain take plain function pointers, which capture
// nothing: what they see is kept here.
struct HookLog {
  int calls;           // the heap hook was called
  uint16_t askedSize;  // the size it was told last
  std::string order;   // the exit handlers that ran, in order
  ExitProc next[2];    // the chain each handler puts back
};
HookLog hooks;

TEST(Heap, TheHookIsToldTheSizeAndMayAskToTryAgain) {
  hooks = {};
  void* block = nullptr;
  RunOptions options;
  options.machine.failAllocation = 1;
  RunResult run = RunHeadless(options, [&] {
    HeapError = [](uint16_t size) {
      hooks.askedSize = size;
      ++hooks.calls;
      return int{HeapRetry};
    };
    block = Allocate(123);
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(hooks.calls, 1);
  EXPECT_EQ(hooks.askedSize, 123);
  EXPECT_NE(block, nullptr);
}

TEST(Heap, RequestsBeyondTheHeapSizeFail) {
  RunOptions options;
  options.machine.heapBytes = 100;
  void* blocks[3] = {};
  RunHeadless(options, [&] {
    HeapError = [](uint16_t) { return int{HeapReturnNull}; };
    blocks[0] = Allocate(60);
    blocks[1] = Allocate(60);  // 120 > 100
    Release(blocks[0], 60);
    blocks[2] = Allocate(100);
  });
  EXPECT_NE(blocks[0], nullptr);
  EXPECT_EQ(blocks[1], nullptr);
  EXPECT_NE(blocks[2], nullptr);
}

TEST(Heap, ReleasingWithTheWrongSizeOrTwiceIsAnInvalidPointerOperation) {
  RunResult run = RunHeadless({}, [] { Release(Allocate(16), 8); });
  EXPECT_EQ(run.status, 204);
  // Blocks given back out of order, then one of them again.
  run = RunHeadless({}, [] {
    void* first = Allocate(16);
    void* second = Allocate(32);
    void* third = Allocate(48);
    Release(first, 16);
    Release(third, 48);
    Release(second, 32);
    Release(third, 48);
  });
  EXPECT_EQ(run.status, 204);
  EXPECT_EQ(run.heapBytes, 0u);
}

TEST(Exit, FaultRunsTheChainAndReportsTheCode) {
  hooks = {};
  RunResult run = RunHeadless({}, [] {
    hooks.next[0] = ExitChain;
    ExitChain = [] {
      ExitChain = hooks.next[0];
      PokeByte(ColourVideoSeg, 2 * 80 * 10, 'X');
    };
    RaiseFault(231);
  });
  EXPECT_EQ(run.status, 231);
  EXPECT_EQ(run.faultCode, 231);
  EXPECT_EQ(run.Char(1, 11), 'X');
  // No handler took the fault over, so the run time printed its own line.
  EXPECT_NE(run.Dump().find("Runtime error 231 at "), std::string::npos) << run.Dump();
}

TEST(Exit, HandlersRunNewestFirstEachPuttingBackTheNext) {
  hooks = {};
  RunResult run = RunHeadless({}, [] {
    hooks.next[0] = ExitChain;
    ExitChain = [] {
      ExitChain = hooks.next[0];
      hooks.order += '1';
    };
    hooks.next[1] = ExitChain;
    ExitChain = [] {
      ExitChain = hooks.next[1];
      hooks.order += '2';
    };
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(hooks.order, "21");
}

TEST(Exit, StatusIsTheCodesLowByteAndAnOrdinaryEndPrintsNothing) {
  const struct {
    int16_t code;
    int status;
  } cases[] = {{0, 0}, {7, 7}, {300, 44}, {-1, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    RunOptions options;
    options.machine.screen = PatternScreen();
    RunResult run = RunHeadless(options, [&] { Halt(c.code); });
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.cells, PatternScreen());
  }
}

TEST(Exit, FaultPlaceNamesTheFileAndLine) {
  uint32_t line = 0;
  RunResult run = RunHeadless({}, [&] {
    line = __LINE__ + 1;
    RaiseFault(200);
  });
  uint32_t here = PlaceOf(__FILE__, line);
  EXPECT_EQ(run.status, 200);
  EXPECT_EQ(run.faultCode, 200);
  EXPECT_EQ(here & 0xFFFF, line);
  EXPECT_NE(here >> 16, 0u);
  EXPECT_EQ(PlaceOf("elsewhere/RunTimeTest.cpp", line), here) << "the folder does not count";
  char text[40];
  std::snprintf(text, sizeof text, "Runtime error 200 at %04X:%04X.", here >> 16, here & 0xFFFF);
  EXPECT_NE(run.Dump().find(text), std::string::npos) << run.Dump();
}

}  // namespace
}  // namespace daltrove
