// The CGA's timing, the monochrome display's reading of attributes, and blank cells.

#include "platform/Display.h"

#include <cstring>

namespace daltrove {

namespace {

constexpr uint64_t HorizontalRetraceFromNs = LineNs * 7 / 10;

uint64_t FrameOf(uint64_t us, FrameClock clock) {
  return us * 1000 / clock.frameNs;
}

// The first microsecond at or after frame number frame.
uint64_t FrameStartUs(uint64_t frame, FrameClock clock) {
  return (frame * clock.frameNs + 999) / 1000;
}

}  // namespace

uint8_t CgaStatus(uint64_t nowUs) {
  uint64_t inFrame = (nowUs * 1000) % CgaFrames.frameNs;
  uint64_t line = inFrame / LineNs;
  uint64_t inLine = inFrame % LineNs;
  bool vertical =
      line >= VerticalRetraceFirstLine && line < VerticalRetraceFirstLine + VerticalRetraceLines;
  bool anyRetrace = line >= ShownLines || inLine >= HorizontalRetraceFromNs;
  return static_cast<uint8_t>((anyRetrace ? AnyRetrace : 0) | (vertical ? VerticalRetrace : 0));
}

bool BlinkVisibleAt(uint64_t us, FrameClock clock) {
  return FrameOf(us, clock) / TextBlinkFrames % 2 == 0;
}

bool CursorVisibleAt(uint64_t us, FrameClock clock) {
  return FrameOf(us, clock) / CursorBlinkFrames % 2 == 0;
}

// Every frame a host keeps is asked this: eight bytes (four cells) at a time, their bits
// gathered with no branch, then the blink bit looked for in the attribute bytes.
bool AnyCellBlinks(const uint8_t* cells, size_t count) {
  constexpr uint8_t AttributeBlink[8] = {0, BlinkAttr, 0, BlinkAttr, 0, BlinkAttr, 0, BlinkAttr};
  uint64_t mask = 0;
  std::memcpy(&mask, AttributeBlink, sizeof mask);
  uint64_t gathered = 0;
  size_t bytes = 2 * count;
  size_t at = 0;
  for (; at + sizeof gathered <= bytes; at += sizeof gathered) {
    uint64_t word = 0;
    std::memcpy(&word, cells + at, sizeof word);
    gathered |= word;
  }
  if ((gathered & mask) != 0) return true;
  for (; at < bytes; at += 2) {
    if (cells[at + 1] & BlinkAttr) return true;
  }
  return false;
}

uint64_t NextBlinkChangeUs(uint64_t us, FrameClock clock) {
  return FrameStartUs((FrameOf(us, clock) / TextBlinkFrames + 1) * TextBlinkFrames, clock);
}

uint64_t NextCursorChangeUs(uint64_t us, FrameClock clock) {
  return FrameStartUs((FrameOf(us, clock) / CursorBlinkFrames + 1) * CursorBlinkFrames, clock);
}

int CursorCellLines(uint8_t mode) {
  return IsMonochromeMode(mode) ? 14 : 8;
}

bool CursorIsUnderline(uint8_t mode, uint8_t start, uint8_t end) {
  return start <= end && start >= CursorCellLines(mode) / 2;
}

MonoLook MonoLookOf(uint8_t attr) {
  uint8_t colours = attr & 0x77;
  if (colours == 0x00) return {false, false, false, false};
  bool bright = (attr & 0x08) != 0;
  if (colours == 0x70) return {true, true, false, bright};
  return {true, false, (attr & 0x07) == 0x01, bright};
}

void BlankCells(uint8_t* cells, size_t count, uint8_t attr) {
  for (size_t i = 0; i < count; ++i) {
    cells[2 * i] = ' ';
    cells[2 * i + 1] = attr;
  }
}

}  // namespace daltrove
