// The display as every host shows it: the CGA's timing (the status port 3DAh and the
// text blink, both functions of emulated time), its sixteen colours, how the monochrome
// display reads an attribute, and the blank cell a cleared screen holds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace daltrove {

// 60 frames a second of 262 scan lines, 200 of them shown. Within a line the last 30% is
// horizontal retrace; lines 224 to 239 are the vertical retrace.
constexpr uint64_t FrameNs = 16'666'667;
constexpr uint64_t LineNs = FrameNs / 262;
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
bool BlinkVisibleAt(uint64_t us);
// Whether any of count cells (character/attribute pairs) has the blink bit.
bool AnyCellBlinks(const uint8_t* cells, size_t count);
bool CursorVisibleAt(uint64_t us);
// When the text blink next changes phase (the cursor's changes fall on these and halfway).
uint64_t NextBlinkChangeUs(uint64_t us);
uint64_t NextCursorChangeUs(uint64_t us);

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
