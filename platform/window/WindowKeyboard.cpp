// The window's keyboard: modifier and lock keys into the flag word, every other key
// paired with the text that SDL sends right behind it.

#include "platform/window/WindowKeyboard.h"

#include "platform/Cp437.h"

namespace daltrove {

namespace {

// The next code point of the text SDL gave, whole, from at on, through the one UTF-8
// reader; what is broken is passed over.
bool NextCodePoint(std::string_view text, size_t& at, char32_t& codePoint) {
  while (at < text.size()) {
    Utf8Step step = DecodeUtf8(text, at);
    if (step.kind == Utf8Step::Incomplete) return false;  // cut off at the end
    at += step.length;
    if (step.kind == Utf8Step::CodePoint) {
      codePoint = step.codePoint;
      return true;
    }
  }
  return false;
}

bool IsPrintable(uint8_t ch) {
  return ch >= 0x20 && ch != 0x7F;
}

bool IsEnter(PcKey key) {
  return key == PcKey::Enter || key == PcKey::KeypadEnter;
}

// The terminal's copy and paste keys under the flag word; 0 for any other key.
uint8_t ClipboardAction(PcKey key, uint16_t flags) {
  bool shift = (flags & ShiftKeys) != 0;
  bool ctrl = (flags & CtrlKey) != 0;
  if ((flags & AltKey) != 0) return 0;
  if ((ctrl && shift && key == PcKey::C) || (ctrl && !shift && key == PcKey::Insert))
    return CopySelection;
  if ((ctrl && shift && key == PcKey::V) || (shift && !ctrl && key == PcKey::Insert))
    return PasteClipboard;
  return 0;
}

}  // namespace

void WindowKeyboard::TakeLocks(uint16_t mod) {
  uint16_t locks = 0;
  if (mod & KMOD_NUM) locks |= NumLockState;
  if (mod & KMOD_CAPS) locks |= CapsLockState;
  if (mod & KMOD_SCROLL) locks |= ScrollLockState;
  held_.SetLocks(locks);
}

void WindowKeyboard::FlagsChanged(uint16_t before, std::vector<HostInput>& out) {
  if (Flags() != before) out.push_back(HostInput::FlagWord(Flags()));
}

void WindowKeyboard::Store(KeyPair pair, std::vector<HostInput>& out) {
  if (pair != NoPair) out.push_back(HostInput::Keystroke(pair));
}

// Characters that code page 437 lacks are dropped: the PC could not have typed them.
void WindowKeyboard::StoreCharacter(char32_t codePoint, uint8_t scan, std::vector<HostInput>& out) {
  int code = UnicodeToCp437(codePoint);
  if (code >= 0) Store({static_cast<uint8_t>(code), scan}, out);
}

void WindowKeyboard::KeyDown(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t mod, bool repeat,
                             std::vector<HostInput>& out) {
  uint16_t before = Flags();
  TakeLocks(mod);
  PcKey key = PcKeyOfUsage(static_cast<uint16_t>(scancode));
  bool modifier = held_.Press(key);
  FlagsChanged(before, out);
  pending_ = Pending::Swallow;
  pendingKey_ = key;
  pendingKeycode_ = keycode;
  if (modifier) {
    pending_ = Pending::None;
    return;
  }
  uint16_t flags = Flags();
  bool alt = (flags & AltKey) != 0;
  bool ctrl = (flags & CtrlKey) != 0;
  if (IsCtrlBreak(key, flags)) {
    out.push_back(HostInput::CtrlBreak());
    return;
  }
  if ((alt && IsEnter(key)) || key == PcKey::F11) {
    if (!repeat) out.push_back(HostInput::HostAction(ToggleFullScreen));
    return;
  }
  if (uint8_t action = ClipboardAction(key, flags)) {
    if (!repeat) out.push_back(HostInput::HostAction(action));
    return;
  }
  std::optional<KeyPair> pair = BiosKeystroke(key, flags);
  if (alt && !ctrl && (flags & LeftAlt) == 0) {
    // Right Alt alone may be the layout's AltGr: its text decides.
    pending_ = Pending::AltGr;
    altPair_ = pair.value_or(NoPair);
    return;
  }
  if (alt || ctrl) {
    if (pair) Store(*pair, out);
    return;
  }
  if (key == PcKey::None || (pair && IsPrintable(pair->ch))) {
    pending_ = Pending::Text;
    return;
  }
  if (pair) Store(*pair, out);
}

void WindowKeyboard::KeyUp(SDL_Scancode scancode, uint16_t mod, std::vector<HostInput>& out) {
  uint16_t before = Flags();
  TakeLocks(mod);
  held_.Release(PcKeyOfUsage(static_cast<uint16_t>(scancode)));
  FlagsChanged(before, out);
}

// The text Alt sends with a key is the key's own character, or, where the layout's key is
// the US one, its shifted character too (Alt+Shift+1's "!"); AltGr's is another.
bool WindowKeyboard::IsStrayText(char32_t codePoint) const {
  auto base = static_cast<char32_t>(pendingKeycode_);
  auto upper = [](char32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
  if (codePoint == base || (base < 0x80 && upper(codePoint) == upper(base))) return true;
  const PcKeyInfo* info = FindPcKey(pendingKey_);
  if (info == nullptr || info->plain == NoPair || base != info->plain.ch) return false;
  return info->shift != NoPair && codePoint == info->shift.ch;
}

void WindowKeyboard::Text(std::string_view utf8, std::vector<HostInput>& out) {
  Pending pending = pending_;
  pending_ = Pending::None;
  if (pending == Pending::Swallow) return;
  size_t at = 0;
  char32_t codePoint = 0;
  if (!NextCodePoint(utf8, at, codePoint)) return;
  if (pending == Pending::AltGr && IsStrayText(codePoint)) {
    Store(altPair_, out);
    return;
  }
  // The first character is the key's; any more (a composed sequence) come with scan code
  // 0, as characters that no key typed.
  uint8_t scan = pending == Pending::None ? 0 : ScanOf(pendingKey_);
  do {
    StoreCharacter(codePoint, scan, out);
    scan = 0;
  } while (NextCodePoint(utf8, at, codePoint));
}

void WindowKeyboard::EndOfEvents(std::vector<HostInput>& out) {
  if (pending_ != Pending::AltGr) return;
  Store(altPair_, out);
  pending_ = Pending::Swallow;
}

void WindowKeyboard::FocusLost(std::vector<HostInput>& out) {
  uint16_t before = Flags();
  held_.ReleaseAll();
  pending_ = Pending::None;
  FlagsChanged(before, out);
}

void WindowKeyboard::Locks(uint16_t mod, std::vector<HostInput>& out) {
  uint16_t before = Flags();
  TakeLocks(mod);
  FlagsChanged(before, out);
}

}  // namespace daltrove
