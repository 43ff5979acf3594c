// The terminal's input bytes as the PC keyboard would have typed them. Escape sequences of
// xterm, VTE, rxvt, the Linux console, tmux/screen and PuTTY, the kitty keyboard protocol,
// UTF-8 text and control bytes become the BIOS's (character, scan code) pairs; modifier
// key events and the terminal's answers to the start-up queries come out as events too.
// Time is passed in, never read: a lone Esc is a key once EscTimeoutUs have passed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PcKeyboard.h"

namespace daltrove {

// The modifier bits of the kitty protocol (its field carries them plus one).
namespace kitty {
constexpr int Shift = 1;
constexpr int Alt = 2;
constexpr int Ctrl = 4;
constexpr int Meta = 32;
constexpr int CapsLock = 64;
constexpr int NumLock = 128;
}  // namespace kitty

struct InputEvent {
  enum class Kind : uint8_t {
    Keystroke,         // ch and scan, for the BIOS keyboard buffer
    ModifierPress,     // modifier went down (kitty)
    ModifierRelease,   // modifier went up (kitty)
    KeyModifiers,      // value: the kitty modifier bits a key event reported
    FocusLost,         // the terminal lost the keyboard focus
    FocusGained,       // and got it back
    KittyFlags,        // value: the keyboard-protocol flags the terminal reported
    DeviceAttributes,  // the answer to the device-attributes request
    ModeReport,        // mode, value: the answer to a mode request (1 set, 2 reset)
    CursorReport,      // mode, value: the row and column of an awaited cursor report
  };
  Kind kind;
  uint8_t ch = 0;    // Keystroke: character code, 0 for an extended key
  uint8_t scan = 0;  // Keystroke: scan code
  ModifierKey modifier = ModifierKey::LeftShift;  // ModifierPress, ModifierRelease
  int value = 0;  // KeyModifiers, KittyFlags, ModeReport, CursorReport
  int mode = 0;   // ModeReport, CursorReport

  static InputEvent Key(uint8_t ch, uint8_t scan) { return {Kind::Keystroke, ch, scan}; }
  bool operator==(const InputEvent&) const = default;
};

// The DEC private modes the start-up asks about: autowrap (DECAWM) and the cursor shown
// (DECTCEM).
constexpr int AutowrapMode = 7;
constexpr int CursorShownMode = 25;

// The answer to a mode request (DECRPM): 1 set, 2 reset, 3 permanently set, 4 permanently
// reset, 0 a mode the terminal does not know, which keeps its usual setting, on.
constexpr bool ModeReportSaysSet(int value) {
  return value != 2 && value != 4;
}

class KeyDecoder {
 public:
  static constexpr uint64_t EscTimeoutUs = 25'000;  // silence after which Esc is a key
  static constexpr size_t MaxSequence = 64;         // a longer unfinished sequence is dropped

  // Takes bytes read at nowUs; complete keys and answers are appended to out.
  void Feed(const uint8_t* bytes, size_t count, uint64_t nowUs, std::vector<InputEvent>& out);
  // Settles an unfinished sequence once EscTimeoutUs of silence have passed: a lone Esc
  // is the Esc key, anything longer is dropped.
  void Expire(uint64_t nowUs, std::vector<InputEvent>& out);
  // When Expire has something to settle; UINT64_MAX when nothing waits.
  uint64_t DeadlineUs() const;
  // Cursor position reports (CSI row ; column R) are on their way: the next count of them
  // are those reports, not F3 with modifiers, which they look like in row 1. Awaited
  // until they come or the device attributes, which the terminal sends after them, do.
  void AwaitCursorReports(int count) { cursorReportsDue_ = count; }
  size_t PendingBytes() const { return pending_.size(); }

 private:
  void Decode(bool timedOut, std::vector<InputEvent>& out);

  std::string pending_;       // bytes of a sequence not yet complete
  uint64_t lastByteUs_ = 0;   // when the last of them came
  int cursorReportsDue_ = 0;  // cursor position reports still awaited
};

}  // namespace daltrove
