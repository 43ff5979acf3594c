// The headless run harness: the machine run, then its last frame and logs read back.

#include "tests/support/Harness.h"

#include "platform/Exit.h"

namespace daltrove {

// Runs a program on a headless host, copies what the host holds afterwards into a RunResult, and
// offers readers over that copy and builders of screens to compare with it. Cells are
// character/attribute byte pairs, row after row, with columns and rows counted from 1: at 80
// columns, column 3 of row 2 is cell 82, its character at byte 164 and its attribute at 165.
// Callers of the readers must stay within the screen.
uint8_t RunResult::Char(int column, int row) const {
  return cells[2 * ((row - 1) * columns + (column - 1))];
}

uint8_t RunResult::Attr(int column, int row) const {
  return cells[2 * ((row - 1) * columns + (column - 1)) + 1];
}

// A length past the row's end runs on into the next row: at 80 columns, Text(79, 1, 4) takes two
// characters from each.
std::string RunResult::Text(int column, int row, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) {
    int cell = (row - 1) * columns + (column - 1) + i;
    text += static_cast<char>(cells[2 * cell]);
  }
  return text;
}

std::string RunResult::Row(int row) const {
  return Text(1, row, columns);
}

std::vector<uint32_t> RunResult::Frequencies() const {
  std::vector<uint32_t> hz;
  for (const Tone& tone : tones) {
    if (tone.hz != 0) hz.push_back(tone.hz);
  }
  return hz;
}

std::string RunResult::Dump() const {
  std::string dump;
  for (int row = 1; row <= rows; ++row) {
    for (char ch : Row(row)) {
      auto byte = static_cast<uint8_t>(ch);
      dump += byte >= 32 && byte < 127 ? ch : '.';
    }
    dump += '\n';
  }
  return dump;
}

RunResult RunHeadless(const RunOptions& options, const std::function<void()>& program) {
  // The limit is given in milliseconds, the host counts microseconds.
  HeadlessHost host(options.keys, options.limitMs * 1000);
  RunResult result{};
  result.status = RunMachine(host, options.machine, program);
  result.faultCode = FaultCode;
  const Frame& frame = host.Final();
  result.cells = host.Cells();
  result.columns = frame.columns;
  result.rows = frame.rows;
  result.mode = frame.mode;
  result.cursorVisible = frame.cursorVisible;
  result.cursorColumn = frame.cursorColumn + 1;
  result.cursorRow = frame.cursorRow + 1;
  result.cursorStart = frame.cursorStart;
  result.cursorEnd = frame.cursorEnd;
  result.reason = host.Reason();
  result.tones = host.Tones();
  result.endUs = host.NowUs();
  result.heapBytes = host.Result().heapBytes;
  result.keysDropped = host.KeysDropped();
  return result;
}

// Overwrites cells that must already exist: at throws outside them, and nothing is grown.
ExpectedScreen& ExpectedScreen::Put(std::string_view text, int column, int row, uint8_t attr) {
  size_t cell = size_t{2} * ((row - 1) * columns + (column - 1));
  for (char ch : text) {
    cells.at(cell) = static_cast<uint8_t>(ch);
    cells.at(cell + 1) = attr;
    cell += 2;
  }
  return *this;
}

ExpectedScreen& ExpectedScreen::Paint(int column, int row, int count, uint8_t attr) {
  size_t cell = size_t{2} * ((row - 1) * columns + (column - 1));
  for (int i = 0; i < count; ++i) cells.at(cell + 2 * i + 1) = attr;
  return *this;
}

std::vector<uint8_t> UniformScreen(uint8_t ch, uint8_t attr, int cells) {
  std::vector<uint8_t> screen;
  for (int i = 0; i < cells; ++i) {
    screen.push_back(ch);
    screen.push_back(attr);
  }
  return screen;
}

std::vector<uint8_t> PatternScreen(int cells) {
  std::vector<uint8_t> screen;
  for (int i = 0; i < cells; ++i) {
    // Characters run from 33 to 122 and attributes from 1 to 127. The periods 90 and 127 share no
    // factor, so a pair comes back only after 11430 cells, far beyond a screen of 2000.
    screen.push_back(static_cast<uint8_t>('!' + i % 90));
    screen.push_back(static_cast<uint8_t>(1 + i % 127));
  }
  return screen;
}

}  // namespace daltrove
