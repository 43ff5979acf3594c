// The PC keyboard as the BIOS reports it: the bits of the flag bytes 0040:0017/0018, and
// for every key of the 101/102-key US keyboard its set-1 scan code and the (character,
// scan code) pairs that INT 16h gives for it under no modifier, Shift, Ctrl and Alt. Each
// key also carries the names the hosts' keyboards give it (USB usage, DOM code), so that
// every host finds the same PC key through this one table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace daltrove {

// A keystroke as the BIOS stores it in its buffer.
struct KeyPair {
  uint8_t ch;    // character code, 0 for an extended key
  uint8_t scan;  // scan code
  constexpr bool operator==(const KeyPair&) const = default;
};

// Ctrl-Break: the BIOS stores a pair of zeroes.
constexpr KeyPair CtrlBreakPair{0x00, 0x00};

// Bits of the flag word: 0040:0017 in the low byte, 0040:0018 in the high byte.
enum ShiftFlag : uint16_t {
  RightShift = 0x0001,       // right Shift held
  LeftShift = 0x0002,        // left Shift held
  CtrlKey = 0x0004,          // either Ctrl held
  AltKey = 0x0008,           // either Alt held
  ScrollLockState = 0x0010,  // Scroll Lock on
  NumLockState = 0x0020,     // Num Lock on
  CapsLockState = 0x0040,    // Caps Lock on
  InsertState = 0x0080,      // Insert on
  LeftCtrl = 0x0100,         // left Ctrl held
  LeftAlt = 0x0200,          // left Alt held
  SysReqKey = 0x0400,        // Sys Req held
  PauseState = 0x0800,       // Pause in effect
  ScrollLockKey = 0x1000,    // Scroll Lock key held
  NumLockKey = 0x2000,       // Num Lock key held
  CapsLockKey = 0x4000,      // Caps Lock key held
  InsertKey = 0x8000,        // Insert key held
};
constexpr uint16_t ShiftKeys = RightShift | LeftShift;
constexpr uint16_t LockStates = ScrollLockState | NumLockState | CapsLockState | InsertState;

// The keys of the 101/102-key keyboard by their set-1 make code; the grey keys, which
// send E0h first, as E0xxh; Pause, which sends E1h 1Dh 45h, as E11Dh.
// clang-format off
enum class PcKey : uint16_t {
  None = 0x00,
  Esc = 0x01,
  Digit1 = 0x02, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  Minus = 0x0C, Equal, Backspace, Tab,
  Q = 0x10, W, E, R, T, Y, U, I, O, P, BracketLeft, BracketRight, Enter, LeftCtrl,
  A = 0x1E, S, D, F, G, H, J, K, L, Semicolon, Quote, Backquote, LeftShift, Backslash,
  Z = 0x2C, X, C, V, B, N, M, Comma, Period, Slash, RightShift, KeypadMultiply, LeftAlt,
  Space = 0x39, CapsLock,
  F1 = 0x3B, F2, F3, F4, F5, F6, F7, F8, F9, F10, NumLock, ScrollLock,
  Keypad7 = 0x47, Keypad8, Keypad9, KeypadMinus, Keypad4, Keypad5, Keypad6, KeypadPlus,
  Keypad1 = 0x4F, Keypad2, Keypad3, Keypad0, KeypadDecimal,
  Iso102nd = 0x56,  // the 102nd key, left of Z
  F11 = 0x57, F12,
  KeypadEnter = 0xE01C, RightCtrl = 0xE01D, KeypadDivide = 0xE035, PrintScreen = 0xE037,
  RightAlt = 0xE038,
  Home = 0xE047, Up, PgUp,
  Left = 0xE04B,
  Right = 0xE04D,
  End = 0xE04F, Down, PgDn, Insert, Delete,
  Pause = 0xE11D,
};
// clang-format on

// The set-1 scan code the BIOS stores for a key (the low byte of its make code).
constexpr uint8_t ScanOf(PcKey key) {
  return static_cast<uint8_t>(static_cast<uint16_t>(key));
}

// A key of the keyboard.
struct PcKeyInfo {
  PcKey key;              // the key, by its make code
  std::string_view code;  // the DOM's KeyboardEvent.code of the key
  uint8_t usage;          // its USB HID usage (keyboard page), which is SDL's scancode
  KeyPair plain;          // INT 16h with no modifier; NoPair where the BIOS stores nothing
  KeyPair shift;          // with Shift
  KeyPair ctrl;           // with Ctrl
  KeyPair alt;            // with Alt
};

constexpr KeyPair NoPair{0xFF, 0xFF};  // in the table: the BIOS stores nothing

// clang-format off
// The pairs are those of the enhanced keyboard's BIOS, with character 0 where function 10h
// of INT 16h would give E0h or F0h (the grey keys, keypad 5), as function 00h reads them;
// the keys only the enhanced keyboard has (F11, F12, Ctrl and Alt with the grey keys) are
// kept. Alt with a keypad digit builds a character code and stores nothing itself; Print
// Screen prints, Ctrl+Pause is Ctrl-Break, and the modifier and lock keys only change the
// flag bytes.
inline constexpr PcKeyInfo PcKeys[] = {
//    key                     code               usage  plain         shift         ctrl          alt
    { PcKey::Esc,            "Escape",          0x29, {0x1B, 0x01}, {0x1B, 0x01}, {0x1B, 0x01}, {0x00, 0x01} },
    { PcKey::Digit1,         "Digit1",          0x1E, {0x31, 0x02}, {0x21, 0x02}, NoPair,       {0x00, 0x78} },
    { PcKey::Digit2,         "Digit2",          0x1F, {0x32, 0x03}, {0x40, 0x03}, {0x00, 0x03}, {0x00, 0x79} },
    { PcKey::Digit3,         "Digit3",          0x20, {0x33, 0x04}, {0x23, 0x04}, NoPair,       {0x00, 0x7A} },
    { PcKey::Digit4,         "Digit4",          0x21, {0x34, 0x05}, {0x24, 0x05}, NoPair,       {0x00, 0x7B} },
    { PcKey::Digit5,         "Digit5",          0x22, {0x35, 0x06}, {0x25, 0x06}, NoPair,       {0x00, 0x7C} },
    { PcKey::Digit6,         "Digit6",          0x23, {0x36, 0x07}, {0x5E, 0x07}, {0x1E, 0x07}, {0x00, 0x7D} },
    { PcKey::Digit7,         "Digit7",          0x24, {0x37, 0x08}, {0x26, 0x08}, NoPair,       {0x00, 0x7E} },
    { PcKey::Digit8,         "Digit8",          0x25, {0x38, 0x09}, {0x2A, 0x09}, NoPair,       {0x00, 0x7F} },
    { PcKey::Digit9,         "Digit9",          0x26, {0x39, 0x0A}, {0x28, 0x0A}, NoPair,       {0x00, 0x80} },
    { PcKey::Digit0,         "Digit0",          0x27, {0x30, 0x0B}, {0x29, 0x0B}, NoPair,       {0x00, 0x81} },
    { PcKey::Minus,          "Minus",           0x2D, {0x2D, 0x0C}, {0x5F, 0x0C}, {0x1F, 0x0C}, {0x00, 0x82} },
    { PcKey::Equal,          "Equal",           0x2E, {0x3D, 0x0D}, {0x2B, 0x0D}, NoPair,       {0x00, 0x83} },
    { PcKey::Backspace,      "Backspace",       0x2A, {0x08, 0x0E}, {0x08, 0x0E}, {0x7F, 0x0E}, {0x00, 0x0E} },
    { PcKey::Tab,            "Tab",             0x2B, {0x09, 0x0F}, {0x00, 0x0F}, {0x00, 0x94}, {0x00, 0xA5} },
    { PcKey::Q,              "KeyQ",            0x14, {0x71, 0x10}, {0x51, 0x10}, {0x11, 0x10}, {0x00, 0x10} },
    { PcKey::W,              "KeyW",            0x1A, {0x77, 0x11}, {0x57, 0x11}, {0x17, 0x11}, {0x00, 0x11} },
    { PcKey::E,              "KeyE",            0x08, {0x65, 0x12}, {0x45, 0x12}, {0x05, 0x12}, {0x00, 0x12} },
    { PcKey::R,              "KeyR",            0x15, {0x72, 0x13}, {0x52, 0x13}, {0x12, 0x13}, {0x00, 0x13} },
    { PcKey::T,              "KeyT",            0x17, {0x74, 0x14}, {0x54, 0x14}, {0x14, 0x14}, {0x00, 0x14} },
    { PcKey::Y,              "KeyY",            0x1C, {0x79, 0x15}, {0x59, 0x15}, {0x19, 0x15}, {0x00, 0x15} },
    { PcKey::U,              "KeyU",            0x18, {0x75, 0x16}, {0x55, 0x16}, {0x15, 0x16}, {0x00, 0x16} },
    { PcKey::I,              "KeyI",            0x0C, {0x69, 0x17}, {0x49, 0x17}, {0x09, 0x17}, {0x00, 0x17} },
    { PcKey::O,              "KeyO",            0x12, {0x6F, 0x18}, {0x4F, 0x18}, {0x0F, 0x18}, {0x00, 0x18} },
    { PcKey::P,              "KeyP",            0x13, {0x70, 0x19}, {0x50, 0x19}, {0x10, 0x19}, {0x00, 0x19} },
    { PcKey::BracketLeft,    "BracketLeft",     0x2F, {0x5B, 0x1A}, {0x7B, 0x1A}, {0x1B, 0x1A}, {0x00, 0x1A} },
    { PcKey::BracketRight,   "BracketRight",    0x30, {0x5D, 0x1B}, {0x7D, 0x1B}, {0x1D, 0x1B}, {0x00, 0x1B} },
    { PcKey::Enter,          "Enter",           0x28, {0x0D, 0x1C}, {0x0D, 0x1C}, {0x0A, 0x1C}, {0x00, 0x1C} },
    { PcKey::LeftCtrl,       "ControlLeft",     0xE0, NoPair,       NoPair,       NoPair,       NoPair       },
    { PcKey::A,              "KeyA",            0x04, {0x61, 0x1E}, {0x41, 0x1E}, {0x01, 0x1E}, {0x00, 0x1E} },
    { PcKey::S,              "KeyS",            0x16, {0x73, 0x1F}, {0x53, 0x1F}, {0x13, 0x1F}, {0x00, 0x1F} },
    { PcKey::D,              "KeyD",            0x07, {0x64, 0x20}, {0x44, 0x20}, {0x04, 0x20}, {0x00, 0x20} },
    { PcKey::F,              "KeyF",            0x09, {0x66, 0x21}, {0x46, 0x21}, {0x06, 0x21}, {0x00, 0x21} },
    { PcKey::G,              "KeyG",            0x0A, {0x67, 0x22}, {0x47, 0x22}, {0x07, 0x22}, {0x00, 0x22} },
    { PcKey::H,              "KeyH",            0x0B, {0x68, 0x23}, {0x48, 0x23}, {0x08, 0x23}, {0x00, 0x23} },
    { PcKey::J,              "KeyJ",            0x0D, {0x6A, 0x24}, {0x4A, 0x24}, {0x0A, 0x24}, {0x00, 0x24} },
    { PcKey::K,              "KeyK",            0x0E, {0x6B, 0x25}, {0x4B, 0x25}, {0x0B, 0x25}, {0x00, 0x25} },
    { PcKey::L,              "KeyL",            0x0F, {0x6C, 0x26}, {0x4C, 0x26}, {0x0C, 0x26}, {0x00, 0x26} },
    { PcKey::Semicolon,      "Semicolon",       0x33, {0x3B, 0x27}, {0x3A, 0x27}, NoPair,       {0x00, 0x27} },
    { PcKey::Quote,          "Quote",           0x34, {0x27, 0x28}, {0x22, 0x28}, NoPair,       {0x00, 0x28} },
    { PcKey::Backquote,      "Backquote",       0x35, {0x60, 0x29}, {0x7E, 0x29}, NoPair,       {0x00, 0x29} },
    { PcKey::LeftShift,      "ShiftLeft",       0xE1, NoPair,       NoPair,       NoPair,       NoPair       },
    { PcKey::Backslash,      "Backslash",       0x31, {0x5C, 0x2B}, {0x7C, 0x2B}, {0x1C, 0x2B}, {0x00, 0x2B} },
    { PcKey::Z,              "KeyZ",            0x1D, {0x7A, 0x2C}, {0x5A, 0x2C}, {0x1A, 0x2C}, {0x00, 0x2C} },
    { PcKey::X,              "KeyX",            0x1B, {0x78, 0x2D}, {0x58, 0x2D}, {0x18, 0x2D}, {0x00, 0x2D} },
    { PcKey::C,              "KeyC",            0x06, {0x63, 0x2E}, {0x43, 0x2E}, {0x03, 0x2E}, {0x00, 0x2E} },
    { PcKey::V,              "KeyV",            0x19, {0x76, 0x2F}, {0x56, 0x2F}, {0x16, 0x2F}, {0x00, 0x2F} },
    { PcKey::B,              "KeyB",            0x05, {0x62, 0x30}, {0x42, 0x30}, {0x02, 0x30}, {0x00, 0x30} },
    { PcKey::N,              "KeyN",            0x11, {0x6E, 0x31}, {0x4E, 0x31}, {0x0E, 0x31}, {0x00, 0x31} },
    { PcKey::M,              "KeyM",            0x10, {0x6D, 0x32}, {0x4D, 0x32}, {0x0D, 0x32}, {0x00, 0x32} },
    { PcKey::Comma,          "Comma",           0x36, {0x2C, 0x33}, {0x3C, 0x33}, NoPair,       {0x00, 0x33} },
    { PcKey::Period,         "Period",          0x37, {0x2E, 0x34}, {0x3E, 0x34}, NoPair,       {0x00, 0x34} },
    { PcKey::Slash,          "Slash",           0x38, {0x2F, 0x35}, {0x3F, 0x35}, NoPair,       {0x00, 0x35} },
    { PcKey::RightShift,     "ShiftRight",      0xE5, NoPair,       NoPair,       NoPair,       NoPair       },
    { PcKey::KeypadMultiply, "NumpadMultiply",  0x55, {0x2A, 0x37}, {0x2A, 0x37}, {0x00, 0x96}, {0x00, 0x37} },
    { PcKey::LeftAlt,        "AltLeft",         0xE2, NoPair,       NoPair,       NoPair,       NoPair       },
    { PcKey::Space,          "Space",           0x2C, {0x20, 0x39}, {0x20, 0x39}, {0x20, 0x39}, {0x20, 0x39} },
    { PcKey::CapsLock,       "CapsLock",        0x39, NoPair,       NoPair,       NoPair,       NoPair       },
    { PcKey::F1,             "F1",              0x3A, {0x00, 0x3B}, {0x00, 0x54}, {0x00, 0x5E}, {0x00, 0x68} },
    { PcKey::F2,             "F2",              0x3B, {0x00, 0x3C}, {0x00, 0x55}, {0x00, 0x5F}, {0x00, 0x69} },
    { PcKey::F3,             "F3",              0x3C, {0x00, 0x3D}, {0x00, 0x56}, {0x00, 0x60}, {0x00, 0x6A} },
    { PcKey::F4,             "F4",              0x3D, {0x00, 0x3E}, {0x00, 0x57}, {0x00, 0x61}, {0x00, 0x6B} },
    { PcKey::F5,             "F5",              0x3E, {0x00, 0x3F}, {0x00, 0x58}, {0x00, 0x62}, {0x00, 0x6C} },
    { PcKey::F6,             "F6",              0x3F, {0x00, 0x40}, {0x00, 0x59}, {0x00, 0x63}, {0x00, 0x6D} },
    { PcKey::F7,             "F7",              0x40, {0x00, 0x41}, {0x00, 0x5A}, {0x00, 0x64}, {0x00, 0x6E} },
    { PcKey::F8,             "F8",              0x41, {0x00, 0x42}, {0x00, 0x5B}, {0x00, 0x65}, {0x00, 0x6F} },
    { PcKey::F9,             "F9",              0x42, {0x00, 0x43}, {0x00, 0x5C}, {0x00, 0x66}, {0x00, 0x70} },
    { PcKey::F10,            "F10",             0x43, {0x00, 0x44}, {0x00, 0x5D}, {0x00, 0x67}, {0x00, 0x71} },
    { PcKey::NumLock,        "NumLock",         0x53, NoPair,       NoPair,       NoPair,       NoPair       },
    { PcKey::ScrollLock,     "ScrollLock",      0x47, NoPair,       NoPair,       NoPair,       NoPair       },
    { PcKey::Keypad7,        "Numpad7",         0x5F, {0x00, 0x47}, {0x37, 0x47}, {0x00, 0x77}, NoPair       },
    { PcKey::Keypad8,        "Numpad8",         0x60, {0x00, 0x48}, {0x38, 0x48}, {0x00, 0x8D}, NoPair       },
    { PcKey::Keypad9,        "Numpad9",         0x61, {0x00, 0x49}, {0x39, 0x49}, {0x00, 0x84}, NoPair       },
    { PcKey::KeypadMinus,    "NumpadSubtract",  0x56, {0x2D, 0x4A}, {0x2D, 0x4A}, {0x00, 0x8E}, {0x00, 0x4A} },
    { PcKey::Keypad4,        "Numpad4",         0x5C, {0x00, 0x4B}, {0x34, 0x4B}, {0x00, 0x73}, NoPair       },
    { PcKey::Keypad5,        "Numpad5",         0x5D, {0x00, 0x4C}, {0x35, 0x4C}, {0x00, 0x8F}, NoPair       },
    { PcKey::Keypad6,        "Numpad6",         0x5E, {0x00, 0x4D}, {0x36, 0x4D}, {0x00, 0x74}, NoPair       },
    { PcKey::KeypadPlus,     "NumpadAdd",       0x57, {0x2B, 0x4E}, {0x2B, 0x4E}, {0x00, 0x90}, {0x00, 0x4E} },
    { PcKey::Keypad1,        "Numpad1",         0x59, {0x00, 0x4F}, {0x31, 0x4F}, {0x00, 0x75}, NoPair       },
    { PcKey::Keypad2,        "Numpad2",         0x5A, {0x00, 0x50}, {0x32, 0x50}, {0x00, 0x91}, NoPair       },
    { PcKey::Keypad3,        "Numpad3",         0x5B, {0x00, 0x51}, {0x33, 0x51}, {0x00, 0x76}, NoPair       },
    { PcKey::Keypad0,        "Numpad0",         0x62, {0x00, 0x52}, {0x30, 0x52}, {0x00, 0x92}, NoPair       },
    { PcKey::KeypadDecimal,  "NumpadDecimal",   0x63, {0x00, 0x53}, {0x2E, 0x53}, {0x00, 0x93}, NoPair       },
    { PcKey::Iso102nd,       "IntlBackslash",   0x64, {0x5C, 0x56}, {0x7C, 0x56}, NoPair,       NoPair       },
    { PcKey::F11,            "F11",             0x44, {0x00, 0x85}, {0x00, 0x87}, {0x00, 0x89}, {0x00, 0x8B} },
    { PcKey::F12,            "F12",             0x45, {0x00, 0x86}, {0x00, 0x88}, {0x00, 0x8A}, {0x00, 0x8C} },
    { PcKey::KeypadEnter,    "NumpadEnter",     0x58, {0x0D, 0x1C}, {0x0D, 0x1C}, {0x0A, 0x1C}, {0x00, 0xA6} },
    { PcKey::RightCtrl,      "ControlRight",    0xE4, NoPair,       NoPair,       NoPair,       NoPair       },
    { PcKey::KeypadDivide,   "NumpadDivide",    0x54, {0x2F, 0x35}, {0x2F, 0x35}, {0x00, 0x95}, {0x00, 0xA4} },
    { PcKey::PrintScreen,    "PrintScreen",     0x46, NoPair,       NoPair,       {0x00, 0x72}, NoPair       },
    { PcKey::RightAlt,       "AltRight",        0xE6, NoPair,       NoPair,       NoPair,       NoPair       },
    { PcKey::Home,           "Home",            0x4A, {0x00, 0x47}, {0x00, 0x47}, {0x00, 0x77}, {0x00, 0x97} },
    { PcKey::Up,             "ArrowUp",         0x52, {0x00, 0x48}, {0x00, 0x48}, {0x00, 0x8D}, {0x00, 0x98} },
    { PcKey::PgUp,           "PageUp",          0x4B, {0x00, 0x49}, {0x00, 0x49}, {0x00, 0x84}, {0x00, 0x99} },
    { PcKey::Left,           "ArrowLeft",       0x50, {0x00, 0x4B}, {0x00, 0x4B}, {0x00, 0x73}, {0x00, 0x9B} },
    { PcKey::Right,          "ArrowRight",      0x4F, {0x00, 0x4D}, {0x00, 0x4D}, {0x00, 0x74}, {0x00, 0x9D} },
    { PcKey::End,            "End",             0x4D, {0x00, 0x4F}, {0x00, 0x4F}, {0x00, 0x75}, {0x00, 0x9F} },
    { PcKey::Down,           "ArrowDown",       0x51, {0x00, 0x50}, {0x00, 0x50}, {0x00, 0x91}, {0x00, 0xA0} },
    { PcKey::PgDn,           "PageDown",        0x4E, {0x00, 0x51}, {0x00, 0x51}, {0x00, 0x76}, {0x00, 0xA1} },
    { PcKey::Insert,         "Insert",          0x49, {0x00, 0x52}, {0x00, 0x52}, {0x00, 0x92}, {0x00, 0xA2} },
    { PcKey::Delete,         "Delete",          0x4C, {0x00, 0x53}, {0x00, 0x53}, {0x00, 0x93}, {0x00, 0xA3} },
    { PcKey::Pause,          "Pause",           0x48, NoPair,       NoPair,       NoPair,       NoPair       },
};
// clang-format on

// The key's row; null for PcKey::None and codes no key has.
constexpr const PcKeyInfo* FindPcKey(PcKey key) {
  for (const PcKeyInfo& info : PcKeys) {
    if (info.key == key) return &info;
  }
  return nullptr;
}

// What the key gives with no modifier and no lock.
constexpr KeyPair PlainPair(PcKey key) {
  return FindPcKey(key)->plain;
}

// The key that a host names by its USB usage (SDL's scancode) or DOM code; None if none.
PcKey PcKeyOfUsage(uint16_t usage);
PcKey PcKeyOfCode(std::string_view code);

// What the BIOS stores when key goes down while the flag word is flags: Alt wins over
// Ctrl over Shift; Caps Lock turns the letters' case round and Num Lock the keypad's
// digits; none for a key that stores nothing so (modifiers, locks, Alt with the keypad).
std::optional<KeyPair> BiosKeystroke(PcKey key, uint16_t flags);
// Ctrl with Pause is Ctrl-Break, which the BIOS hands to its break handler.
constexpr bool IsCtrlBreak(PcKey key, uint16_t flags) {
  return key == PcKey::Pause && (flags & CtrlKey) != 0 && (flags & AltKey) == 0;
}

// The modifier and lock keys, as the flag bytes tell them apart.
enum class ModifierKey : uint8_t {
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  CapsLock,
  NumLock,
  ScrollLock,
};
// The modifier key a key is, if it is one.
std::optional<ModifierKey> ModifierOf(PcKey key);
// One bit of a set of held keys.
constexpr uint16_t HeldBit(ModifierKey key) {
  return static_cast<uint16_t>(1u << static_cast<int>(key));
}
// The flag word with the keys of held (HeldBit each) down and the lock states of locks
// (the LockStates bits) on.
uint16_t ShiftFlagWord(uint16_t held, uint16_t locks);

// The modifier and lock keys held and the lock states, for hosts that see each key go down
// and up (a window, a web page); the lock states come from the host's system, which owns
// the lights.
class HeldModifiers {
 public:
  // True when key is a modifier or lock key, so that the flag word may have changed.
  bool Press(PcKey key);
  bool Release(PcKey key);
  // The keyboard went away (focus lost): every key counts as released; locks stay.
  void ReleaseAll() { held_ = 0; }
  void SetLocks(uint16_t lockStates) { locks_ = lockStates & LockStates; }
  // Every key at once, as a HeldBit each, for keyboards that report the whole state.
  void SetHeld(uint16_t held) { held_ = held; }
  uint16_t Held() const { return held_; }
  uint16_t Locks() const { return locks_; }
  uint16_t Flags() const { return ShiftFlagWord(held_, locks_); }

 private:
  uint16_t held_ = 0;   // HeldBit of each key held
  uint16_t locks_ = 0;  // the LockStates bits that are on
};

// The key that types an ASCII character on the US layout, and whether it takes Shift;
// None for a character that no key types alone or with Shift.
struct UsKey {
  PcKey key;
  bool shift;
};
UsKey UsKeyOf(char ch);
// The scan code of the key that types ch (Ctrl with it for 1 to 26); 0 if none.
uint8_t UsScanOf(char ch);

}  // namespace daltrove
