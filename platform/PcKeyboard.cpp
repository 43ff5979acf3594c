// Lookups in the keyboard table, the BIOS's choice of a key's pair under the flag
// bytes, the flag word of held modifier keys, and the US layout read back from the table.

#include "platform/PcKeyboard.h"

#include <array>

namespace daltrove {

namespace {

bool IsLetterKey(const PcKeyInfo& info) {
  return info.plain.ch >= 'a' && info.plain.ch <= 'z';
}

// The keypad keys that Num Lock turns into digits and the decimal point.
bool IsNumLockKey(PcKey key) {
  uint16_t code = static_cast<uint16_t>(key);
  return code >= 0x47 && code <= 0x53 && key != PcKey::KeypadMinus && key != PcKey::KeypadPlus;
}

struct Modifier {
  PcKey key;
  ModifierKey modifier;
};

// clang-format off
constexpr Modifier Modifiers[] = {
    { PcKey::LeftShift,  ModifierKey::LeftShift  }, { PcKey::RightShift, ModifierKey::RightShift },
    { PcKey::LeftCtrl,   ModifierKey::LeftCtrl   }, { PcKey::RightCtrl,  ModifierKey::RightCtrl  },
    { PcKey::LeftAlt,    ModifierKey::LeftAlt    }, { PcKey::RightAlt,   ModifierKey::RightAlt   },
    { PcKey::CapsLock,   ModifierKey::CapsLock   }, { PcKey::NumLock,    ModifierKey::NumLock    },
    { PcKey::ScrollLock, ModifierKey::ScrollLock },
};
// clang-format on

// The US layout as the table types it: for each ASCII character the first key, in the
// table's order, whose plain or else shifted pair gives it. The main keys come before the
// keypad, so '*' is Shift+8 and '-' the main row's minus.
struct UsLayout {
  std::array<UsKey, 128> keys{};
  UsLayout() {
    keys.fill({PcKey::None, false});
    for (const PcKeyInfo& info : PcKeys) {
      for (bool shift : {false, true}) {
        KeyPair pair = shift ? info.shift : info.plain;
        if (pair == NoPair || pair.ch == 0 || pair.ch >= 0x80) continue;
        UsKey& slot = keys[pair.ch];
        if (slot.key == PcKey::None) slot = {info.key, shift};
      }
    }
  }
};

const UsLayout& Layout() {
  static const UsLayout layout;
  return layout;
}

}  // namespace

PcKey PcKeyOfUsage(uint16_t usage) {
  for (const PcKeyInfo& info : PcKeys) {
    if (info.usage == usage) return info.key;
  }
  return PcKey::None;
}

PcKey PcKeyOfCode(std::string_view code) {
  for (const PcKeyInfo& info : PcKeys) {
    if (info.code == code) return info.key;
  }
  return PcKey::None;
}

std::optional<KeyPair> BiosKeystroke(PcKey key, uint16_t flags) {
  const PcKeyInfo* info = FindPcKey(key);
  if (info == nullptr) return std::nullopt;
  KeyPair pair;
  if (flags & AltKey) {
    pair = info->alt;
  } else if (flags & CtrlKey) {
    pair = info->ctrl;
  } else {
    bool shifted = (flags & ShiftKeys) != 0;
    if (IsLetterKey(*info) && (flags & CapsLockState)) shifted = !shifted;
    if (IsNumLockKey(key) && (flags & NumLockState)) shifted = !shifted;
    pair = shifted ? info->shift : info->plain;
  }
  if (pair == NoPair) return std::nullopt;
  return pair;
}

std::optional<ModifierKey> ModifierOf(PcKey key) {
  for (const Modifier& entry : Modifiers) {
    if (entry.key == key) return entry.modifier;
  }
  return std::nullopt;
}

uint16_t ShiftFlagWord(uint16_t held, uint16_t locks) {
  auto down = [held](ModifierKey key) { return (held & HeldBit(key)) != 0; };
  uint16_t flags = locks & LockStates;
  if (down(ModifierKey::RightShift)) flags |= RightShift;
  if (down(ModifierKey::LeftShift)) flags |= LeftShift;
  if (down(ModifierKey::LeftCtrl) || down(ModifierKey::RightCtrl)) flags |= CtrlKey;
  if (down(ModifierKey::LeftAlt) || down(ModifierKey::RightAlt)) flags |= AltKey;
  if (down(ModifierKey::LeftCtrl)) flags |= LeftCtrl;
  if (down(ModifierKey::LeftAlt)) flags |= LeftAlt;
  if (down(ModifierKey::ScrollLock)) flags |= ScrollLockKey;
  if (down(ModifierKey::NumLock)) flags |= NumLockKey;
  if (down(ModifierKey::CapsLock)) flags |= CapsLockKey;
  return flags;
}

bool HeldModifiers::Press(PcKey key) {
  std::optional<ModifierKey> modifier = ModifierOf(key);
  if (!modifier) return false;
  held_ = static_cast<uint16_t>(held_ | HeldBit(*modifier));
  return true;
}

bool HeldModifiers::Release(PcKey key) {
  std::optional<ModifierKey> modifier = ModifierOf(key);
  if (!modifier) return false;
  held_ = static_cast<uint16_t>(held_ & ~HeldBit(*modifier));
  return true;
}

UsKey UsKeyOf(char ch) {
  auto code = static_cast<uint8_t>(ch);
  if (code >= 0x80) return {PcKey::None, false};
  return Layout().keys[code];
}

uint8_t UsScanOf(char ch) {
  if (ch >= 1 && ch <= 26 && UsKeyOf(ch).key == PcKey::None) {
    return UsScanOf(static_cast<char>('a' + ch - 1));  // Ctrl with a letter
  }
  return ScanOf(UsKeyOf(ch).key);
}

}  // namespace daltrove
