// The window's keyboard as the PC's: SDL's key and text events, taken in without any call
// to SDL, become BIOS keystrokes and flag bytes. The physical key gives the scan code and,
// through the shared key table, the pair of the keys that type no character; the layout's
// text gives the character of the others, so that every layout types its own letters.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/HostInput.h"
#include "platform/PcKeyboard.h"

namespace daltrove {

// The window's own keys, which the program never sees: Alt+Enter and F11, with any
// modifiers, switch full screen; Ctrl+Shift+C and Ctrl+Insert copy the selection,
// Ctrl+Shift+V and Shift+Insert paste, as in a terminal.
constexpr uint8_t ToggleFullScreen = 1;
constexpr uint8_t CopySelection = 2;
constexpr uint8_t PasteClipboard = 3;

class WindowKeyboard {
 public:
  // A key went down (or repeats, as the BIOS typematic stores each repeat): scancode is the
  // physical key, keycode the layout's character for it without modifiers, mod SDL's
  // modifier state, of which only the lock states are taken (the modifier keys themselves
  // are followed key by key, so that left and right are told apart).
  void KeyDown(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t mod, bool repeat,
               std::vector<HostInput>& out);
  void KeyUp(SDL_Scancode scancode, uint16_t mod, std::vector<HostInput>& out);
  // The text the layout typed, UTF-8: it belongs to the key that went down last.
  void Text(std::string_view utf8, std::vector<HostInput>& out);
  // No event is left in the queue: SDL puts a key's text right behind it, so a key with
  // right Alt that got none is Alt with the key.
  void EndOfEvents(std::vector<HostInput>& out);
  // The window lost the keyboard: every key counts as released (the locks stay).
  void FocusLost(std::vector<HostInput>& out);
  // The lock states changed outside a key event (the window got the keyboard back).
  void Locks(uint16_t mod, std::vector<HostInput>& out);

  uint16_t Flags() const { return held_.Flags(); }

 private:
  // What the text after a key is for.
  enum class Pending : uint8_t {
    None,     // no key is waiting: text comes with scan code 0
    Text,     // the key types its character from the text
    AltGr,    // right Alt with the key: AltGr's character if the text is one, else Alt
    Swallow,  // the key is stored already (Alt, Ctrl): its text is dropped
  };

  void TakeLocks(uint16_t mod);
  void Store(KeyPair pair, std::vector<HostInput>& out);
  void StoreCharacter(char32_t codePoint, uint8_t scan, std::vector<HostInput>& out);
  void FlagsChanged(uint16_t before, std::vector<HostInput>& out);
  bool IsStrayText(char32_t codePoint) const;

  HeldModifiers held_;
  Pending pending_ = Pending::None;
  PcKey pendingKey_ = PcKey::None;  // the key the pending text is for
  SDL_Keycode pendingKeycode_ = 0;  // its character on the layout
  KeyPair altPair_{};               // for AltGr: what Alt with the key stores
};

}  // namespace daltrove
