// The key decoder: the terminal's names for keys (CSI n ~, kitty's numbers) turned into PC
// keys, whose pairs the PC keyboard table gives; then the parsers of control bytes, UTF-8,
// ESC-prefixed Alt keys, CSI and SS3 sequences, and the kitty protocol's CSI u.

#include "platform/terminal/KeyDecoder.h"

#include <optional>
#include <string_view>

#include "platform/Cp437.h"

namespace daltrove {

namespace {

// ---------------------------------------------------------------------------------------
// Keys, as the PC keyboard table gives them

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

Modifiers FromBits(int bits) {
  return {(bits & kitty::Shift) != 0, (bits & kitty::Ctrl) != 0,
          (bits & (kitty::Alt | kitty::Meta)) != 0};
}

uint16_t FlagsOf(Modifiers mods) {
  return static_cast<uint16_t>((mods.shift ? LeftShift : 0) | (mods.ctrl ? CtrlKey : 0) |
                               (mods.alt ? AltKey : 0));
}

void Emit(std::vector<InputEvent>& out, KeyPair pair) {
  out.push_back(InputEvent::Key(pair.ch, pair.scan));
}

void EmitKey(std::vector<InputEvent>& out, PcKey key, uint16_t flags) {
  if (auto pair = BiosKeystroke(key, flags)) Emit(out, *pair);
}

void EmitSpecial(std::vector<InputEvent>& out, PcKey key, Modifiers mods) {
  EmitKey(out, key, FlagsOf(mods));
}

// A printable ASCII character's key on the US layout, pressed with the flags: Alt with a
// letter gives 0 and its scan code, Ctrl with a letter its control character.
std::optional<KeyPair> WithKeyOf(uint8_t ascii, uint16_t flags) {
  if (ascii >= 0x80) return std::nullopt;
  return BiosKeystroke(UsKeyOf(static_cast<char>(ascii)).key, flags);
}

// A control byte as typed: Backspace, Tab and Enter, or Ctrl with the key of the
// character the byte stands for (01h Ctrl+A, 1Ch Ctrl+\, 00h Ctrl+2).
KeyPair ControlByte(uint8_t byte) {
  switch (byte) {
    case 0x08:
    case 0x7F:
      return PlainPair(PcKey::Backspace);
    case 0x09:
      return PlainPair(PcKey::Tab);
    case 0x0D:
      return PlainPair(PcKey::Enter);
    default:
      break;
  }
  uint8_t ascii = static_cast<uint8_t>(byte | 0x40);
  if (ascii >= 'A' && ascii <= 'Z') ascii = static_cast<uint8_t>(ascii + 32);
  if (ascii == '^') ascii = '6';
  if (ascii == '_') ascii = '-';
  return WithKeyOf(ascii, CtrlKey).value_or(KeyPair{byte, 0});
}

// The character Shift makes of an unshifted character on the US layout.
char32_t UsShift(char32_t c) {
  if (c >= 0x80) return c;
  UsKey key = UsKeyOf(static_cast<char>(c));
  if (key.key == PcKey::None || key.shift) return c;
  auto pair = BiosKeystroke(key.key, LeftShift);
  return pair && pair->ch != 0 ? pair->ch : c;
}

// A typed character: its CP437 code and the scan code of the key that typed it, where the
// terminal names the key (kitty), else of the character's key on a US keyboard.
void EmitText(std::vector<InputEvent>& out, char32_t codePoint, int key) {
  int code = UnicodeToCp437(codePoint);
  if (code < 0) return;
  uint8_t scan = 0;
  if (key > 0) {
    if (key < 0x80) scan = UsScanOf(static_cast<char>(key));
  } else if (codePoint < 0x80) {
    scan = UsScanOf(static_cast<char>(codePoint));
  }
  Emit(out, {static_cast<uint8_t>(code), scan});
}

// The numbers of CSI n ~: VT220, xterm, rxvt, PuTTY and the Linux console. Numbers 25 to
// 34 are Shift+F3 to Shift+F10 on rxvt (F13 to F20 of the VT220).
struct TildeKey {
  int number;
  PcKey key;
  bool shift;
};
// clang-format off
constexpr TildeKey TildeKeys[] = {
    {  1, PcKey::Home,   false }, {  2, PcKey::Insert, false }, {  3, PcKey::Delete, false },
    {  4, PcKey::End,    false }, {  5, PcKey::PgUp,   false }, {  6, PcKey::PgDn,   false },
    {  7, PcKey::Home,   false }, {  8, PcKey::End,    false },
    { 11, PcKey::F1,     false }, { 12, PcKey::F2,     false }, { 13, PcKey::F3,     false },
    { 14, PcKey::F4,     false }, { 15, PcKey::F5,     false }, { 17, PcKey::F6,     false },
    { 18, PcKey::F7,     false }, { 19, PcKey::F8,     false }, { 20, PcKey::F9,     false },
    { 21, PcKey::F10,    false }, { 23, PcKey::F11,    false }, { 24, PcKey::F12,    false },
    { 25, PcKey::F3,     true  }, { 26, PcKey::F4,     true  }, { 28, PcKey::F5,     true  },
    { 29, PcKey::F6,     true  }, { 31, PcKey::F7,     true  }, { 32, PcKey::F8,     true  },
    { 33, PcKey::F9,     true  }, { 34, PcKey::F10,    true  },
};
// clang-format on

// The kitty protocol's numbers for keys that type no text.
constexpr int KittyEscape = 27;
constexpr int KittyEnter = 13;
constexpr int KittyTab = 9;
constexpr int KittyBackspace = 127;
constexpr int KittyCapsLock = 57358;
constexpr int KittyScrollLock = 57359;
constexpr int KittyNumLock = 57360;
constexpr int KittyKeypad0 = 57399;      // the keypad, from KP_0 on
constexpr int KittyKeypadEqual = 57415;  // no PC key: typed as the main row's =
constexpr int KittyKeypadSeparator = 57416;
constexpr int KittyKeypadBegin = 57427;  // the last keypad key
constexpr int KittyLeftShift = 57441;
constexpr int KittyIsoLevel5 = 57454;
constexpr int PrivateUseFirst = 57344;
constexpr int PrivateUseLast = 63743;

// Kitty's keypad keys from KP_0 on: the PC key, and whether Num Lock makes it type (the
// digits and the point come as KP_0 to KP_DECIMAL with Num Lock on, as KP_LEFT to KP_BEGIN
// with it off).
struct KittyKeypadKey {
  PcKey key;
  bool numLock;
};
// clang-format off
constexpr KittyKeypadKey KittyKeypad[] = {
    { PcKey::Keypad0,      true  }, { PcKey::Keypad1,       true  }, { PcKey::Keypad2,      true  },
    { PcKey::Keypad3,      true  }, { PcKey::Keypad4,       true  }, { PcKey::Keypad5,      true  },
    { PcKey::Keypad6,      true  }, { PcKey::Keypad7,       true  }, { PcKey::Keypad8,      true  },
    { PcKey::Keypad9,      true  }, { PcKey::KeypadDecimal, true  }, { PcKey::KeypadDivide, false },
    { PcKey::KeypadMultiply, false }, { PcKey::KeypadMinus, false }, { PcKey::KeypadPlus,   false },
    { PcKey::KeypadEnter,  false }, { PcKey::None,          false }, { PcKey::None,         false },
    { PcKey::Keypad4,      false }, { PcKey::Keypad6,       false }, { PcKey::Keypad8,      false },
    { PcKey::Keypad2,      false }, { PcKey::Keypad9,       false }, { PcKey::Keypad3,      false },
    { PcKey::Keypad7,      false }, { PcKey::Keypad1,       false }, { PcKey::Keypad0,      false },
    { PcKey::KeypadDecimal, false }, { PcKey::Keypad5,      false },
};
// The kitty numbers of the modifier keys from LEFT_SHIFT on; -1 for Super, Hyper and Meta.
constexpr int KittyModifierKeys[] = {
    static_cast<int>(ModifierKey::LeftShift), static_cast<int>(ModifierKey::LeftCtrl),
    static_cast<int>(ModifierKey::LeftAlt),   -1, -1, -1,
    static_cast<int>(ModifierKey::RightShift), static_cast<int>(ModifierKey::RightCtrl),
    static_cast<int>(ModifierKey::RightAlt),  -1, -1, -1,
    static_cast<int>(ModifierKey::RightAlt),  -1,  // ISO level 3 shift is AltGr
};
// clang-format on

// The keypad's comma of the VT220 (kitty's KP_SEPARATOR, SS3 l): the PC's keypad point key.
constexpr KeyPair KeypadComma{',', ScanOf(PcKey::KeypadDecimal)};

// ---------------------------------------------------------------------------------------
// Sequences

// How far a parser got: consumed bytes are settled (decoded or dropped); incomplete means
// more bytes may still come.
struct Step {
  size_t consumed;
  bool incomplete;
};

constexpr Step Incomplete{0, true};
Step Done(size_t consumed) {
  return {consumed, false};
}

// The parameters of a control sequence: fields split by ';', sub-fields by ':'.
struct Params {
  static constexpr int MaxFields = 4;
  static constexpr int MaxSubs = 8;
  int fields = 0;
  int subs[MaxFields] = {};
  int value[MaxFields][MaxSubs] = {};  // -1 where the sub-field is empty
  bool valid = true;

  int Get(int field, int sub, int fallback) const {
    if (field >= fields || sub >= subs[field] || value[field][sub] < 0) return fallback;
    return value[field][sub];
  }
};

Params Invalid(Params p) {
  p.valid = false;
  return p;
}

Params ParseParams(std::string_view text) {
  Params p;
  if (text.empty()) return p;
  p.fields = 1;
  p.subs[0] = 1;
  p.value[0][0] = -1;
  for (char c : text) {
    int& field = p.fields;
    if (c == ';') {
      if (field == Params::MaxFields) return Invalid(p);
      p.subs[field] = 1;
      p.value[field][0] = -1;
      ++field;
    } else if (c == ':') {
      int f = field - 1;
      if (p.subs[f] == Params::MaxSubs) return Invalid(p);
      p.value[f][p.subs[f]++] = -1;
    } else if (c >= '0' && c <= '9') {
      int& v = p.value[field - 1][p.subs[field - 1] - 1];
      if (v < 0) v = 0;
      if (v < 10'000'000) v = v * 10 + (c - '0');
    } else {
      p.valid = false;
      return p;
    }
  }
  return p;
}

void EmitModifiers(std::vector<InputEvent>& out, int bits) {
  InputEvent event{InputEvent::Kind::KeyModifiers};
  event.value = bits;
  out.push_back(event);
}

void EmitModifierKey(std::vector<InputEvent>& out, ModifierKey key, bool pressed) {
  InputEvent event{pressed ? InputEvent::Kind::ModifierPress : InputEvent::Kind::ModifierRelease};
  event.modifier = key;
  out.push_back(event);
}

// A key of the kitty protocol, or of xterm's CSI 27 ; mods ; code ~.
void KittyKey(const Params& p, int codeField, int modsField, bool alt,
              std::vector<InputEvent>& out) {
  int code = p.Get(codeField, 0, -1);
  int shifted = codeField == 0 ? p.Get(0, 1, -1) : -1;
  int base = codeField == 0 ? p.Get(0, 2, -1) : -1;
  int bits = p.Get(modsField, 0, 1) - 1;
  if (bits < 0) bits = 0;
  int type = p.Get(modsField, 1, 1);
  bool release = type == 3;
  if (code < 0) return;

  int modifierIndex = code - KittyLeftShift;
  if (modifierIndex >= 0 && code <= KittyIsoLevel5) {
    int key = KittyModifierKeys[modifierIndex];
    // The state kitty sends with a modifier key is from before the event: not used.
    if (key >= 0) EmitModifierKey(out, static_cast<ModifierKey>(key), !release);
    return;
  }
  if (code == KittyCapsLock || code == KittyNumLock || code == KittyScrollLock) {
    ModifierKey key = code == KittyCapsLock  ? ModifierKey::CapsLock
                      : code == KittyNumLock ? ModifierKey::NumLock
                                             : ModifierKey::ScrollLock;
    EmitModifierKey(out, key, !release);
    return;
  }

  EmitModifiers(out, bits);
  if (release) return;
  if (alt) bits |= kitty::Alt;
  Modifiers mods = FromBits(bits);

  switch (code) {
    case KittyEscape:
      return EmitSpecial(out, PcKey::Esc, mods);
    case KittyEnter:
      return EmitSpecial(out, PcKey::Enter, mods);
    case KittyTab:
      return EmitSpecial(out, PcKey::Tab, mods);
    case KittyBackspace:
    case 8:
      return EmitSpecial(out, PcKey::Backspace, mods);
    default:
      break;
  }
  if (code == KittyKeypadEqual) return EmitText(out, '=', '=');
  if (code == KittyKeypadSeparator) return Emit(out, KeypadComma);
  if (code >= KittyKeypad0 && code <= KittyKeypadBegin) {
    const KittyKeypadKey& keypad = KittyKeypad[code - KittyKeypad0];
    return EmitKey(out, keypad.key, FlagsOf(mods) | (keypad.numLock ? NumLockState : 0));
  }
  if (code >= PrivateUseFirst && code <= PrivateUseLast) return;  // media keys, F13 on
  if (code < 0x20) return;

  // A key that types text. The base layout key, where given, names the physical key.
  int key = base >= 0x20 && base < 0x7F ? base : code;
  if (mods.alt && !mods.ctrl) {
    if (key < 0x80) {
      int lower = key >= 'A' && key <= 'Z' ? key + 32 : key;
      if (auto pair = WithKeyOf(static_cast<uint8_t>(lower), AltKey)) Emit(out, *pair);
    }
    return;
  }
  if (mods.ctrl && !mods.alt) {
    if (key < 0x80) {
      if (auto pair = WithKeyOf(static_cast<uint8_t>(key), CtrlKey)) Emit(out, *pair);
    }
    return;
  }
  if (p.fields > 2 && p.Get(2, 0, -1) > 0) {
    for (int i = 0; i < p.subs[2]; ++i) {
      int text = p.Get(2, i, -1);
      if (text > 0) EmitText(out, static_cast<char32_t>(text), key);
    }
    return;
  }
  char32_t typed = static_cast<char32_t>(code);
  if (mods.shift) typed = shifted > 0 ? static_cast<char32_t>(shifted) : UsShift(typed);
  if ((bits & kitty::CapsLock) != 0 && typed < 0x80 &&
      ((typed | 0x20) >= 'a' && (typed | 0x20) <= 'z')) {
    typed ^= 0x20;
  }
  EmitText(out, typed, key);
}

// A key with a final letter: arrows, Home, End, F1-F4 (CSI 1 ; mods X or SS3 X).
std::optional<PcKey> LetterKey(char final) {
  switch (final) {
    case 'A':
      return PcKey::Up;
    case 'B':
      return PcKey::Down;
    case 'C':
      return PcKey::Right;
    case 'D':
      return PcKey::Left;
    case 'H':
      return PcKey::Home;
    case 'F':
      return PcKey::End;
    case 'P':
      return PcKey::F1;
    case 'Q':
      return PcKey::F2;
    case 'R':
      return PcKey::F3;
    case 'S':
      return PcKey::F4;
    default:
      return std::nullopt;
  }
}

// rxvt's lower-case finals: Shift (CSI) or Ctrl (SS3) with an arrow.
std::optional<PcKey> RxvtArrow(char final) {
  switch (final) {
    case 'a':
      return PcKey::Up;
    case 'b':
      return PcKey::Down;
    case 'c':
      return PcKey::Right;
    case 'd':
      return PcKey::Left;
    default:
      return std::nullopt;
  }
}

void Interpret(char prefix, std::string_view paramText, std::string_view intermediates, char final,
               bool alt, bool cursorReportDue, std::vector<InputEvent>& out) {
  Params p = ParseParams(paramText);
  if (!p.valid) return;
  if (cursorReportDue && prefix == 0 && intermediates.empty() && final == 'R' && p.fields == 2) {
    out.push_back({InputEvent::Kind::CursorReport, 0, 0, ModifierKey::LeftShift, p.Get(1, 0, 0),
                   p.Get(0, 0, 0)});
    return;
  }
  if (prefix == '?') {
    if (final == 'u' && intermediates.empty()) {
      out.push_back({InputEvent::Kind::KittyFlags, 0, 0, ModifierKey::LeftShift, p.Get(0, 0, 0)});
    } else if (final == 'c' && intermediates.empty()) {
      out.push_back({InputEvent::Kind::DeviceAttributes});
    } else if (final == 'y' && intermediates == "$") {
      out.push_back({InputEvent::Kind::ModeReport, 0, 0, ModifierKey::LeftShift, p.Get(1, 0, 0),
                     p.Get(0, 0, 0)});
    }
    return;
  }
  if (prefix != 0 || !intermediates.empty()) return;

  int bits = p.Get(1, 0, 1) - 1;
  if (bits < 0) bits = 0;
  bool release = p.Get(1, 1, 1) == 3;
  Modifiers mods = FromBits(bits);
  if (alt) mods.alt = true;

  switch (final) {
    case 'u':
      return KittyKey(p, 0, 1, alt, out);
    case '~': {
      int number = p.Get(0, 0, -1);
      if (number == 27) return KittyKey(p, 2, 1, alt, out);  // xterm's modifyOtherKeys
      for (const TildeKey& key : TildeKeys) {
        if (key.number != number) continue;
        EmitModifiers(out, bits);
        if (release) return;
        if (key.shift) mods.shift = true;
        return EmitSpecial(out, key.key, mods);
      }
      return;
    }
    case '$':
    case '^':
    case '@': {  // rxvt: Shift, Ctrl, Ctrl+Shift with a CSI n ~ key
      int number = p.Get(0, 0, -1);
      for (const TildeKey& key : TildeKeys) {
        if (key.number != number) continue;
        mods.shift = final != '^' || key.shift;
        mods.ctrl = final != '$';
        return EmitSpecial(out, key.key, mods);
      }
      return;
    }
    case 'Z':
      EmitModifiers(out, bits | kitty::Shift);
      if (release) return;
      mods.shift = true;
      return EmitSpecial(out, PcKey::Tab, mods);
    case 'I':
      if (p.fields == 0) out.push_back({InputEvent::Kind::FocusGained});
      return;
    case 'O':
      if (p.fields == 0) out.push_back({InputEvent::Kind::FocusLost});
      return;
    default:
      break;
  }
  if (auto key = LetterKey(final)) {
    // CSI 1 ; mods X; another first number is no key (a cursor report, say).
    if (p.fields > 0 && p.Get(0, 0, 1) != 1) return;
    EmitModifiers(out, bits);
    if (release) return;
    return EmitSpecial(out, *key, mods);
  }
  if (auto key = RxvtArrow(final)) {
    if (p.fields != 0) return;
    mods.shift = true;
    return EmitSpecial(out, *key, mods);
  }
}

bool IsParamByte(uint8_t b) {
  return b >= 0x30 && b <= 0x3F;
}
bool IsIntermediate(uint8_t b) {
  return b >= 0x20 && b <= 0x2F;
}
bool IsFinal(uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}

// A control sequence from view[start], the bytes after ESC [ (or ESC ESC [ with Alt).
Step ParseCsi(std::string_view view, size_t start, bool alt, bool cursorReportDue,
              std::vector<InputEvent>& out) {
  size_t i = start;
  if (i == view.size()) return Incomplete;
  if (view[i] == '[') {  // the Linux console's F1 to F5: ESC [ [ A to E
    if (i + 1 == view.size()) return Incomplete;
    char c = view[i + 1];
    if (c >= 'A' && c <= 'E') {
      EmitSpecial(out, static_cast<PcKey>(static_cast<uint16_t>(PcKey::F1) + (c - 'A')),
                  {false, false, alt});
    }
    return Done(i + 2);
  }
  char prefix = 0;
  if (view[i] == '<' || view[i] == '=' || view[i] == '>' || view[i] == '?') prefix = view[i++];
  size_t paramsFrom = i;
  while (i < view.size() && IsParamByte(static_cast<uint8_t>(view[i]))) ++i;
  size_t paramsTo = i;
  bool rxvtDollar = false;
  while (i < view.size() && IsIntermediate(static_cast<uint8_t>(view[i]))) {
    if (view[i] == '$' && prefix == 0) {  // rxvt ends Shift+key sequences with '$'
      rxvtDollar = true;
      break;
    }
    ++i;
  }
  size_t intermediatesTo = i;
  if (i == view.size()) {
    if (view.size() >= KeyDecoder::MaxSequence) return Done(view.size());
    return Incomplete;
  }
  uint8_t final = static_cast<uint8_t>(view[i]);
  if (!rxvtDollar && !IsFinal(final)) return Done(i);  // broken off: drop what came so far
  Interpret(prefix, view.substr(paramsFrom, paramsTo - paramsFrom),
            view.substr(paramsTo, intermediatesTo - paramsTo), static_cast<char>(final), alt,
            cursorReportDue, out);
  return Done(i + 1);
}

// ESC O and its final: F1-F4, arrows, Home and End in application mode, the keypad.
Step ParseSs3(std::string_view view, size_t start, bool alt, std::vector<InputEvent>& out) {
  size_t i = start;
  while (i < view.size() && IsParamByte(static_cast<uint8_t>(view[i]))) ++i;
  if (i == view.size())
    return view.size() >= KeyDecoder::MaxSequence ? Done(view.size()) : Incomplete;
  char final = view[i];
  if (!IsFinal(static_cast<uint8_t>(final))) return Done(i);
  Params p = ParseParams(view.substr(start, i - start));
  int bits = p.Get(0, 0, 1) - 1;
  Modifiers mods = FromBits(bits < 0 ? 0 : bits);
  if (alt) mods.alt = true;
  if (auto key = LetterKey(final)) {
    EmitSpecial(out, *key, mods);
  } else if (auto arrow = RxvtArrow(final)) {
    mods.ctrl = true;
    EmitSpecial(out, *arrow, mods);
  } else if (final == 'M') {
    EmitSpecial(out, PcKey::KeypadEnter, mods);
  } else if (final >= 'j' && final <= 'y' && !mods.alt) {
    // The keypad in application mode, * + , - . / and 0 to 9, as with Num Lock on.
    constexpr PcKey keypad[] = {
        PcKey::KeypadMultiply, PcKey::KeypadPlus,   PcKey::None,    PcKey::KeypadMinus,
        PcKey::KeypadDecimal,  PcKey::KeypadDivide, PcKey::Keypad0, PcKey::Keypad1,
        PcKey::Keypad2,        PcKey::Keypad3,      PcKey::Keypad4, PcKey::Keypad5,
        PcKey::Keypad6,        PcKey::Keypad7,      PcKey::Keypad8, PcKey::Keypad9,
    };
    if (final == 'l') {
      Emit(out, KeypadComma);
    } else {
      EmitKey(out, keypad[final - 'j'], NumLockState);
    }
  } else if (final == 'X') {
    EmitText(out, '=', '=');
  }
  return Done(i + 1);
}

// One UTF-8 character: typed as its CP437 code, or dropped when there is none. A byte that
// cannot go on the character ends it there, even before the rest has come: only what came
// of it is dropped, the byte after it is read as itself.
Step ParseUtf8(std::string_view view, size_t start, bool emit, std::vector<InputEvent>& out) {
  Utf8Step step = DecodeUtf8(view, start);
  if (step.kind == Utf8Step::Incomplete) return Incomplete;
  if (step.kind == Utf8Step::CodePoint && emit) EmitText(out, step.codePoint, -1);
  return Done(start + step.length);
}

Step ParseEscape(std::string_view view, bool cursorReportDue, std::vector<InputEvent>& out) {
  if (view.size() == 1) return Incomplete;
  uint8_t next = static_cast<uint8_t>(view[1]);
  if (next == '[') return ParseCsi(view, 2, false, cursorReportDue, out);
  if (next == 'O') return ParseSs3(view, 2, false, out);
  if (next == 0x1B) {
    // ESC ESC [ ... is Alt with a special key (rxvt, PuTTY); else the first ESC is Esc.
    if (view.size() == 2) return Incomplete;
    if (view[2] == '[') return ParseCsi(view, 3, true, false, out);
    if (view[2] == 'O') return ParseSs3(view, 3, true, out);
    EmitSpecial(out, PcKey::Esc, {});
    return Done(1);
  }
  if (next >= 0x20 && next < 0x7F) {
    uint8_t lower = next >= 'A' && next <= 'Z' ? static_cast<uint8_t>(next + 32) : next;
    if (auto pair = WithKeyOf(lower, AltKey)) Emit(out, *pair);
    return Done(2);
  }
  if (next >= 0x80) return ParseUtf8(view, 1, false, out);  // Alt+é types nothing on the PC
  constexpr Modifiers alt{false, false, true};
  if (next == 0x7F || next == 0x08) EmitSpecial(out, PcKey::Backspace, alt);
  if (next == 0x0D) EmitSpecial(out, PcKey::Enter, alt);
  if (next == 0x09) EmitSpecial(out, PcKey::Tab, alt);
  return Done(2);  // other control bytes are Ctrl+Alt with a letter: nothing
}

Step ParseOne(std::string_view view, bool cursorReportDue, std::vector<InputEvent>& out) {
  uint8_t b = static_cast<uint8_t>(view[0]);
  if (b == 0x1B) return ParseEscape(view, cursorReportDue, out);
  if (b >= 0x80) return ParseUtf8(view, 0, true, out);
  if (b < 0x20 || b == 0x7F) {
    Emit(out, ControlByte(b));
  } else {
    Emit(out, {b, UsScanOf(static_cast<char>(b))});
  }
  return Done(1);
}

}  // namespace

void KeyDecoder::Feed(const uint8_t* bytes, size_t count, uint64_t nowUs,
                      std::vector<InputEvent>& out) {
  if (count == 0) return;
  pending_.append(reinterpret_cast<const char*>(bytes), count);
  lastByteUs_ = nowUs;
  Decode(false, out);
}

void KeyDecoder::Expire(uint64_t nowUs, std::vector<InputEvent>& out) {
  if (pending_.empty() || nowUs < lastByteUs_ + EscTimeoutUs) return;
  Decode(true, out);
}

uint64_t KeyDecoder::DeadlineUs() const {
  return pending_.empty() ? UINT64_MAX : lastByteUs_ + EscTimeoutUs;
}

void KeyDecoder::Decode(bool timedOut, std::vector<InputEvent>& out) {
  std::string_view view = pending_;
  size_t pos = 0;
  while (pos < view.size()) {
    std::string_view rest = view.substr(pos);
    size_t before = out.size();
    Step step = ParseOne(rest, cursorReportsDue_ > 0, out);
    for (size_t i = before; i < out.size(); ++i) {
      InputEvent::Kind kind = out[i].kind;
      if (kind == InputEvent::Kind::CursorReport) --cursorReportsDue_;
      if (kind == InputEvent::Kind::DeviceAttributes) cursorReportsDue_ = 0;
    }
    if (!step.incomplete) {
      pos += step.consumed;
      continue;
    }
    if (!timedOut) break;
    // Silence after an unfinished sequence: ESC alone is the Esc key, ESC [ and ESC O
    // are Alt+[ and Alt+O, and anything longer is dropped whole.
    if (rest[0] == 0x1B && (rest.size() == 1 || rest[1] == 0x1B)) {
      EmitSpecial(out, PcKey::Esc, {});
      pos += 1;
    } else if (rest.size() == 2 && rest[0] == 0x1B && (rest[1] == '[' || rest[1] == 'O')) {
      if (auto pair = WithKeyOf(rest[1] == '[' ? '[' : 'o', AltKey)) Emit(out, *pair);
      pos += 2;
    } else {
      pos = view.size();
    }
  }
  pending_.erase(0, pos);
}

}  // namespace daltrove
