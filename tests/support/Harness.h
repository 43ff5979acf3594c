// Runs a program on the headless host and reports what a user would see afterwards:
// cells, attributes, cursor, tones and exit status. It knows the emulated PC only, so
// the platform's tests build without the toolkit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bios.h"
#include "platform/Machine.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/Script.h"

namespace daltrove {

struct RunOptions {
  Script keys;                        // what the user types, and when
  MachineConfig machine;              // the PC as the program finds it
  uint64_t limitMs = 30 * 60 * 1000;  // virtual time after which the run counts as a hang
};

struct RunResult {
  int status;                  // exit status, -1 when the run was stopped
  StopReason reason;           // how the run stopped
  int16_t faultCode;           // FaultCode at the end
  std::vector<uint8_t> cells;  // the final screen, character/attribute pairs
  int columns;
  int rows;
  uint8_t mode;  // BIOS video mode at the end
  bool cursorVisible;
  int cursorColumn;  // 1-based, as the toolkit counts
  int cursorRow;
  uint8_t cursorStart;
  uint8_t cursorEnd;
  std::vector<Tone> tones;  // every speaker change, with its time
  uint64_t endUs;           // virtual time when the run stopped
  uint32_t heapBytes;       // heap still held at the end
  uint32_t keysDropped;     // keys lost to a full keyboard buffer

  uint8_t Char(int column, int row) const;
  uint8_t Attr(int column, int row) const;
  std::string Text(int column, int row, int length) const;  // characters only
  std::string Row(int row) const;                           // a whole row
  std::vector<uint32_t> Frequencies() const;  // the tones' frequencies, silences left out
  std::string Dump() const;                   // the screen as text, for failure messages
};

// Runs program from power-on on a machine built from options. The program may capture
// the test's variables to hand back what it saw inside the run.
RunResult RunHeadless(const RunOptions& options, const std::function<void()>& program);

// A screen of cells for MachineConfig::screen: every cell ch in attr, or a pattern that
// differs cell by cell so that a restore in the wrong place shows.
std::vector<uint8_t> UniformScreen(uint8_t ch, uint8_t attr, int cells = 2000);
std::vector<uint8_t> PatternScreen(int cells = 2000);

// A screen as a test expects to see it, drawn as the program draws: texts put at a place
// in an attribute, attributes painted over cells. Compared whole with a run's cells.
struct ExpectedScreen {
  std::vector<uint8_t> cells;  // character/attribute pairs, row after row
  int columns = 80;

  ExpectedScreen& Put(std::string_view text, int column, int row, uint8_t attr);
  ExpectedScreen& Paint(int column, int row, int count, uint8_t attr);
};

// A text filled out with spaces to a number of cells, as the screen shows it.
inline std::string Padded(std::string text, size_t cells) {
  text.resize(cells, ' ');
  return text;
}

// The time of a script's last event, in milliseconds.
inline uint64_t LastKeyMs(const Script& keys) {
  return keys.Events().back().atUs / 1000;
}

// From inside a running program: its host, and the 2000 cells of video memory now.
inline HeadlessHost& RunningHost() {
  return static_cast<HeadlessHost&>(MachineHost());
}
inline std::vector<uint8_t> ScreenNow() {
  const uint8_t* cells = MemoryAt(VideoSegmentOfMode(), 0);
  return {cells, cells + 4000};
}

}  // namespace daltrove
