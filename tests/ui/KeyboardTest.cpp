// Keyboard waits: key codes, the modifier test, WaitKey, the two pauses with their drain
// and collect steps, the guarded first quarter, idle procedures, and waits that sleep.

#include <gtest/gtest.h>

#include <functional>

#include "platform/Console.h"
#include "platform/Machine.h"
#include "tests/support/ToolkitRun.h"
#include "ui/Keyboard.h"

namespace daltrove {
namespace {

using namespace stroke;

// A key that has a character gives that character. One whose character is 0 gives its scan code
// plus 128: F1 is 59 + 128 = 187, and Alt-A is 0x1E, or 30, + 128 = 158.
TEST(ReadKeyCode, CharacterOrScanCodePlus128) {
  const struct {
    const char* name;
    KeyPair key;
    KeyCode code;
  } cases[] = {
      {"F1", F1, 187},
      {"Enter", Enter, 13},
      {"Up", Up, 200},
      {"a", {'a', 0x1E}, 'a'},
      {"Alt-A", {0, 0x1E}, 158},
      {"Del", Del, 211},
      {"Ctrl-PgUp", {0, 0x84}, 0x84},  // a scan code of 128 or more keeps its value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions options;
    // The key arrives 5 ms into the run, so ReadKeyCode is called on an empty buffer and has to
    // wait for it.
    options.keys.At(5).Key(c.key);
    KeyCode result = 0;
    RunResult run = RunToolkit(options, [&] { result = ReadKeyCode(); });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(result, c.code);
  }
}

TEST(ReadKeyCode, CtrlBreakReadsAs128) {
  RunOptions options;
  options.keys.At(5).CtrlBreak();
  KeyCode result = 0;
  RunResult run = RunToolkit(options, [&] {
    // With break checking off, Ctrl-Break reaches the program as a key instead of ending it. The
    // 128 is what a character of 0 with a scan code of 0 yields.
    BreakCheck = false;
    result = ReadKeyCode();
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(result, 128);
}

// The flag word mixes keys being held with states that stay on after the key is let go. A test for
// any bit at all would take a lock that is switched on for a held key. The last case, 0x88F0, sets
// several of the ignored bits together, and the Insert key counts as no modifier even while held.
TEST(ModifierDown, OnlyHeldModifierKeysCount) {
  const struct {
    uint16_t flags;
    bool down;
  } cases[] = {
      {0, false},
      {RightShift, true},
      {LeftShift, true},
      {CtrlKey, true},
      {AltKey, true},
      {ScrollLockState, false},
      {0x0020, false},  // Num Lock state
      {CapsLockState, false},
      {0x0080, false},  // Insert state
      {LeftCtrl, true},
      {LeftAlt, true},
      {SysReqKey, true},
      {0x0800, false},  // pause state
      {ScrollLockKey, true},
      {NumLockKey, true},
      {CapsLockKey, true},
      {0x8000, false},  // Insert key held
      {0x88F0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags);
    bool down = false;
    RunToolkit({}, [&] {
      SetShiftFlags(c.flags);
      down = ModifierDown();
    });
    EXPECT_EQ(down, c.down);
  }
}

struct WaitCase {
  const char* name;
  // Script times are in milliseconds and notBeforeUs is in microseconds, so a key at 100 belongs
  // to an expected end of 100'000.
  Script keys;
  KeyCode result;
  uint64_t notBeforeUs;  // the wait ends at this time or within a millisecond after it
};

// Runs one case of a wait, called after leadMs; a lead of 5 ms makes keys at 0 come
// before the wait is called.
void RunWait(const WaitCase& c, uint16_t leadMs, const std::function<KeyCode()>& wait) {
  SCOPED_TRACE(c.name);
  RunOptions options;
  options.keys = c.keys;
  KeyCode result = 0;
  uint64_t returnedUs = 0;
  // It starts as true, so a run that stops inside the wait fails the check at the end as well.
  bool keyLeft = true;  // a key still waited after the wait
  RunResult run = RunToolkit(options, [&] {
    // The clock of the script runs during this delay, so the expected times count from the start
    // of the run and not from the call of the wait.
    DelayMs(leadMs);
    result = wait();
    returnedUs = NowUs();
    keyLeft = KeyAvailable();
  });
  EXPECT_EQ(run.reason, StopReason::Exited) << run.Dump();
  EXPECT_EQ(result, c.result);
  EXPECT_GE(returnedUs, c.notBeforeUs);
  // A wait may notice its key one step of 1 ms late; the other 100 microseconds are slack for the
  // calls around it.
  EXPECT_LE(returnedUs, c.notBeforeUs + 1100);
  EXPECT_FALSE(keyLeft) << "the wait empties the buffer";
}

TEST(WaitKey, DrainsThenReturnsTheLastKeyOrZeroForAModifier) {
  // The drain goes on while a modifier is held: Shift is down until 200 ms, so the a at 100 is
  // lost and the b at 300 ends the wait. Gap(0) lets several keys arrive at the same moment, so
  // that they wait together and the last one is returned. Caps Lock as a held key ends the wait
  // with 0, but its state changing at 100 does not, and the wait runs on to Esc at 200.
  const WaitCase cases[] = {
      {"keys typed before are thrown away",
       Script{}.Gap(0).At(0).Key('a').Key('b').At(100).Key('c'), 'c', 100'000},
      {"Shift alone gives 0", Script{}.At(100).Press(LeftShift), 0, 100'000},
      {"Caps Lock key gives 0", Script{}.At(100).Press(CapsLockKey), 0, 100'000},
      {"the last of several keys", Script{}.Gap(0).At(100).Key('x').Key('y').Key(F1), 187, 100'000},
      {"Shift held at the start keeps it in the drain",
       Script{}.At(0).Press(LeftShift).At(100).Key('a').At(200).Release(LeftShift).At(300).Key('b'),
       'b', 300'000},
      {"a modifier pressed after the release ends it",
       Script{}.At(0).Press(LeftShift).At(200).Release(LeftShift).At(300).Press(CtrlKey), 0,
       300'000},
      {"a lock state changing is no key", Script{}.At(100).Press(CapsLockState).At(200).Key(Esc),
       27, 200'000},
  };
  for (const WaitCase& c : cases) RunWait(c, 5, [] { return WaitKey(nullptr); });
}

TEST(PauseKey, DrainsThenEndsAtAKeyAModifierOrTheCount) {
  // With no key after the drain the pause uses up its whole count: the lead of 5 ms and 60000
  // steps of 1 ms give 60'005'000 microseconds. The a at 0 comes within the lead and is drained,
  // so it cannot end the pause.
  const WaitCase cases[] = {
      {"keys typed before are thrown away", Script{}.At(0).Key('a').At(30'000).Key('b'), 'b',
       30'000'000},
      {"no key: 0 after 60000 steps", Script{}.At(0).Key('a'), 0, 60'005'000},
      {"Shift gives 0", Script{}.At(1000).Press(RightShift), 0, 1'000'000},
      {"the last of several keys", Script{}.Gap(0).At(20).Keys({Up, Down, Enter}), 13, 20'000},
  };
  for (const WaitCase& c : cases) RunWait(c, 5, [] { return PauseKey(60000, nullptr); });
}

TEST(PauseKey, ZeroDrainsAndReturnsAtOnce) {
  RunOptions options;
  options.keys.At(0).Key('a').Key('b');
  KeyCode result = 0;
  uint64_t calledUs = 0;
  uint64_t returnedUs = 0;
  bool keyLeft = true;
  RunResult run = RunToolkit(options, [&] {
    // The delay gives both keys time to arrive before the call, so an empty buffer afterwards
    // means that the drain ran even with a count of 0.
    DelayMs(100);
    calledUs = NowUs();
    result = PauseKey(0, nullptr);
    returnedUs = NowUs();
    keyLeft = KeyAvailable();
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(keyLeft);
  EXPECT_LT(returnedUs - calledUs, 1000u) << "no 1 ms step";
}

TEST(PauseKeyGuarded, KeysInTheFirstQuarterAreLostTheFirstAfterEndsIt) {
  // Of the 12000 steps the first 3000 are guarded and the other 9000 open. The c at 2990 is still
  // lost, while the x at 5000 ends the pause. A modifier is judged by whether it is down in the
  // open part: Shift pressed at 3000 and still held ends the pause one step later, but Shift
  // pressed and let go at 1000 has no effect.
  const WaitCase cases[] = {
      {"guarded keys lost, the next ends it",
       Script{}.At(10).Key('a').At(1500).Key('b').At(2990).Key('c').At(5000).Key('x').At(6000).Key(
           'y'),
       'x', 5'000'000},
      {"a key in the open part ends it", Script{}.At(4000).Key('z'), 'z', 4'000'000},
      {"Shift in the open part ends it with 0", Script{}.At(4000).Press(LeftShift), 0, 4'000'000},
      {"Shift pressed in the last guarded step ends it after one open step",
       Script{}.At(3000).Press(LeftShift).At(6000).Release(LeftShift), 0, 3'001'000},
      {"Shift in the guarded part is no end",
       Script{}.At(1000).Press(LeftShift).Release(LeftShift).At(11'000).Key('k'), 'k', 11'000'000},
      {"no key: 0 after 12000 steps", Script{}.At(500).Key('a'), 0, 12'000'000},
      // 1000 steps, Shift held 5 s, 2000 steps: the key at 7.5 s is still guarded and the
      // open 9000 steps end at 17 s.
      {"Shift held in the guarded part holds the count",
       Script{}.At(1000).Press(LeftShift).At(6000).Release(LeftShift).At(7500).Key('k'), 0,
       17'000'000},
  };
  // There is no lead here, so the script's times are also times since the call and can be compared
  // directly with the end of the guarded part at 3000 ms.
  for (const WaitCase& c : cases) RunWait(c, 0, [] { return PauseKeyGuarded(12000, nullptr); });
}

TEST(PauseKeyGuarded, UnderFourMillisecondsAWaitingKeyEndsItAfterOneStep) {
  RunOptions options;
  options.keys.At(0).Key('q');
  KeyCode result = 0;
  uint64_t calledUs = 0;
  uint64_t returnedUs = 0;
  RunResult run = RunToolkit(options, [&] {
    DelayMs(5);
    calledUs = NowUs();
    // A quarter of 3 in whole steps is 0, so nothing is guarded and the q typed before the call is
    // kept. It is returned after a single open step, hence an elapsed time from 1000 up to 2000
    // microseconds.
    result = PauseKeyGuarded(3, nullptr);
    returnedUs = NowUs();
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(result, 'q');
  EXPECT_GE(returnedUs - calledUs, 1000u);
  EXPECT_LT(returnedUs - calledUs, 2000u);
}

// Idle procedures are called once a step in the pauses, over and over in WaitKey. An
// idle procedure is a plain function pointer, so it counts here.
uint32_t idleCalls;
// This one lets no time pass, so the time measured around a pause comes from the pause's own
// steps.
void CountIdle() {
  ++idleCalls;
}
// WaitKey has no steps of its own to count by; the millisecond spent here ties the number of calls
// to the time until the key.
void CountIdleAndWait() {
  ++idleCalls;
  DelayMs(1);
}

TEST(IdleProc, CalledOnceAStepOfThePauses) {
  // The counts cover both parts of the guarded pause: 12 splits into 3 and 9 steps. 7 does not
  // divide by four; with 1 guarded step the open part must have 6, whereas three times the quarter
  // would make only 3.
  const struct {
    const char* name;
    KeyCode (*wait)();
    uint32_t calls;
  } cases[] = {
      {"PauseKey(100)", [] { return PauseKey(100, CountIdle); }, 100},
      {"PauseKeyGuarded(12)", [] { return PauseKeyGuarded(12, CountIdle); }, 12},
      {"PauseKeyGuarded(7)", [] { return PauseKeyGuarded(7, CountIdle); }, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    idleCalls = 0;
    KeyCode result = 0;
    uint64_t calledUs = 0;
    uint64_t returnedUs = 0;
    RunResult run = RunToolkit({}, [&] {
      calledUs = NowUs();
      result = c.wait();
      returnedUs = NowUs();
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(idleCalls, c.calls);
    EXPECT_GE(returnedUs - calledUs, c.calls * 1000);
  }
}

TEST(IdleProc, WaitKeyCallsItUntilAKeyComes) {
  RunOptions options;
  options.keys.At(20).Key('k');
  idleCalls = 0;
  KeyCode result = 0;
  RunResult run = RunToolkit(options, [&] { result = WaitKey(CountIdleAndWait); });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(result, 'k');
  // At 1 ms a call, a key at 20 ms means about 20 calls. One either way is allowed for where the
  // key falls between two calls.
  EXPECT_GE(idleCalls, 19u);
  EXPECT_LE(idleCalls, 21u);
}

TEST(IdleProc, PauseStepsCountIdleTimeToo) {
  // Each step is the idle procedure's millisecond plus the pause's own: 50 steps, 100 ms.
  idleCalls = 0;
  RunResult run = RunToolkit({}, [] { PauseKey(50, CountIdleAndWait); });
  EXPECT_EQ(idleCalls, 50u);
  // The run does nothing but the pause, so its end time serves as the length of the pause, with 1
  // ms of allowance.
  EXPECT_GE(run.endUs, 100'000u);
  EXPECT_LT(run.endUs, 101'000u);
}

// Without an idle procedure a wait sleeps in the host: a handful of wakeups, not one
// per millisecond.
TEST(Waits, SleepInsteadOfPolling) {
  // The lambdas capture nothing and so convert to plain function pointers. In the guarded case the
  // g at 100 falls within the first 3000 ms and is lost, so the wait lasts until the h at 9000.
  const struct {
    const char* name;
    Script keys;
    KeyCode (*wait)();
  } cases[] = {
      {"WaitKey", Script{}.At(600'000).Key('w'), [] { return WaitKey(nullptr); }},
      {"PauseKey(60000)", Script{}, [] { return PauseKey(60000, nullptr); }},
      {"PauseKeyGuarded(12000)", Script{}.At(100).Key('g').At(9000).Key('h'),
       [] { return PauseKeyGuarded(12000, nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions options;
    options.keys = c.keys;
    uint32_t waitsBefore = 0;
    uint32_t waitsAfter = 0;
    RunResult run = RunToolkit(options, [&] {
      // The counter is read directly before and after the wait, which leaves out wakeups from the
      // start and the end of the run.
      waitsBefore = RunningHost().Waits();
      c.wait();
      waitsAfter = RunningHost().Waits();
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_LE(waitsAfter - waitsBefore, 10u);
    // The limit is the shortest of the three waits, 9 s for the guarded pause; the others last 600
    // s and 60 s. Without it, a wait that returned at once would pass the check on wakeups.
    EXPECT_GE(run.endUs, 9'000'000u) << "the wait did wait";
  }
}

}  // namespace
}  // namespace daltrove
