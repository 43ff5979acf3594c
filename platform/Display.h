// The display as every host shows it: which modes are the monochrome display's, the CGA's
// and the VGA's frame clocks (the status port 3DAh and the text and cursor blink, all
// functions of time), the cursor's shape, the sixteen colours, how the monochrome display
// reads an attribute, and the blank cell a cleared screen holds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace daltrove {

// The BIOS video mode of the monochrome display adapter (video memory at B000h); every
// other text mode is a colour adapter's (B800h).
constexpr uint8_t MonochromeMode = 7;
constexpr bool IsMonochromeMode(uint8_t mode) {
  return mode == MonochromeMode;
}

// A display's frame clock, whose frames the text blink and the cursor's blink count: the
// CGA's 60 frames a second, which its status port and the terminal host follow, and the
// VGA's 720x400 text mode at 70 (a 28.322 MHz dot clock, 900 dots by 449 lines), which the
// hosts that draw its pixels follow.
struct FrameClock {
  uint64_t frameNs;  // the length of one frame
};
constexpr FrameClock CgaFrames{16'666'667};
constexpr FrameClock VgaTextFrames{14'268'060};

// The CGA's frame: 262 scan lines, 200 of them shown. Within a line the last 30% is
// horizontal retrace; lines 224 to 239 are the vertical retrace.
constexpr uint64_t CgaLines = 262;
constexpr uint64_t LineNs = CgaFrames.frameNs / CgaLines;
constexpr uint64_t ShownLines = 200;
constexpr uint64_t VerticalRetraceFirstLine = 224;
constexpr uint64_t VerticalRetraceLines = 16;

// Bits of the status port.
constexpr uint8_t AnyRetrace = 0x01;       // horizontal or vertical retrace
constexpr uint8_t VerticalRetrace = 0x08;  // vertical retrace

// The CGA status byte at a moment of emulated time.
uint8_t CgaStatus(uint64_t nowUs);

// Text blink: characters with attribute bit 7 show for 16 frames and hide for 16; the
// cursor blinks twice as fast, 8 frames on and 8 off.
constexpr uint64_t TextBlinkFrames = 16;
constexpr uint64_t CursorBlinkFrames = 8;
constexpr uint8_t BlinkAttr = 0x80;  // the attribute bit that makes a character blink

// What blinks, and whether it shows at a moment.
struct BlinkPhase {
  bool text;    // characters with attribute bit 7 are drawn (else their background only)
  bool cursor;  // the cursor is drawn
  bool operator==(const BlinkPhase&) const = default;
};

bool BlinkVisibleAt(uint64_t us, FrameClock clock);
bool CursorVisibleAt(uint64_t us, FrameClock clock);
// When the text blink next changes phase (the cursor's changes fall on these and halfway).
uint64_t NextBlinkChangeUs(uint64_t us, FrameClock clock);
uint64_t NextCursorChangeUs(uint64_t us, FrameClock clock);
// Whether any of count cells (character/attribute pairs) has the blink bit.
bool AnyCellBlinks(const uint8_t* cells, size_t count);

// The cursor's shape in a character cell: the scan lines a cell has in the mode (14 on the
// monochrome display, 8 on the CGA), and whether the lines start..end draw an underline,
// below the cell's middle, rather than a block.
int CursorCellLines(uint8_t mode);
bool CursorIsUnderline(uint8_t mode, uint8_t start, uint8_t end);

struct Rgb {
  uint8_t r;
  uint8_t g;
  uint8_t b;
  constexpr bool operator==(const Rgb&) const = default;
};

// The sixteen CGA colours, by their number in the attribute byte; brown is AA5500h, not
// the AAAA00h its place in the colour cube would give.
// clang-format off
constexpr Rgb CgaPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},  // black blue green cyan
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},  // red magenta brown grey
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},  // the bright ones
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};
// clang-format on

// How the monochrome display shows an attribute: 00h, 08h, 80h and 88h show nothing;
// foreground 0 on background 7 is reverse video; foreground 1 underlines; bit 3 is
// bright; bit 7 blinks. Every other colour shows as normal text.
struct MonoLook {
  bool visible;    // anything shows at all
  bool reverse;    // dark on light
  bool underline;  // a line under the character
  bool bright;     // high intensity
};
MonoLook MonoLookOf(uint8_t attr);

// A cleared screen: every cell a space in attr (07h, light grey on black, after a mode set).
constexpr uint8_t BlankAttr = 0x07;
void BlankCells(uint8_t* cells, size_t count, uint8_t attr = BlankAttr);

}  // namespace daltrove
