// The console run time and the BIOS beneath it: text modes, the two-step key read,
// Ctrl-Break, delays and the waits that sleep, the speaker and the cursor.

#include <gtest/gtest.h>

#include "platform/Bios.h"
#include "platform/Console.h"
#include "platform/Exit.h"
#include "platform/Machine.h"
#include "tests/support/Harness.h"

namespace daltrove {
namespace {

// Runs small programs on a headless machine and checks what they leave behind. A test fills a
// RunOptions with the machine's starting state and a script of timed keys, then hands RunHeadless
// a function that calls the console or the BIOS. What only the running program can see, such as
// LastTextMode or NowUs, is copied into captured locals; the screen, cursor, tones and exit status
// are read from the RunResult afterwards. Time is compared in exact microseconds or narrow bounds,
// so a change in what a call costs shows up here.
struct ModeCase {
  uint8_t startMode;
  bool tall;
  Adapter adapter;
  uint16_t lastTextMode;
  bool snowCheck;
};

TEST(Console, StartModeIsRecorded) {
  // A tall screen adds Font8x8 to the recorded mode on the VGA but not on the CGA, and graphics
  // mode 13h is recorded as text mode 3. Snow checking is expected on the CGA alone.
  const ModeCase cases[] = {
      {3, false, Adapter::Vga, 3, false},          {3, false, Adapter::Cga, 3, true},
      {0, false, Adapter::Cga, 0, true},           {7, false, Adapter::Mda, 7, false},
      {3, true, Adapter::Vga, 3 | Font8x8, false}, {3, true, Adapter::Cga, 3, true},
      {0x13, false, Adapter::Vga, 3, false},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int{c.startMode} << " tall " << c.tall);
    RunOptions options;
    options.machine.mode = c.startMode;
    options.machine.tallScreen = c.tall;
    options.machine.adapter = c.adapter;
    uint16_t seenMode = 0;
    bool seenSnow = false;
    RunHeadless(options, [&] {
      seenMode = LastTextMode;
      seenSnow = SnowCheck;
    });
    EXPECT_EQ(seenMode, c.lastTextMode);
    EXPECT_EQ(seenSnow, c.snowCheck);
  }
}

TEST(Console, SelectTextModeSetsClearsAndRecords) {
  const struct {
    Adapter adapter;
    uint16_t mode;
    uint8_t biosMode;
    int columns;
    int rows;
    uint16_t lastTextMode;
    bool snowCheck;
  } cases[] = {
      {Adapter::Vga, 2, 2, 80, 25, 2, false},
      {Adapter::Cga, 2, 2, 80, 25, 2, true},
      {Adapter::Cga, 1, 1, 40, 25, 1, true},
      {Adapter::Vga, 5, 3, 80, 25, 3, false},  // a mode above 3 other than 7 becomes 3
      {Adapter::Vga, 3 | Font8x8, 3, 80, 50, 3 | Font8x8, false},
      {Adapter::Ega, 3 | Font8x8, 3, 80, 43, 3 | Font8x8, false},
      {Adapter::Cga, 3 | Font8x8, 3, 80, 25, 3, true},  // no 8x8 font on a CGA
      {Adapter::Mda, 7, 7, 80, 25, 7, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.adapter) << " mode " << c.mode);
    uint16_t lastTextMode = 0;
    bool snowCheck = false;
    RunOptions options;
    options.machine.adapter = c.adapter;
    options.machine.mode = c.adapter == Adapter::Mda ? 7 : 3;
    // The pattern and the cursor set away from the corner give the call something to undo. From a
    // blank screen with the cursor at 1,1, the checks below would pass even if nothing was cleared
    // or homed.
    options.machine.screen = PatternScreen();
    options.machine.cursorColumn = 10;
    RunResult run = RunHeadless(options, [&] {
      SelectTextMode(c.mode);
      lastTextMode = LastTextMode;
      snowCheck = SnowCheck;
    });
    EXPECT_EQ(run.mode, c.biosMode);
    EXPECT_EQ(run.columns, c.columns);
    EXPECT_EQ(run.rows, c.rows);
    EXPECT_EQ(lastTextMode, c.lastTextMode);
    EXPECT_EQ(snowCheck, c.snowCheck);
    // The length is checked along with the content, so the screen must also have its new size: 80
    // x 50 is 4000 cells with the small font on a VGA, 80 x 43 is 3440 on an EGA, and mode 1 has
    // 1000.
    EXPECT_EQ(run.cells, UniformScreen(' ', 7, c.columns * c.rows)) << "cleared";
    EXPECT_EQ(run.cursorColumn, 1);
    EXPECT_EQ(run.cursorRow, 1);
  }
}

void ExtendedKeyProgram() {
  // A failed assertion leaves the function here, so ReadKeyChar is not left waiting for a key that
  // was never queued.
  ASSERT_TRUE(PushKeystroke(0, 0x3B));
  EXPECT_EQ(ReadKeyChar(), 0);
  // The one keystroke is already taken, but its scan code is still owed. If this were false, a
  // polling loop would stop here and later read 3Bh as the character ';'.
  EXPECT_TRUE(KeyAvailable());
  EXPECT_EQ(ReadKeyChar(), 0x3B);
  EXPECT_FALSE(KeyAvailable());
}

TEST(Console, ExtendedKeyReadsInTwoSteps) {
  EXPECT_EQ(RunHeadless({}, ExtendedKeyProgram).status, 0);
}

// The read the program uses (INT 16h 00h and 01h) passes over the keys only the enhanced
// keyboard has: F11 and F12 alone and with Shift, Ctrl or Alt, Ctrl and Alt with the grey
// keys, Ctrl+Tab; Ctrl+PgUp (84h), the 84-key keyboard's last, and Ctrl-Break stay.
TEST(Bios, TheKeyboardReadPassesOverKeysOnlyTheEnhancedKeyboardHas) {
  const struct {
    const char* name;
    KeyPair key;
    bool read;
  } cases[] = {
      {"F11", {0x00, 0x85}, false},       {"F12", {0x00, 0x86}, false},
      {"Shift+F11", {0x00, 0x87}, false}, {"Alt+F12", {0x00, 0x8C}, false},
      {"Ctrl+Up", {0x00, 0x8D}, false},   {"Ctrl+Tab", {0x00, 0x94}, false},
      {"Alt+Tab", {0x00, 0xA5}, false},   {"Alt+keypad Enter", {0x00, 0xA6}, false},
      {"Ctrl+PgUp", {0x00, 0x84}, true},  {"F10", {0x00, 0x44}, true},
      {"Alt+Z", {0x00, 0x2C}, true},      {"Ctrl-Break", CtrlBreakPair, true},
      {"a", {'a', 0x1E}, true},           {"a character typed with Alt", {0xE9, 0x00}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool waiting = true;
    KeyPair first{};
    RunHeadless({}, [&] {
      PushKeystroke(c.key.ch, c.key.scan);
      // Tested before 'z' is queued, so the answer depends on the key of the case alone. The 'z'
      // then gives BiosReadKey something to return when that key is passed over.
      waiting = BiosKeyWaiting();
      PushKeystroke('z', 0x2C);
      first = BiosReadKey();
    });
    EXPECT_EQ(waiting, c.read);
    EXPECT_EQ(first, c.read ? c.key : (KeyPair{'z', 0x2C}));
  }
}

TEST(Console, KeyTestCostsTimeSoPollingLoopsEnd) {
  uint64_t elapsedUs = 0;
  RunHeadless({}, [&] {
    uint64_t startUs = NowUs();
    // Nothing else in the loop moves the clock. If a key test were free, a loop that polls the
    // keyboard until a given time would never see that time come.
    for (int i = 0; i < 10; ++i) KeyAvailable();
    elapsedUs = NowUs() - startUs;
  });
  EXPECT_EQ(elapsedUs, 10 * KeyTestCostUs);
}

TEST(Console, CtrlBreakWithBreakCheckEndsWith255) {
  RunOptions options;
  options.keys.Gap(0).At(10).Key('a').CtrlBreak().Key('b');
  RunResult run = RunHeadless(options, [] {
    // The delay runs past the script's 10 ms mark, so the keys arrive before the read. An 'a'
    // stands ahead of the break, yet the run must end with 255 instead of handing over the 'a' and
    // finishing with 0.
    DelayMs(20);
    ReadKeyChar();
  });
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.faultCode, 255);
  EXPECT_EQ(run.Text(1, 1, 2), "^C");
  EXPECT_EQ(run.Dump().find("Runtime error"), std::string::npos) << "no fault";
}

TEST(Console, CtrlBreakWithoutBreakCheckReadsAsTwoZeros) {
  RunOptions options;
  options.keys.At(10).CtrlBreak();
  RunResult run = RunHeadless(options, [] {
    // Cleared inside the run, ahead of the break at 10 ms. Left on, it would end the program with
    // 255; off, the break reads like an extended key whose second step is 0 as well.
    BreakCheck = false;
    EXPECT_EQ(ReadKeyChar(), 0);
    EXPECT_EQ(ReadKeyChar(), 0);
  });
  EXPECT_EQ(run.status, 0);
}

TEST(Console, DelayMsPassesThatManyMilliseconds) {
  uint64_t elapsed[3] = {};
  RunHeadless({}, [&] {
    // The first round asks for 0 ms and must not move the clock at all, which shows that the call
    // adds no cost of its own.
    for (uint16_t i = 0; i < 3; ++i) {
      uint64_t startUs = NowUs();
      DelayMs(static_cast<uint16_t>(i * 1000));
      elapsed[i] = NowUs() - startUs;
    }
  });
  EXPECT_EQ(elapsed[0], 0u);
  EXPECT_EQ(elapsed[1], 1'000'000u);
  EXPECT_EQ(elapsed[2], 2'000'000u);
}

TEST(Console, DelayMsUntilInputCountsWholeSteps) {
  RunOptions options;
  options.keys.At(7).Key('x');  // 7 ms after power-on, mid-way through the wait
  uint64_t startUs = 0;
  uint16_t steps = 0;
  RunResult run = RunHeadless(options, [&] {
    startUs = NowUs();
    steps = DelayMsUntilInput(1000);
  });
  EXPECT_EQ(run.status, 0);
  // The key's time counts from power-on but the wait starts at startUs, so the rest is rounded up
  // to whole steps. With a start at 1500 us, 5500 us remain, and (5500 + 999) / 1000 gives 6.
  EXPECT_EQ(steps, (7000 - startUs + 999) / 1000);
  // The wait ends on a step boundary, plus the cost of the last key test.
  EXPECT_GE(run.endUs, startUs + steps * 1000);
  EXPECT_LE(run.endUs, startUs + steps * 1000 + KeyTestCostUs);
}

TEST(Console, DelayMsUntilInputStopsOnAnyInputOrRunsOut) {
  // The step in which the input comes is counted: Shift at 3 ms gives 3, and a key already waiting
  // gives 1, not 0. The key at 300 ms lies beyond the 250 steps and changes nothing.
  const struct {
    const char* name;
    Script keys;
    uint16_t steps;
  } cases[] = {
      {"nothing: all the steps", Script{}, 250},
      {"a key already waiting: one step", Script{}.At(0).Key('w'), 1},
      {"Shift in the third step", Script{}.At(3).Press(LeftShift), 3},
      {"a lock state changing in the fifth", Script{}.At(5).Press(CapsLockState), 5},
      {"a key after the count", Script{}.At(300).Key('w'), 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint16_t steps = 0;
    uint64_t elapsedUs = 0;
    RunOptions options;
    options.keys = c.keys;
    RunHeadless(options, [&] {
      uint64_t startUs = NowUs();
      steps = DelayMsUntilInput(250);
      elapsedUs = NowUs() - startUs;
    });
    EXPECT_EQ(steps, c.steps);
    EXPECT_GE(elapsedUs, c.steps * 1000u);
    EXPECT_LE(elapsedUs, c.steps * 1000u + 2 * KeyTestCostUs);
  }
}

TEST(Console, WaitForInputWakesOnAKeyOrAFlagChange) {
  const struct {
    const char* name;
    Script keys;
    uint64_t wokeUs;
  } cases[] = {
      {"key", Script{}.At(40).Key('a'), 40'000},
      {"Shift", Script{}.At(30).Press(RightShift), 30'000},
      {"Caps Lock state", Script{}.At(20).Press(CapsLockState), 20'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint64_t wokeUs = 0;
    RunOptions options;
    options.keys = c.keys;
    RunHeadless(options, [&] {
      WaitForInput();
      wokeUs = NowUs();
    });
    EXPECT_GE(wokeUs, c.wokeUs);
    // The wait has to end within 10 us of the event, not on a millisecond step as
    // DelayMsUntilInput does.
    EXPECT_LE(wokeUs, c.wokeUs + 10);
  }
}

TEST(Console, ToneOnAndOffReachTheHostAndCostTime) {
  RunResult run = RunHeadless({}, [] {
    ToneOn(440);
    ToneOn(880);
    ToneOff();
  });
  // Asserted because the lines below index the vector.
  ASSERT_EQ(run.tones.size(), 3u);
  EXPECT_EQ(run.tones[0].hz, 440u);
  EXPECT_EQ(run.tones[1].hz, 880u);
  EXPECT_EQ(run.tones[2].hz, 0u);
  // A call's cost is the gap to the next entry, so the closing ToneOff, recorded as 0 Hz, is what
  // measures the second ToneOn.
  EXPECT_EQ(run.tones[1].atUs - run.tones[0].atUs, ToneOnCostUs);
  EXPECT_EQ(run.tones[2].atUs - run.tones[1].atUs, ToneOnCostUs);
}

TEST(Console, PlaceCursorCountsFromOneAndIgnoresPlacesOffTheScreen) {
  // One coordinate out of range rejects the whole call: 81,5 leaves the cursor at 3,4 and moves it
  // neither to row 5 nor to the last column.
  const struct {
    uint8_t column;
    uint8_t row;
    int endColumn;
    int endRow;
  } cases[] = {
      {1, 1, 1, 1}, {80, 25, 80, 25}, {0, 5, 3, 4}, {81, 5, 3, 4}, {5, 26, 3, 4}, {5, 0, 3, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.column} << "," << int{c.row});
    RunOptions options;
    options.machine.cursorColumn = 2;  // 0-based: column 3, row 4
    options.machine.cursorRow = 3;
    RunResult run = RunHeadless(options, [&] { PlaceCursor(c.column, c.row); });
    EXPECT_EQ(run.cursorColumn, c.endColumn);
    EXPECT_EQ(run.cursorRow, c.endRow);
  }
}

TEST(Bios, ScrollUpWithNoLinesBlanksTheWindowOnly) {
  RunOptions options;
  options.machine.screen = PatternScreen();
  RunResult run = RunHeadless(options, [] {
    BiosScrollUp(0, 0x5E, 2, 3, 4, 9);   // rows 3 to 5, columns 4 to 10
    // The top row, 10, is below the bottom row, 9, so no cell may change.
    BiosScrollUp(0, 0x5E, 10, 3, 9, 9);  // an empty window
  });
  std::vector<uint8_t> expected = PatternScreen();
  for (int row = 2; row <= 4; ++row) {
    for (int column = 3; column <= 9; ++column) {
      // A cell is two bytes, character then attribute. Row 2, column 3 is cell 163, so its bytes
      // are 326 and 327.
      expected[2 * (row * 80 + column)] = ' ';
      expected[2 * (row * 80 + column) + 1] = 0x5E;
    }
  }
  EXPECT_EQ(run.cells, expected);
}

TEST(Bios, ScrollUpByLinesMovesRowsUp) {
  RunOptions options;
  options.machine.screen = PatternScreen();
  RunResult run = RunHeadless(options, [] { BiosScrollUp(1, 0x07, 0, 0, 24, 79); });
  std::vector<uint8_t> pattern = PatternScreen();
  // 160 bytes are one row of 80 cells. Leaving out the first row puts each later one a row higher,
  // and the 80 blanks added next become the bottom row.
  std::vector<uint8_t> expected(pattern.begin() + 160, pattern.end());
  for (int i = 0; i < 80; ++i) expected.push_back(' '), expected.push_back(0x07);
  EXPECT_EQ(run.cells, expected);
}

}  // namespace
}  // namespace daltrove
