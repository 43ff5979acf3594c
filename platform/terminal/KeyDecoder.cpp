// The key decoder: the tables of the PC keyboard first (scan codes of the US layout, the
// BIOS pairs of the special keys under each modifier), then the parsers of control bytes,
// UTF-8, ESC-prefixed Alt keys, CSI and SS3 sequences, and the kitty protocol's CSI u.

#include "platform/terminal/KeyDecoder.h"

#include <optional>
#include <string_view>

#include "platform/terminal/Cp437.h"

namespace daltrove {

namespace {

// ---------------------------------------------------------------------------------------
// The PC keyboard

// Scan code of the key that types each printable ASCII character on a US keyboard.
// clang-format off
constexpr uint8_t UsScan[128] = {
//  0     1     2     3     4     5     6     7     8     9     A     B     C     D     E     F
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,     // 0x
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,     // 1x
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // 2x  !"#$%&'()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 3x 0123456789:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // 4x @ABCDEFGHIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // 5x PQRSTUVWXYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // 6x `abcdefghijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29, 0,     // 7x pqrstuvwxyz{|}~
};

// The character that Shift makes of each unshifted key on a US keyboard.
constexpr char UsShiftedFrom[] = "`1234567890-=[]\\;',./";
constexpr char UsShiftedTo[]   = "~!@#$%^&*()_+{}|:\"<>?";
// clang-format on

enum class KeyId : uint8_t {
  Esc,
  Enter,
  Tab,
  Backspace,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

struct Pair {
  uint8_t ch;
  uint8_t scan;
};

struct SpecialKey {
  Pair plain;
  Pair shift;
  Pair ctrl;
  Pair alt;
};

// What INT 16h function 0 gives for each special key; Alt wins over Ctrl over Shift, as
// in the BIOS keyboard handler.
// clang-format off
constexpr SpecialKey SpecialKeys[] = {
//    plain           shift           ctrl            alt
    { {0x1B, 0x01},  {0x1B, 0x01},  {0x1B, 0x01},  {0x00, 0x01} },  // Esc
    { {0x0D, 0x1C},  {0x0D, 0x1C},  {0x0A, 0x1C},  {0x00, 0x1C} },  // Enter
    { {0x09, 0x0F},  {0x00, 0x0F},  {0x00, 0x94},  {0x00, 0xA5} },  // Tab
    { {0x08, 0x0E},  {0x08, 0x0E},  {0x7F, 0x0E},  {0x00, 0x0E} },  // Backspace
    { {0x00, 0x48},  {0x00, 0x48},  {0x00, 0x8D},  {0x00, 0x98} },  // Up
    { {0x00, 0x50},  {0x00, 0x50},  {0x00, 0x91},  {0x00, 0xA0} },  // Down
    { {0x00, 0x4B},  {0x00, 0x4B},  {0x00, 0x73},  {0x00, 0x9B} },  // Left
    { {0x00, 0x4D},  {0x00, 0x4D},  {0x00, 0x74},  {0x00, 0x9D} },  // Right
    { {0x00, 0x47},  {0x00, 0x47},  {0x00, 0x77},  {0x00, 0x97} },  // Home
    { {0x00, 0x4F},  {0x00, 0x4F},  {0x00, 0x75},  {0x00, 0x9F} },  // End
    { {0x00, 0x49},  {0x00, 0x49},  {0x00, 0x84},  {0x00, 0x99} },  // PgUp
    { {0x00, 0x51},  {0x00, 0x51},  {0x00, 0x76},  {0x00, 0xA1} },  // PgDn
    { {0x00, 0x52},  {0x00, 0x52},  {0x00, 0x92},  {0x00, 0xA2} },  // Ins
    { {0x00, 0x53},  {0x00, 0x53},  {0x00, 0x93},  {0x00, 0xA3} },  // Del
    { {0x00, 0x3B},  {0x00, 0x54},  {0x00, 0x5E},  {0x00, 0x68} },  // F1
    { {0x00, 0x3C},  {0x00, 0x55},  {0x00, 0x5F},  {0x00, 0x69} },  // F2
    { {0x00, 0x3D},  {0x00, 0x56},  {0x00, 0x60},  {0x00, 0x6A} },  // F3
    { {0x00, 0x3E},  {0x00, 0x57},  {0x00, 0x61},  {0x00, 0x6B} },  // F4
    { {0x00, 0x3F},  {0x00, 0x58},  {0x00, 0x62},  {0x00, 0x6C} },  // F5
    { {0x00, 0x40},  {0x00, 0x59},  {0x00, 0x63},  {0x00, 0x6D} },  // F6
    { {0x00, 0x41},  {0x00, 0x5A},  {0x00, 0x64},  {0x00, 0x6E} },  // F7
    { {0x00, 0x42},  {0x00, 0x5B},  {0x00, 0x65},  {0x00, 0x6F} },  // F8
    { {0x00, 0x43},  {0x00, 0x5C},  {0x00, 0x66},  {0x00, 0x70} },  // F9
    { {0x00, 0x44},  {0x00, 0x5D},  {0x00, 0x67},  {0x00, 0x71} },  // F10
    { {0x00, 0x85},  {0x00, 0x87},  {0x00, 0x89},  {0x00, 0x8B} },  // F11
    { {0x00, 0x86},  {0x00, 0x88},  {0x00, 0x8A},  {0x00, 0x8C} },  // F12
};

// The numbers of CSI n ~: VT220, xterm, rxvt, PuTTY and the Linux console. Numbers 25 to
// 34 are Shift+F3 to Shift+F10 on rxvt (F13 to F20 of the VT220).
struct TildeKey {
  int number;
  KeyId key;
  bool shift;
};
constexpr TildeKey TildeKeys[] = {
    {  1, KeyId::Home, false }, {  2, KeyId::Ins,  false }, {  3, KeyId::Del,  false },
    {  4, KeyId::End,  false }, {  5, KeyId::PgUp, false }, {  6, KeyId::PgDn, false },
    {  7, KeyId::Home, false }, {  8, KeyId::End,  false },
    { 11, KeyId::F1,   false }, { 12, KeyId::F2,   false }, { 13, KeyId::F3,   false },
    { 14, KeyId::F4,   false }, { 15, KeyId::F5,   false }, { 17, KeyId::F6,   false },
    { 18, KeyId::F7,   false }, { 19, KeyId::F8,   false }, { 20, KeyId::F9,   false },
    { 21, KeyId::F10,  false }, { 23, KeyId::F11,  false }, { 24, KeyId::F12,  false },
    { 25, KeyId::F3,   true  }, { 26, KeyId::F4,   true  }, { 28, KeyId::F5,   true  },
    { 29, KeyId::F6,   true  }, { 31, KeyId::F7,   true  }, { 32, KeyId::F8,   true  },
    { 33, KeyId::F9,   true  }, { 34, KeyId::F10,  true  },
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
constexpr int KittyKeypad0 = 57399;    // to 57408 for 9
constexpr int KittyKeypadEnd = 57416;  // the last keypad key that types text
constexpr int KittyKeypadEnter = 57414;
constexpr int KittyKeypadLeft = 57417;
constexpr int KittyLeftShift = 57441;
constexpr int KittyIsoLevel5 = 57454;
constexpr int PrivateUseFirst = 57344;
constexpr int PrivateUseLast = 63743;

// Kitty's keypad keys that type text: the character and the keypad's own scan code.
// clang-format off
constexpr Pair KittyKeypadText[] = {
    {'0', 0x52}, {'1', 0x4F}, {'2', 0x50}, {'3', 0x51}, {'4', 0x4B}, {'5', 0x4C},
    {'6', 0x4D}, {'7', 0x47}, {'8', 0x48}, {'9', 0x49}, {'.', 0x53}, {'/', 0x35},
    {'*', 0x37}, {'-', 0x4A}, {'+', 0x4E}, {'\r', 0x1C}, {'=', 0x0D}, {',', 0x53},
};
// Kitty's keypad keys with Num Lock off, from KP_LEFT on.
constexpr KeyId KittyKeypadKeys[] = {
    KeyId::Left, KeyId::Right, KeyId::Up, KeyId::Down, KeyId::PgUp, KeyId::PgDn,
    KeyId::Home, KeyId::End, KeyId::Ins, KeyId::Del,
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

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

Modifiers FromBits(int bits) {
  return {(bits & kitty::Shift) != 0, (bits & kitty::Ctrl) != 0,
          (bits & (kitty::Alt | kitty::Meta)) != 0};
}

Pair Choose(KeyId id, Modifiers mods) {
  const SpecialKey& key = SpecialKeys[static_cast<int>(id)];
  if (mods.alt) return key.alt;
  if (mods.ctrl) return key.ctrl;
  if (mods.shift) return key.shift;
  return key.plain;
}

void Emit(std::vector<InputEvent>& out, Pair pair) {
  out.push_back(InputEvent::Key(pair.ch, pair.scan));
}

void EmitSpecial(std::vector<InputEvent>& out, KeyId id, Modifiers mods) {
  Emit(out, Choose(id, mods));
}

// Alt with a printable key: the character 0 and the key's scan code; the digit row has
// scan codes of its own (78h to 83h). Alt+Space types a space.
std::optional<Pair> AltKey(uint8_t ascii) {
  if (ascii >= 0x80 || UsScan[ascii] == 0) return std::nullopt;
  uint8_t scan = UsScan[ascii];
  if (ascii == ' ') return Pair{' ', scan};
  if (scan >= 0x02 && scan <= 0x0D) return Pair{0, static_cast<uint8_t>(scan + 0x76)};
  return Pair{0, scan};
}

// Ctrl with a printable key: the control characters of the PC keyboard.
std::optional<Pair> CtrlKey(uint8_t ascii) {
  if (ascii >= 'a' && ascii <= 'z') ascii = static_cast<uint8_t>(ascii - 32);
  if (ascii >= 'A' && ascii <= 'Z') return Pair{static_cast<uint8_t>(ascii & 0x1F), UsScan[ascii]};
  switch (ascii) {
    case '[':
    case '{':
      return Pair{0x1B, 0x1A};
    case '\\':
    case '|':
      return Pair{0x1C, 0x2B};
    case ']':
    case '}':
      return Pair{0x1D, 0x1B};
    case '6':
    case '^':
      return Pair{0x1E, 0x07};
    case '-':
    case '_':
      return Pair{0x1F, 0x0C};
    case '2':
    case '@':
      return Pair{0x00, 0x03};
    case ' ':
      return Pair{' ', 0x39};
    default:
      return std::nullopt;
  }
}

// A control byte as typed: Ctrl+letter, or one of the keys that send one.
Pair ControlByte(uint8_t byte) {
  switch (byte) {
    case 0x00:
      return {0x00, 0x03};
    case 0x08:
    case 0x7F:
      return SpecialKeys[static_cast<int>(KeyId::Backspace)].plain;
    case 0x09:
      return SpecialKeys[static_cast<int>(KeyId::Tab)].plain;
    case 0x0D:
      return SpecialKeys[static_cast<int>(KeyId::Enter)].plain;
    case 0x1C:
      return {0x1C, 0x2B};
    case 0x1D:
      return {0x1D, 0x1B};
    case 0x1E:
      return {0x1E, 0x07};
    case 0x1F:
      return {0x1F, 0x0C};
    default:
      return {byte, UsScan['a' + byte - 1]};
  }
}

char32_t UsShift(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  for (size_t i = 0; UsShiftedFrom[i] != '\0'; ++i) {
    if (static_cast<char32_t>(UsShiftedFrom[i]) == c) return static_cast<char32_t>(UsShiftedTo[i]);
  }
  return c;
}

// A typed character: its CP437 code and the scan code of the key that typed it, where the
// terminal names the key (kitty), else of the character's key on a US keyboard.
void EmitText(std::vector<InputEvent>& out, char32_t codePoint, int key) {
  int code = UnicodeToCp437(codePoint);
  if (code < 0) return;
  uint8_t scan = 0;
  if (key > 0) {
    if (key < 0x80) scan = UsScan[key];
  } else if (codePoint < 0x80) {
    scan = UsScan[codePoint];
  }
  Emit(out, {static_cast<uint8_t>(code), scan});
}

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
      return EmitSpecial(out, KeyId::Esc, mods);
    case KittyEnter:
      return EmitSpecial(out, KeyId::Enter, mods);
    case KittyTab:
      return EmitSpecial(out, KeyId::Tab, mods);
    case KittyBackspace:
    case 8:
      return EmitSpecial(out, KeyId::Backspace, mods);
    default:
      break;
  }
  if (code >= KittyKeypad0 && code <= KittyKeypadEnd) {
    if (code == KittyKeypadEnter) return EmitSpecial(out, KeyId::Enter, mods);
    return Emit(out, KittyKeypadText[code - KittyKeypad0]);
  }
  if (code >= KittyKeypadLeft && code < KittyKeypadLeft + 10) {
    return EmitSpecial(out, KittyKeypadKeys[code - KittyKeypadLeft], mods);
  }
  if (code >= PrivateUseFirst && code <= PrivateUseLast) return;  // media keys, F13 on
  if (code < 0x20) return;

  // A key that types text. The base layout key, where given, names the physical key.
  int key = base >= 0x20 && base < 0x7F ? base : code;
  if (mods.alt && !mods.ctrl) {
    if (key < 0x80) {
      int lower = key >= 'A' && key <= 'Z' ? key + 32 : key;
      if (auto pair = AltKey(static_cast<uint8_t>(lower))) Emit(out, *pair);
    }
    return;
  }
  if (mods.ctrl && !mods.alt) {
    if (key < 0x80) {
      if (auto pair = CtrlKey(static_cast<uint8_t>(key))) Emit(out, *pair);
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
std::optional<KeyId> LetterKey(char final) {
  switch (final) {
    case 'A':
      return KeyId::Up;
    case 'B':
      return KeyId::Down;
    case 'C':
      return KeyId::Right;
    case 'D':
      return KeyId::Left;
    case 'H':
      return KeyId::Home;
    case 'F':
      return KeyId::End;
    case 'P':
      return KeyId::F1;
    case 'Q':
      return KeyId::F2;
    case 'R':
      return KeyId::F3;
    case 'S':
      return KeyId::F4;
    default:
      return std::nullopt;
  }
}

// rxvt's lower-case finals: Shift (CSI) or Ctrl (SS3) with an arrow.
std::optional<KeyId> RxvtArrow(char final) {
  switch (final) {
    case 'a':
      return KeyId::Up;
    case 'b':
      return KeyId::Down;
    case 'c':
      return KeyId::Right;
    case 'd':
      return KeyId::Left;
    default:
      return std::nullopt;
  }
}

void Interpret(char prefix, std::string_view paramText, std::string_view intermediates, char final,
               bool alt, std::vector<InputEvent>& out) {
  Params p = ParseParams(paramText);
  if (!p.valid) return;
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
      return EmitSpecial(out, KeyId::Tab, mods);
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
Step ParseCsi(std::string_view view, size_t start, bool alt, std::vector<InputEvent>& out) {
  size_t i = start;
  if (i == view.size()) return Incomplete;
  if (view[i] == '[') {  // the Linux console's F1 to F5: ESC [ [ A to E
    if (i + 1 == view.size()) return Incomplete;
    char c = view[i + 1];
    if (c >= 'A' && c <= 'E') {
      EmitSpecial(out, static_cast<KeyId>(static_cast<int>(KeyId::F1) + (c - 'A')),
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
            view.substr(paramsTo, intermediatesTo - paramsTo), static_cast<char>(final), alt, out);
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
    EmitSpecial(out, KeyId::Enter, mods);
  } else if (final >= 'j' && final <= 'y' && !mods.alt) {
    // The keypad in application mode: * + , - . / and 0 to 9.
    static constexpr char keypad[] = "*+,-./0123456789";
    constexpr uint8_t keypadScan[] = {0x37, 0x4E, 0x53, 0x4A, 0x53, 0x35, 0x52, 0x4F,
                                      0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    Emit(out, {static_cast<uint8_t>(keypad[final - 'j']), keypadScan[final - 'j']});
  } else if (final == 'X') {
    Emit(out, {'=', 0x0D});
  }
  return Done(i + 1);
}

// The length of the UTF-8 sequence a lead byte opens; 0 for a byte that opens none.
size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// One UTF-8 character: typed as its CP437 code, or dropped when there is none.
Step ParseUtf8(std::string_view view, size_t start, bool emit, std::vector<InputEvent>& out) {
  uint8_t lead = static_cast<uint8_t>(view[start]);
  size_t length = Utf8Length(lead);
  if (length == 0) return Done(start + 1);
  char32_t codePoint = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    // A byte that cannot go on the character ends it there, even before the rest has
    // come: only the lead is dropped, the byte after it is read as itself.
    if (start + k == view.size()) return Incomplete;
    uint8_t b = static_cast<uint8_t>(view[start + k]);
    if ((b & 0xC0) != 0x80) return Done(start + k);
    codePoint = codePoint << 6 | (b & 0x3F);
  }
  if (emit) EmitText(out, codePoint, -1);
  return Done(start + length);
}

Step ParseEscape(std::string_view view, std::vector<InputEvent>& out) {
  if (view.size() == 1) return Incomplete;
  uint8_t next = static_cast<uint8_t>(view[1]);
  if (next == '[') return ParseCsi(view, 2, false, out);
  if (next == 'O') return ParseSs3(view, 2, false, out);
  if (next == 0x1B) {
    // ESC ESC [ ... is Alt with a special key (rxvt, PuTTY); else the first ESC is Esc.
    if (view.size() == 2) return Incomplete;
    if (view[2] == '[') return ParseCsi(view, 3, true, out);
    if (view[2] == 'O') return ParseSs3(view, 3, true, out);
    EmitSpecial(out, KeyId::Esc, {});
    return Done(1);
  }
  if (next >= 0x20 && next < 0x7F) {
    uint8_t lower = next >= 'A' && next <= 'Z' ? static_cast<uint8_t>(next + 32) : next;
    if (auto pair = AltKey(lower)) Emit(out, *pair);
    return Done(2);
  }
  if (next >= 0x80) return ParseUtf8(view, 1, false, out);  // Alt+é types nothing on the PC
  constexpr Modifiers alt{false, false, true};
  if (next == 0x7F || next == 0x08) EmitSpecial(out, KeyId::Backspace, alt);
  if (next == 0x0D) EmitSpecial(out, KeyId::Enter, alt);
  if (next == 0x09) EmitSpecial(out, KeyId::Tab, alt);
  return Done(2);  // other control bytes are Ctrl+Alt with a letter: nothing
}

Step ParseOne(std::string_view view, std::vector<InputEvent>& out) {
  uint8_t b = static_cast<uint8_t>(view[0]);
  if (b == 0x1B) return ParseEscape(view, out);
  if (b >= 0x80) return ParseUtf8(view, 0, true, out);
  if (b < 0x20 || b == 0x7F) {
    Emit(out, ControlByte(b));
  } else {
    Emit(out, {b, UsScan[b]});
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
    Step step = ParseOne(rest, out);
    if (!step.incomplete) {
      pos += step.consumed;
      continue;
    }
    if (!timedOut) break;
    // Silence after an unfinished sequence: ESC alone is the Esc key, ESC [ and ESC O
    // are Alt+[ and Alt+O, and anything longer is dropped whole.
    if (rest[0] == 0x1B && (rest.size() == 1 || rest[1] == 0x1B)) {
      EmitSpecial(out, KeyId::Esc, {});
      pos += 1;
    } else if (rest.size() == 2 && rest[0] == 0x1B && (rest[1] == '[' || rest[1] == 'O')) {
      if (auto pair = AltKey(rest[1] == '[' ? '[' : 'o')) Emit(out, *pair);
      pos += 2;
    } else {
      pos = view.size();
    }
  }
  pending_.erase(0, pos);
}

}  // namespace daltrove
