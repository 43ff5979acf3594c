// The page's keyboard: the browser's key events turned into what the PC's keyboard gives
// (BIOS keystrokes, the flag word, Ctrl-Break) through the shared key table, and which keys
// the page keeps from the browser.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/HostInput.h"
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
  std::string_view name;  // KeyboardEvent.key: for a key that names no code (a phone's)
};

class PageKeyboard {
 public:
  // A key went down (again, when it repeats) or up; true when the page keeps it from the
  // browser (preventDefault), so that the browser does not act on a key the program reads.
  bool KeyDown(const DomKey& key);
  bool KeyUp(const DomKey& key);
  // The page lost the keyboard: every key counts as released.
  void Blur();
  // A key of the page's own strip was tapped: it goes down and up.
  void Tap(PcKey key);
  // A character came as text with no key (a phone's keyboard into the page's text input).
  void Typed(char32_t text);

  bool Pending() const { return !given_.empty(); }
  // What the keys gave since the last call, in order, for the host's input queue.
  std::vector<HostInput> Take();
  // A new run: nothing given, and the machine's flag word is set to Flags() afresh.
  void Clear() {
    given_.clear();
    givenFlags_ = Flags();
  }
  uint16_t Flags() const { return held_.Flags(); }

 private:
  void NoteFlags();

  HeldModifiers held_;
  uint16_t givenFlags_ = 0;       // the flag word as what was given leaves it
  std::vector<HostInput> given_;  // not yet taken
};

}  // namespace daltrove
