// Whole-program sessions on the headless host: Daltrove started as a user starts it,
// the keys of a script typed at their times, the screen looked at where the script ends.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "app/Dialog.h"
#include "app/Program.h"
#include "app/StartUp.h"
#include "tests/support/ToolkitRun.h"

namespace daltrove {

// Options of a run in which the user types keys; the run goes on until the script is
// over and the program waits for a key.
inline RunOptions WithKeys(Script keys) {
  RunOptions options;
  options.keys = std::move(keys);
  return options;
}

// Options of a run stopped at a moment of virtual time, to look at the screen then.
inline RunOptions StoppedAt(uint64_t ms, Script keys = {}) {
  RunOptions options = WithKeys(std::move(keys));
  options.limitMs = ms;
  return options;
}

// One run of the whole program with every global as at program load.
inline ToolkitResult RunDaltrove(const RunOptions& options = {}) {
  ResetAppState();
  return RunToolkit(options, DaltroveMain);
}

// A user's session: runs the script and gives the screen as the program waits for the
// next key. It also checks what every session must keep: run a second time it gives
// the same screen, cursor, tones and time; and when the user then presses Esc until
// the program ends, the status is 0, the four stacks are empty, the heap is given back
// and the user's screen, cursor and mode are as they were at the start.
RunResult Session(RunOptions options);

// A moment after the title box's guarded seconds, when a key typed closes it.
constexpr uint64_t PastTitleGuardMs = TitleGuardMs + 500;

// The user closes the title box with Space once its guarded seconds are over: the bar
// waits with Length highlighted.
inline Script OnTheBar() {
  return Script{}.At(PastTitleGuardMs).Key(' ');
}

// From the bar the user walks with Right to the category, opens it, walks down to the
// row and opens its dialog: the direction menu waits.
Script AtDirectionMenu(std::string_view category, int row);
// The same, then the direction chosen: the entry field waits.
Script InDialog(std::string_view category, int row, ConversionDirection direction);

// The screen the machine starts with in a session unless the test gives its own.
inline std::vector<uint8_t> UserStartScreen() {
  return PatternScreen();
}

}  // namespace daltrove
