// The page's keyboard: the browser's key events turned into what the PC's keyboard gives
// (BIOS keystrokes, the flag word, Ctrl-Break) through the shared key table, queued until
// the program waits, and which keys the page keeps from the browser.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/PcKeyboard.h"

namespace daltrove {

// One key event as the browser reports it.
struct DomKey {
  std::string_view code;  // KeyboardEvent.code: which key, whatever the layout
  char32_t text;          // KeyboardEvent.key when it is one character, else 0
  uint16_t locks;         // the LockStates bits that are on (getModifierState)
  bool altGraph;          // AltGraph held: the text is what the layout types with it
  bool composing;         // part of a character being composed (a dead key, an input method)
  bool meta;              // the system's own modifier held: the key is the browser's
  bool repeat;            // the key is held down and repeats (it types again, as on the PC)
};

// What the PC's keyboard hands the machine.
struct KeyInput {
  enum class Kind : uint8_t { Keystroke, Flags, CtrlBreak };
  Kind kind;
  KeyPair pair;    // Keystroke: what the BIOS stores
  uint16_t flags;  // Flags: the new flag word, 0040:0017 low, 0040:0018 high
  bool operator==(const KeyInput&) const = default;
};

class PageKeyboard {
 public:
  // A key went down (again, when it repeats) or up; true when the page keeps it from the
  // browser (preventDefault), so that the browser does not act on a key the program reads.
  bool KeyDown(const DomKey& key);
  bool KeyUp(const DomKey& key);
  // The page lost the keyboard: every key counts as released.
  void Blur();

  bool Pending() const { return !queue_.empty(); }
  // What to hand the machine now, in order: everything queued up to and including the
  // first change of the flag word. The rest waits for the program's next wait, so that it
  // sees a modifier go down even when its release came at once.
  std::vector<KeyInput> TakeBatch();
  // A new run: nothing queued, and the machine's flag word is set to Flags() afresh.
  void Clear() {
    queue_.clear();
    queuedFlags_ = Flags();
  }
  uint16_t Flags() const { return held_.Flags(); }

 private:
  void NoteFlags();

  HeldModifiers held_;
  uint16_t queuedFlags_ = 0;  // the flag word as the queue leaves it
  std::deque<KeyInput> queue_;
};

}  // namespace daltrove
