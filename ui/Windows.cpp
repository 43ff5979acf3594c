// Frames, exploding boxes and the window stack.

#include "ui/Windows.h"

#include <algorithm>
#include <string>

#include "platform/Bios.h"
#include "platform/Console.h"
#include "platform/Heap.h"
#include "ui/Faults.h"
#include "ui/Keyboard.h"
#include "ui/Screen.h"

namespace daltrove {

// Draws bordered boxes with the screen layer's WriteAt and PaintAttr and keeps open windows on a
// stack. OpenWindow saves the area to be covered, draws the frame at once or through ExplodeFrame,
// then pushes a record of where that area belongs; CloseWindow puts it back. Each window has one
// block on BlockStack, so the two stacks must move in step: windows close newest first, and a
// block saved over an open window is restored before that window closes.
Window* WindowStack = nullptr;

namespace {

struct FrameChars {
  uint8_t topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight;
};

// clang-format off
constexpr FrameChars FrameStyles[8] = {
//   top-left  top  top-right  left  right  bottom-left  bottom  bottom-right
    { 201,     205, 187,       186,  186,   200,         205,    188 },  // 1 ╔═╗║║╚═╝
    { 218,     196, 191,       179,  179,   192,         196,    217 },  // 2 ┌─┐││└─┘
    { 213,     205, 184,       179,  179,   212,         205,    190 },  // 3 ╒═╕││╘═╛
    { 214,     196, 183,       186,  186,   211,         196,    189 },  // 4 ╓─╖║║╙─╜
    { 220,     220, 220,       219,  219,   223,         223,    223 },  // 5 ▄▄▄██▀▀▀
    { 218,     196, 183,       179,  186,   212,         205,    188 },  // 6 ┌─╖│║╘═╝
    { 219,     223, 219,       219,  219,   219,         220,    219 },  // 7 █▀████▄█
    {  32,      32,  32,        32,   32,    32,          32,     32 },  // 8 spaces
};
// clang-format on

std::string Line(uint8_t first, uint8_t middle, uint8_t count, uint8_t last) {
  // The two extra places are the corners, so a count of 0 still gives a valid line of just first
  // and last.
  std::string line(size_t{count} + 2, static_cast<char>(middle));
  line.front() = static_cast<char>(first);
  line.back() = static_cast<char>(last);
  return line;
}

}  // namespace

void DrawFrame(bool clear, uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
               FrameStyle style, uint8_t frameAttr, uint8_t fillAttr, bool shadow) {
  // Style 1 picks entry 0 and 8 picks entry 7; 9 wraps to entry 0, and 0 becomes 255, which lands
  // on entry 7, the spaces.
  const FrameChars& s = FrameStyles[static_cast<uint8_t>(style - 1) % 8];
  // Cells between the corners: left 10 and right 20 give 9, and Line adds the corners to make 11.
  uint8_t w = static_cast<uint8_t>(right - left - 1);
  WriteAt(Line(s.topLeft, s.top, w, s.topRight), left, top, frameAttr);
  for (uint16_t row = top + 1; row + 1 <= bottom; ++row) {
    WriteAt(std::string(1, static_cast<char>(s.left)), left, row, frameAttr);
    WriteAt(std::string(1, static_cast<char>(s.right)), right, row, frameAttr);
  }
  WriteAt(Line(s.bottomLeft, s.bottom, w, s.bottomRight), left, bottom, frameAttr);
  if (shadow) {
    // The shadow falls two columns right and one row down: for left 10 and right 20 it covers
    // columns 12 to 22 below the box and columns 21 and 22 beside it.
    PaintAttr(left + 2, bottom + 1, w + 2, ShadowAttr);
    for (uint16_t row = top + 1; row <= bottom; ++row) PaintAttr(right + 1, row, 2, ShadowAttr);
  }
  if (clear) {
    // The BIOS counts from 0, so top and left, unchanged, already name the first cell inside the
    // border, and bottom - 2 and right - 2 the last. Scrolling by 0 lines blanks the whole area.
    BiosScrollUp(0, fillAttr, top, left, static_cast<uint8_t>(bottom - 2),
                 static_cast<uint8_t>(right - 2));
  }
}

void ExplodeFrame(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, FrameStyle style,
                  uint8_t frameAttr, uint8_t fillAttr, bool shadow) {
  // Starts as two cells by two about the centre: columns 10 to 20 begin as 15 to 16, then grow to
  // 12 to 19 and 10 to 20.
  int l = left + (right - left + 1) / 2;
  int r = l + 1;
  int t = top + (bottom - top + 1) / 2;
  int b = t + 1;
  // A box narrower or lower than 3 cells starts as the whole box in that direction.
  if (r > right) {
    r = right;
    l = std::max<int>(left, right - 1);
  }
  if (b > bottom) {
    b = bottom;
    t = std::max<int>(top, bottom - 1);
  }
  for (;;) {
    DrawFrame(true, static_cast<uint8_t>(l), static_cast<uint8_t>(t), static_cast<uint8_t>(r),
              static_cast<uint8_t>(b), style, frameAttr, fillAttr, shadow);
    for (int i = 0; i < 30; ++i) {
      // Keys pressed while the box grows are read and dropped; checking KeyAvailable first keeps
      // ReadKeyCode from waiting for one.
      if (KeyAvailable()) ReadKeyCode();
      DelayMs(1);
    }
    // Tested after drawing, so the full-size box is drawn before the return. The steps below stop
    // exactly at each edge, which this test needs in order to end the loop.
    if (l == left && r == right && t == top && b == bottom) return;
    if (l > left) l = l - left <= 3 ? left : l - 3;
    if (r < right) r = right - r <= 3 ? right : r + 3;
    if (t > top) --t;
    if (b < bottom) ++b;
  }
}

void OpenWindow(bool explode, uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                uint8_t fillAttr, FrameStyle style, uint8_t frameAttr) {
  auto* window = static_cast<Window*>(AllocateOrFault(sizeof(Window), fault::Window));
  // The arguments describe the inside of the window, so the saved area adds the frame and its
  // shadow: an inside of columns 10 to 20 and rows 5 to 9 saves columns 9 to 23 and rows 4 to 11.
  // This must come before any drawing, and left and top must be at least 2.
  SaveBlock(left - 1, top - 1, right + 3, bottom + 2);
  SoundOpen();
  uint8_t frameLeft = static_cast<uint8_t>(left - 1);
  uint8_t frameTop = static_cast<uint8_t>(top - 1);
  uint8_t frameRight = static_cast<uint8_t>(right + 1);
  uint8_t frameBottom = static_cast<uint8_t>(bottom + 1);
  if (explode) {
    ExplodeFrame(frameLeft, frameTop, frameRight, frameBottom, style, frameAttr, fillAttr, true);
  } else {
    DrawFrame(true, frameLeft, frameTop, frameRight, frameBottom, style, frameAttr, fillAttr, true);
  }
  *window = Window{frameLeft, frameTop, WindowStack};
  WindowStack = window;
}

void CloseWindow() {
  Window* window = WindowStack;
  if (window == nullptr) return;
  SoundClose();
  // Takes the newest block, which must be the one this window saved, back to the frame's top-left
  // corner.
  RestoreBlock(window->column, window->row);
  WindowStack = window->next;
  Release(window, sizeof(Window));
}

void ResetWindowState() {
  // Only the window records are dropped here; their blocks are on BlockStack, which
  // ResetScreenState clears, so both resets belong together.
  WindowStack = nullptr;
}

}  // namespace daltrove
