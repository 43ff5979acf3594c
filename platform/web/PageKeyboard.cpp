// The page's keyboard. A key that types a character takes that character from the browser
// (so any layout types what its keys say) and its scan code from the key's place; the
// other keys, and every key with Ctrl or Alt, give what the BIOS stores for them.

#include "platform/web/PageKeyboard.h"

#include <optional>

#include "platform/Cp437.h"

namespace daltrove {

namespace {

// Keys the browser keeps although the PC has them: reload, full screen, developer tools.
bool LeftToBrowser(PcKey key) {
  return key == PcKey::F5 || key == PcKey::F11 || key == PcKey::F12;
}

// Alt alone would open the browser's menu bar in some browsers; the program reads it.
bool IsAlt(PcKey key) {
  return key == PcKey::LeftAlt || key == PcKey::RightAlt;
}

// The browser's copy and paste keys (Ctrl+C, Ctrl+Insert; Ctrl+V, Ctrl+Shift+V,
// Shift+Insert): the page copies the selection and types the clipboard in from the
// browser's own copy and paste; the program never sees them.
bool IsClipboardKey(PcKey key, uint16_t flags, bool altGraph) {
  bool shift = (flags & ShiftKeys) != 0;
  bool ctrl = (flags & CtrlKey) != 0 && !altGraph;
  if ((flags & AltKey) != 0 && !altGraph) return false;
  if (ctrl) return key == PcKey::C || key == PcKey::V || (key == PcKey::Insert && !shift);
  return shift && key == PcKey::Insert;
}

// The page keeps a key it hands the machine, except browser shortcuts: Ctrl with a key
// (AltGraph, which some systems report as Ctrl and Alt, is a character) and the keys above.
bool Keeps(PcKey key, uint16_t flags, bool altGraph) {
  bool ctrl = (flags & CtrlKey) != 0 && !altGraph;
  return !ctrl && !LeftToBrowser(key);
}

std::optional<KeyPair> TypedPair(const DomKey& dom, PcKey key) {
  if (dom.text < 0x20 || dom.text == 0x7F) return std::nullopt;
  int ch = UnicodeToCp437(dom.text);
  if (ch <= 0) return std::nullopt;
  // A key the table does not name (a phone's keyboard) gets the US key's scan code.
  uint8_t scan = key != PcKey::None ? ScanOf(key)
                 : dom.text < 0x80  ? UsScanOf(static_cast<char>(dom.text))
                                    : 0;
  return KeyPair{static_cast<uint8_t>(ch), scan};
}

// The key by its code; a key that names none but types nothing (a phone keyboard's Enter
// or Backspace) by its name, where that is a code too.
PcKey KeyOf(const DomKey& dom) {
  PcKey key = PcKeyOfCode(dom.code);
  if (key == PcKey::None && dom.text == 0) key = PcKeyOfCode(dom.name);
  return key;
}

}  // namespace

bool PageKeyboard::KeyDown(const DomKey& dom) {
  if (dom.meta || dom.composing) return false;
  PcKey key = KeyOf(dom);
  held_.SetLocks(dom.locks);
  if (held_.Press(key)) {
    NoteFlags();
    return IsAlt(key);
  }
  NoteFlags();  // a lock that changed while the page had no keyboard
  uint16_t flags = held_.Flags();
  bool withModifier = (flags & (CtrlKey | AltKey)) != 0 && !dom.altGraph;
  if (IsCtrlBreak(key, flags)) {
    given_.push_back(HostInput::CtrlBreak());
    return true;
  }
  if (IsClipboardKey(key, flags, dom.altGraph)) return false;
  std::optional<KeyPair> pair =
      withModifier || dom.text == 0 ? BiosKeystroke(key, flags) : TypedPair(dom, key);
  if (!pair) return false;
  given_.push_back(HostInput::Keystroke(*pair));
  return Keeps(key, flags, dom.altGraph);
}

bool PageKeyboard::KeyUp(const DomKey& dom) {
  if (dom.meta) return false;
  PcKey key = KeyOf(dom);
  held_.SetLocks(dom.locks);
  if (held_.Release(key)) {
    NoteFlags();
    return IsAlt(key);
  }
  NoteFlags();
  return BiosKeystroke(key, held_.Flags()).has_value() && Keeps(key, held_.Flags(), dom.altGraph) &&
         !IsClipboardKey(key, held_.Flags(), dom.altGraph);
}

void PageKeyboard::Tap(PcKey key) {
  std::optional<KeyPair> pair = BiosKeystroke(key, held_.Flags());
  if (pair) given_.push_back(HostInput::Keystroke(*pair));
}

void PageKeyboard::Typed(char32_t text) {
  std::optional<KeyPair> pair = TypedPair(DomKey{.text = text}, PcKey::None);
  if (pair) given_.push_back(HostInput::Keystroke(*pair));
}

void PageKeyboard::Blur() {
  held_.ReleaseAll();
  NoteFlags();
}

void PageKeyboard::NoteFlags() {
  uint16_t flags = held_.Flags();
  if (flags == givenFlags_) return;
  givenFlags_ = flags;
  given_.push_back(HostInput::FlagWord(flags));
}

std::vector<HostInput> PageKeyboard::Take() {
  std::vector<HostInput> taken;
  taken.swap(given_);
  return taken;
}

}  // namespace daltrove
