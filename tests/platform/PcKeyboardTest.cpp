// The PC keyboard table against the BIOS documentation's own listing of what INT 16h
// gives for each key (scan code in the high byte, character in the low, as the reference
// manuals print it), written out here anew rather than derived from the table; then the
// rules that run through it, the flag word, and the US layout read back from it.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "platform/PcKeyboard.h"

namespace daltrove {
namespace {

// Compares the keyboard table with two independently written lists, one of BIOS keystrokes and one
// of the hosts' key names, and walks each comparison both ways so that neither side can lack a
// key. Word and Hex bring a keystroke and a listed value to the same text before they are
// compared. Further tests check regularities that a slip made in both lists would break, the order
// in which modifiers and locks apply, the BIOS flag word and the HeldModifiers that builds it, and
// the lookup from a character back to its key. The value here is negative, so it can never equal a
// 16-bit keystroke word.
constexpr int None = -1;  // the BIOS stores nothing

// One row for each key, with the word expected under each modifier held alone and the locks off.
struct Documented {
  PcKey key;
  // For A this is 0x1E61: scan code 0x1E and the character 'a', 0x61. A low byte of 00 marks a key
  // that gives no character, such as F1 with 0x3B00.
  int plain;  // scan << 8 | character
  int shift;
  int ctrl;
  int alt;
};

// clang-format off
const Documented Listing[] = {
//    key                     plain   shift   ctrl    alt
    { PcKey::Esc,            0x011B, 0x011B, 0x011B, 0x0100 },
    { PcKey::Digit1,         0x0231, 0x0221, None,   0x7800 },
    { PcKey::Digit2,         0x0332, 0x0340, 0x0300, 0x7900 },
    { PcKey::Digit3,         0x0433, 0x0423, None,   0x7A00 },
    { PcKey::Digit4,         0x0534, 0x0524, None,   0x7B00 },
    { PcKey::Digit5,         0x0635, 0x0625, None,   0x7C00 },
    { PcKey::Digit6,         0x0736, 0x075E, 0x071E, 0x7D00 },
    { PcKey::Digit7,         0x0837, 0x0826, None,   0x7E00 },
    { PcKey::Digit8,         0x0938, 0x092A, None,   0x7F00 },
    { PcKey::Digit9,         0x0A39, 0x0A28, None,   0x8000 },
    { PcKey::Digit0,         0x0B30, 0x0B29, None,   0x8100 },
    { PcKey::Minus,          0x0C2D, 0x0C5F, 0x0C1F, 0x8200 },
    { PcKey::Equal,          0x0D3D, 0x0D2B, None,   0x8300 },
    { PcKey::Backspace,      0x0E08, 0x0E08, 0x0E7F, 0x0E00 },
    { PcKey::Tab,            0x0F09, 0x0F00, 0x9400, 0xA500 },
    { PcKey::Q,              0x1071, 0x1051, 0x1011, 0x1000 },
    { PcKey::W,              0x1177, 0x1157, 0x1117, 0x1100 },
    { PcKey::E,              0x1265, 0x1245, 0x1205, 0x1200 },
    { PcKey::R,              0x1372, 0x1352, 0x1312, 0x1300 },
    { PcKey::T,              0x1474, 0x1454, 0x1414, 0x1400 },
    { PcKey::Y,              0x1579, 0x1559, 0x1519, 0x1500 },
    { PcKey::U,              0x1675, 0x1655, 0x1615, 0x1600 },
    { PcKey::I,              0x1769, 0x1749, 0x1709, 0x1700 },
    { PcKey::O,              0x186F, 0x184F, 0x180F, 0x1800 },
    { PcKey::P,              0x1970, 0x1950, 0x1910, 0x1900 },
    { PcKey::BracketLeft,    0x1A5B, 0x1A7B, 0x1A1B, 0x1A00 },
    { PcKey::BracketRight,   0x1B5D, 0x1B7D, 0x1B1D, 0x1B00 },
    { PcKey::Enter,          0x1C0D, 0x1C0D, 0x1C0A, 0x1C00 },
    { PcKey::A,              0x1E61, 0x1E41, 0x1E01, 0x1E00 },
    { PcKey::S,              0x1F73, 0x1F53, 0x1F13, 0x1F00 },
    { PcKey::D,              0x2064, 0x2044, 0x2004, 0x2000 },
    { PcKey::F,              0x2166, 0x2146, 0x2106, 0x2100 },
    { PcKey::G,              0x2267, 0x2247, 0x2207, 0x2200 },
    { PcKey::H,              0x2368, 0x2348, 0x2308, 0x2300 },
    { PcKey::J,              0x246A, 0x244A, 0x240A, 0x2400 },
    { PcKey::K,              0x256B, 0x254B, 0x250B, 0x2500 },
    { PcKey::L,              0x266C, 0x264C, 0x260C, 0x2600 },
    { PcKey::Semicolon,      0x273B, 0x273A, None,   0x2700 },
    { PcKey::Quote,          0x2827, 0x2822, None,   0x2800 },
    { PcKey::Backquote,      0x2960, 0x297E, None,   0x2900 },
    { PcKey::Backslash,      0x2B5C, 0x2B7C, 0x2B1C, 0x2B00 },
    { PcKey::Z,              0x2C7A, 0x2C5A, 0x2C1A, 0x2C00 },
    { PcKey::X,              0x2D78, 0x2D58, 0x2D18, 0x2D00 },
    { PcKey::C,              0x2E63, 0x2E43, 0x2E03, 0x2E00 },
    { PcKey::V,              0x2F76, 0x2F56, 0x2F16, 0x2F00 },
    { PcKey::B,              0x3062, 0x3042, 0x3002, 0x3000 },
    { PcKey::N,              0x316E, 0x314E, 0x310E, 0x3100 },
    { PcKey::M,              0x326D, 0x324D, 0x320D, 0x3200 },
    { PcKey::Comma,          0x332C, 0x333C, None,   0x3300 },
    { PcKey::Period,         0x342E, 0x343E, None,   0x3400 },
    { PcKey::Slash,          0x352F, 0x353F, None,   0x3500 },
    { PcKey::KeypadMultiply, 0x372A, 0x372A, 0x9600, 0x3700 },
    { PcKey::Space,          0x3920, 0x3920, 0x3920, 0x3920 },
    { PcKey::F1,             0x3B00, 0x5400, 0x5E00, 0x6800 },
    { PcKey::F2,             0x3C00, 0x5500, 0x5F00, 0x6900 },
    { PcKey::F3,             0x3D00, 0x5600, 0x6000, 0x6A00 },
    { PcKey::F4,             0x3E00, 0x5700, 0x6100, 0x6B00 },
    { PcKey::F5,             0x3F00, 0x5800, 0x6200, 0x6C00 },
    { PcKey::F6,             0x4000, 0x5900, 0x6300, 0x6D00 },
    { PcKey::F7,             0x4100, 0x5A00, 0x6400, 0x6E00 },
    { PcKey::F8,             0x4200, 0x5B00, 0x6500, 0x6F00 },
    { PcKey::F9,             0x4300, 0x5C00, 0x6600, 0x7000 },
    { PcKey::F10,            0x4400, 0x5D00, 0x6700, 0x7100 },
    { PcKey::F11,            0x8500, 0x8700, 0x8900, 0x8B00 },
    { PcKey::F12,            0x8600, 0x8800, 0x8A00, 0x8C00 },
    // The keypad with Num Lock off.
    { PcKey::Keypad7,        0x4700, 0x4737, 0x7700, None   },
    { PcKey::Keypad8,        0x4800, 0x4838, 0x8D00, None   },
    { PcKey::Keypad9,        0x4900, 0x4939, 0x8400, None   },
    { PcKey::KeypadMinus,    0x4A2D, 0x4A2D, 0x8E00, 0x4A00 },
    { PcKey::Keypad4,        0x4B00, 0x4B34, 0x7300, None   },
    { PcKey::Keypad5,        0x4C00, 0x4C35, 0x8F00, None   },
    { PcKey::Keypad6,        0x4D00, 0x4D36, 0x7400, None   },
    { PcKey::KeypadPlus,     0x4E2B, 0x4E2B, 0x9000, 0x4E00 },
    { PcKey::Keypad1,        0x4F00, 0x4F31, 0x7500, None   },
    { PcKey::Keypad2,        0x5000, 0x5032, 0x9100, None   },
    { PcKey::Keypad3,        0x5100, 0x5133, 0x7600, None   },
    { PcKey::Keypad0,        0x5200, 0x5230, 0x9200, None   },
    { PcKey::KeypadDecimal,  0x5300, 0x532E, 0x9300, None   },
    { PcKey::KeypadEnter,    0x1C0D, 0x1C0D, 0x1C0A, 0xA600 },
    { PcKey::KeypadDivide,   0x352F, 0x352F, 0x9500, 0xA400 },
    // The grey keys between the main keys and the keypad.
    { PcKey::Insert,         0x5200, 0x5200, 0x9200, 0xA200 },
    { PcKey::Delete,         0x5300, 0x5300, 0x9300, 0xA300 },
    { PcKey::Home,           0x4700, 0x4700, 0x7700, 0x9700 },
    { PcKey::End,            0x4F00, 0x4F00, 0x7500, 0x9F00 },
    { PcKey::PgUp,           0x4900, 0x4900, 0x8400, 0x9900 },
    { PcKey::PgDn,           0x5100, 0x5100, 0x7600, 0xA100 },
    { PcKey::Up,             0x4800, 0x4800, 0x8D00, 0x9800 },
    { PcKey::Down,           0x5000, 0x5000, 0x9100, 0xA000 },
    { PcKey::Left,           0x4B00, 0x4B00, 0x7300, 0x9B00 },
    { PcKey::Right,          0x4D00, 0x4D00, 0x7400, 0x9D00 },
    { PcKey::PrintScreen,    None,   None,   0x7200, None   },
    // Keys that only change the flag bytes, and Pause.
    { PcKey::LeftShift,      None,   None,   None,   None   },
    { PcKey::RightShift,     None,   None,   None,   None   },
    { PcKey::LeftCtrl,       None,   None,   None,   None   },
    { PcKey::RightCtrl,      None,   None,   None,   None   },
    { PcKey::LeftAlt,        None,   None,   None,   None   },
    { PcKey::RightAlt,       None,   None,   None,   None   },
    { PcKey::CapsLock,       None,   None,   None,   None   },
    { PcKey::NumLock,        None,   None,   None,   None   },
    { PcKey::ScrollLock,     None,   None,   None,   None   },
    { PcKey::Pause,          None,   None,   None,   None   },
};
// clang-format on

int Word(std::optional<KeyPair> pair) {
  // The shift binds tighter than the or, and both tighter than the conditional, so scan 0x1E with
  // character 0x61 gives 0x1E61. An absent keystroke becomes None, which lets one comparison cover
  // both kinds of result.
  return pair ? pair->scan << 8 | pair->ch : None;
}

// Tests compare these texts rather than the numbers, so that a failure prints the words as the
// listing writes them, 1E61 and not 7777.
std::string Hex(int word) {
  if (word == None) return "----";
  // Room for more than the four digits and the closing zero that a 16-bit word needs.
  char text[8];
  std::snprintf(text, sizeof text, "%04X", word);
  return text;
}

TEST(PcKeyboard, EveryKeyGivesWhatTheBiosListingSays) {
  for (const Documented& doc : Listing) {
    const PcKeyInfo* info = FindPcKey(doc.key);
    // Ends the test when a key is missing from the table, since info is dereferenced next.
    ASSERT_NE(info, nullptr) << std::hex << static_cast<int>(doc.key);
    SCOPED_TRACE(std::string(info->code));
    EXPECT_EQ(Hex(Word(BiosKeystroke(doc.key, 0))), Hex(doc.plain));
    EXPECT_EQ(Hex(Word(BiosKeystroke(doc.key, LeftShift))), Hex(doc.shift));
    // The listing has one column for Shift, so either Shift key must give the same word.
    EXPECT_EQ(Hex(Word(BiosKeystroke(doc.key, RightShift))), Hex(doc.shift));
    // Passes the general bit together with the left key's own, the combination that a left Ctrl
    // really held sets in the flag word.
    EXPECT_EQ(Hex(Word(BiosKeystroke(doc.key, CtrlKey | LeftCtrl))), Hex(doc.ctrl));
    EXPECT_EQ(Hex(Word(BiosKeystroke(doc.key, AltKey | LeftAlt))), Hex(doc.alt));
  }
}

// The other direction of the test above: that one fails on a listed key which the table lacks,
// this one on a table key which nobody listed.
TEST(PcKeyboard, TheListingCoversTheWholeTable) {
  std::set<PcKey> listed;
  for (const Documented& doc : Listing) listed.insert(doc.key);
  for (const PcKeyInfo& info : PcKeys) {
    if (info.key == PcKey::Iso102nd) continue;  // absent from the US keyboard's listing
    EXPECT_TRUE(listed.count(info.key)) << info.code;
  }
}

TEST(PcKeyboard, FunctionKeyColumnsRunOnWithoutAGap) {
  // The keys are written out, so the test does not depend on the enumerators following one
  // another. F11 and F12 are left out because their words, from 0x8500 up, do not continue these
  // runs.
  const PcKey keys[] = {PcKey::F1, PcKey::F2, PcKey::F3, PcKey::F4, PcKey::F5,
                        PcKey::F6, PcKey::F7, PcKey::F8, PcKey::F9, PcKey::F10};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(Word(BiosKeystroke(keys[i], 0)), (0x3B + i) << 8);
    // The three modified columns also join up: Shift+F10 is 0x5D and Ctrl+F1 0x5E, Ctrl+F10 is
    // 0x67 and Alt+F1 0x68.
    EXPECT_EQ(Word(BiosKeystroke(keys[i], LeftShift)), (0x54 + i) << 8);
    EXPECT_EQ(Word(BiosKeystroke(keys[i], CtrlKey)), (0x5E + i) << 8);
    EXPECT_EQ(Word(BiosKeystroke(keys[i], AltKey)), (0x68 + i) << 8);
  }
}

TEST(PcKeyboard, LettersAndTheDigitRowFollowTheirRules) {
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    SCOPED_TRACE(letter);
    UsKey key = UsKeyOf(letter);
    // A letter without a key would make every line below compare words of no key, so the test
    // stops here.
    ASSERT_NE(key.key, PcKey::None);
    uint8_t scan = ScanOf(key.key);
    EXPECT_EQ(Word(BiosKeystroke(key.key, 0)), scan << 8 | letter);
    // Capitals lie 32 below the small letters in ASCII: 'a' is 0x61 and 'A' 0x41.
    EXPECT_EQ(Word(BiosKeystroke(key.key, LeftShift)), scan << 8 | (letter - 32));
    // Ctrl numbers the letters from 1, so Ctrl+C gives 3 and Ctrl+Z 26.
    EXPECT_EQ(Word(BiosKeystroke(key.key, CtrlKey)), scan << 8 | (letter - 'a' + 1));
    // With Alt the scan code stays and the character is 0, which lets a program tell Alt+A from a
    // typed letter.
    EXPECT_EQ(Word(BiosKeystroke(key.key, AltKey)), scan << 8);
  }
  // In the order of the keys from left to right, which is also the order of their scan codes; '0'
  // therefore comes after '9'.
  const char digits[] = "1234567890-=";
  // Twelve characters; the array's closing zero is not one of them.
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(digits[i]);
    PcKey key = UsKeyOf(digits[i]).key;
    EXPECT_EQ(ScanOf(key), 0x02 + i);
    // Alt gives this row new scan codes instead of its own: '1' goes from 0x02 to 0x78 and '='
    // from 0x0D to 0x83.
    EXPECT_EQ(Word(BiosKeystroke(key, AltKey)), (0x78 + i) << 8);
  }
}

TEST(PcKeyboard, AltWinsOverCtrlOverShiftAndLocksTurnCaseAndKeypad) {
  struct Case {
    const char* what;
    PcKey key;
    // The flag word in force when the key goes down. These rows set general bits such as CtrlKey
    // without the bit of a particular key, so the general bit alone must be enough.
    uint16_t flags;
    int word;
  };
  const Case cases[] = {
      {"Ctrl+Shift+A is Ctrl+A", PcKey::A, CtrlKey | LeftShift, 0x1E01},
      {"Alt+Ctrl+A is Alt+A", PcKey::A, AltKey | CtrlKey, 0x1E00},
      {"Caps Lock makes a capital", PcKey::A, CapsLockState, 0x1E41},
      {"Shift with Caps Lock a small letter", PcKey::A, CapsLockState | LeftShift, 0x1E61},
      {"Caps Lock leaves digits alone", PcKey::Digit1, CapsLockState, 0x0231},
      {"Num Lock makes the keypad type", PcKey::Keypad7, NumLockState, 0x4737},
      {"Shift with Num Lock moves again", PcKey::Keypad7, NumLockState | RightShift, 0x4700},
      {"Num Lock leaves the grey keys alone", PcKey::Home, NumLockState, 0x4700},
      {"Num Lock leaves keypad minus alone", PcKey::KeypadMinus, NumLockState, 0x4A2D},
      {"Alt with a keypad digit stores nothing", PcKey::Keypad5, AltKey | NumLockState, None},
      {"a modifier key stores nothing", PcKey::LeftShift, LeftShift, None},
  };
  // Shift and a lock cancel each other where the lock applies: with Caps Lock, Shift+A is 'a'
  // again, and with Num Lock, Shift+Keypad7 is 0x4700 again. The grey Home shares that word but
  // ignores Num Lock, so the table has to keep the two keys apart.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Hex(Word(BiosKeystroke(c.key, c.flags))), Hex(c.word));
  }
  // Ctrl-Break is recognised by its own function because BiosKeystroke gives no word for Pause;
  // Pause without Ctrl is not a break, nor is Ctrl with Scroll Lock.
  EXPECT_TRUE(IsCtrlBreak(PcKey::Pause, CtrlKey | LeftCtrl));
  EXPECT_FALSE(IsCtrlBreak(PcKey::Pause, 0));
  EXPECT_FALSE(IsCtrlBreak(PcKey::ScrollLock, CtrlKey));
}

// The names the hosts' keyboards give each key, written out anew from their documents:
// the DOM's KeyboardEvent.code (UI Events KeyboardEvent code values) and the USB HID
// usage of the keyboard page, which SDL's scancodes are.
struct Named {
  PcKey key;
  // Names the key's place on the keyboard and not the character it types, so KeyQ is the same key
  // under any layout.
  const char* code;
  // Usages follow their own order, unrelated to the scan codes: A is usage 0x04 and scan code
  // 0x1E.
  uint8_t usage;
};

// clang-format off
const Named HostNames[] = {
    {PcKey::Esc, "Escape", 0x29},              {PcKey::Digit1, "Digit1", 0x1E},
    {PcKey::Digit2, "Digit2", 0x1F},           {PcKey::Digit3, "Digit3", 0x20},
    {PcKey::Digit4, "Digit4", 0x21},           {PcKey::Digit5, "Digit5", 0x22},
    {PcKey::Digit6, "Digit6", 0x23},           {PcKey::Digit7, "Digit7", 0x24},
    {PcKey::Digit8, "Digit8", 0x25},           {PcKey::Digit9, "Digit9", 0x26},
    {PcKey::Digit0, "Digit0", 0x27},           {PcKey::Minus, "Minus", 0x2D},
    {PcKey::Equal, "Equal", 0x2E},             {PcKey::Backspace, "Backspace", 0x2A},
    {PcKey::Tab, "Tab", 0x2B},                 {PcKey::Q, "KeyQ", 0x14},
    {PcKey::W, "KeyW", 0x1A},                  {PcKey::E, "KeyE", 0x08},
    {PcKey::R, "KeyR", 0x15},                  {PcKey::T, "KeyT", 0x17},
    {PcKey::Y, "KeyY", 0x1C},                  {PcKey::U, "KeyU", 0x18},
    {PcKey::I, "KeyI", 0x0C},                  {PcKey::O, "KeyO", 0x12},
    {PcKey::P, "KeyP", 0x13},                  {PcKey::BracketLeft, "BracketLeft", 0x2F},
    {PcKey::BracketRight, "BracketRight", 0x30}, {PcKey::Enter, "Enter", 0x28},
    {PcKey::LeftCtrl, "ControlLeft", 0xE0},    {PcKey::A, "KeyA", 0x04},
    {PcKey::S, "KeyS", 0x16},                  {PcKey::D, "KeyD", 0x07},
    {PcKey::F, "KeyF", 0x09},                  {PcKey::G, "KeyG", 0x0A},
    {PcKey::H, "KeyH", 0x0B},                  {PcKey::J, "KeyJ", 0x0D},
    {PcKey::K, "KeyK", 0x0E},                  {PcKey::L, "KeyL", 0x0F},
    {PcKey::Semicolon, "Semicolon", 0x33},     {PcKey::Quote, "Quote", 0x34},
    {PcKey::Backquote, "Backquote", 0x35},     {PcKey::LeftShift, "ShiftLeft", 0xE1},
    {PcKey::Backslash, "Backslash", 0x31},     {PcKey::Z, "KeyZ", 0x1D},
    {PcKey::X, "KeyX", 0x1B},                  {PcKey::C, "KeyC", 0x06},
    {PcKey::V, "KeyV", 0x19},                  {PcKey::B, "KeyB", 0x05},
    {PcKey::N, "KeyN", 0x11},                  {PcKey::M, "KeyM", 0x10},
    {PcKey::Comma, "Comma", 0x36},             {PcKey::Period, "Period", 0x37},
    {PcKey::Slash, "Slash", 0x38},             {PcKey::RightShift, "ShiftRight", 0xE5},
    {PcKey::KeypadMultiply, "NumpadMultiply", 0x55}, {PcKey::LeftAlt, "AltLeft", 0xE2},
    {PcKey::Space, "Space", 0x2C},             {PcKey::CapsLock, "CapsLock", 0x39},
    {PcKey::F1, "F1", 0x3A},                   {PcKey::F2, "F2", 0x3B},
    {PcKey::F3, "F3", 0x3C},                   {PcKey::F4, "F4", 0x3D},
    {PcKey::F5, "F5", 0x3E},                   {PcKey::F6, "F6", 0x3F},
    {PcKey::F7, "F7", 0x40},                   {PcKey::F8, "F8", 0x41},
    {PcKey::F9, "F9", 0x42},                   {PcKey::F10, "F10", 0x43},
    {PcKey::NumLock, "NumLock", 0x53},         {PcKey::ScrollLock, "ScrollLock", 0x47},
    {PcKey::Keypad7, "Numpad7", 0x5F},         {PcKey::Keypad8, "Numpad8", 0x60},
    {PcKey::Keypad9, "Numpad9", 0x61},         {PcKey::KeypadMinus, "NumpadSubtract", 0x56},
    {PcKey::Keypad4, "Numpad4", 0x5C},         {PcKey::Keypad5, "Numpad5", 0x5D},
    {PcKey::Keypad6, "Numpad6", 0x5E},         {PcKey::KeypadPlus, "NumpadAdd", 0x57},
    {PcKey::Keypad1, "Numpad1", 0x59},         {PcKey::Keypad2, "Numpad2", 0x5A},
    {PcKey::Keypad3, "Numpad3", 0x5B},         {PcKey::Keypad0, "Numpad0", 0x62},
    {PcKey::KeypadDecimal, "NumpadDecimal", 0x63}, {PcKey::Iso102nd, "IntlBackslash", 0x64},
    {PcKey::F11, "F11", 0x44},                 {PcKey::F12, "F12", 0x45},
    {PcKey::KeypadEnter, "NumpadEnter", 0x58}, {PcKey::RightCtrl, "ControlRight", 0xE4},
    {PcKey::KeypadDivide, "NumpadDivide", 0x54}, {PcKey::PrintScreen, "PrintScreen", 0x46},
    {PcKey::RightAlt, "AltRight", 0xE6},       {PcKey::Home, "Home", 0x4A},
    {PcKey::Up, "ArrowUp", 0x52},              {PcKey::PgUp, "PageUp", 0x4B},
    {PcKey::Left, "ArrowLeft", 0x50},          {PcKey::Right, "ArrowRight", 0x4F},
    {PcKey::End, "End", 0x4D},                 {PcKey::Down, "ArrowDown", 0x51},
    {PcKey::PgDn, "PageDown", 0x4E},           {PcKey::Insert, "Insert", 0x49},
    {PcKey::Delete, "Delete", 0x4C},           {PcKey::Pause, "Pause", 0x48},
};
// clang-format on

TEST(PcKeyboard, HostNamesAreTheDocumentsOwn) {
  std::set<PcKey> listed;
  for (const Named& named : HostNames) {
    SCOPED_TRACE(named.code);
    // Noted before the checks, to be compared with the whole table after the loop.
    listed.insert(named.key);
    const PcKeyInfo* info = FindPcKey(named.key);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->code, named.code);
    // The braces turn the bytes into int, as a failure would otherwise print them as characters.
    EXPECT_EQ(int{info->usage}, int{named.usage});
    // This and the next line look the key up backwards, by name and by usage. Two keys sharing a
    // name or a usage would fail here, since a lookup can return only one of them.
    EXPECT_EQ(PcKeyOfCode(named.code), named.key);
    EXPECT_EQ(PcKeyOfUsage(named.usage), named.key);
  }
  // No key is excused here: Iso102nd, which the BIOS listing leaves out, does have a name and a
  // usage.
  for (const PcKeyInfo& info : PcKeys) EXPECT_TRUE(listed.count(info.key)) << info.code;
  // Keys the PC keyboard has not are nobody's.
  EXPECT_EQ(PcKeyOfCode("MetaLeft"), PcKey::None);
  // A gap within the modifiers: 0xE2 is left Alt and 0xE4 right Ctrl, both known, while the usage
  // between them must give no key.
  EXPECT_EQ(PcKeyOfUsage(0xE3), PcKey::None);
}

TEST(PcKeyboard, FlagWordOfHeldKeys) {
  struct Case {
    const char* what;
    // Keys physically down, one bit for each ModifierKey, in a numbering separate from that of the
    // flag word.
    uint16_t held;
    // Lock states that are on, given as flag word bits. Other bits are dropped, as the last row
    // shows: LeftShift passed here gives 0.
    uint16_t locks;
    uint16_t flags;
  };
  // Ctrl and Alt have a general bit in the low byte, and the left key adds one of its own in the
  // high byte: left Ctrl is 0x0004 + 0x0100 = 0x0104, right Ctrl only 0x0004. A lock has two
  // separate bits as well, 0x4000 while the Caps Lock key is down and 0x0040 while its state is
  // on.
  const Case cases[] = {
      {"nothing", 0, 0, 0x0000},
      {"right Shift", HeldBit(ModifierKey::RightShift), 0, 0x0001},
      {"left Shift", HeldBit(ModifierKey::LeftShift), 0, 0x0002},
      {"left Ctrl", HeldBit(ModifierKey::LeftCtrl), 0, 0x0104},
      {"right Ctrl", HeldBit(ModifierKey::RightCtrl), 0, 0x0004},
      {"left Alt", HeldBit(ModifierKey::LeftAlt), 0, 0x0208},
      {"right Alt", HeldBit(ModifierKey::RightAlt), 0, 0x0008},
      {"Caps Lock key", HeldBit(ModifierKey::CapsLock), 0, 0x4000},
      {"Num Lock key", HeldBit(ModifierKey::NumLock), 0, 0x2000},
      {"Scroll Lock key", HeldBit(ModifierKey::ScrollLock), 0, 0x1000},
      {"lock states", 0, CapsLockState | NumLockState | ScrollLockState, 0x0070},
      {"not a lock state", 0, LeftShift, 0x0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShiftFlagWord(c.held, c.locks), c.flags);
  }
  EXPECT_EQ(ModifierOf(PcKey::RightCtrl), ModifierKey::RightCtrl);
  // An ordinary key yields an empty optional, so callers can tell it from a modifier.
  EXPECT_EQ(ModifierOf(PcKey::A), std::nullopt);
}

TEST(HeldModifiers, KeysDownAndUpWithTheSystemsLocks) {
  HeldModifiers held;
  // The result says whether the key is a modifier; an ordinary key gives false and leaves the
  // flags as they were.
  EXPECT_TRUE(held.Press(PcKey::RightCtrl));
  EXPECT_TRUE(held.Press(PcKey::LeftShift));
  EXPECT_FALSE(held.Press(PcKey::A));
  // Right Ctrl's 0x0004 and left Shift's 0x0002.
  EXPECT_EQ(held.Flags(), 0x0006);
  // LeftShift is no lock and must be ignored. That shows only after the release below: if it had
  // been kept, the flags would still hold 0x0002 there.
  held.SetLocks(CapsLockState | LeftShift);
  EXPECT_EQ(held.Flags(), 0x0046);
  EXPECT_TRUE(held.Release(PcKey::LeftShift));
  EXPECT_EQ(held.Flags(), 0x0044);
  EXPECT_TRUE(held.Press(PcKey::LeftAlt));
  EXPECT_TRUE(held.Press(PcKey::CapsLock));
  // The sum of 0x4000 for the Caps Lock key down, 0x0200 and 0x0008 for left Alt, 0x0040 for the
  // lock state and 0x0004 for right Ctrl. Pressing the key does not turn the state over, or 0x0040
  // would be gone; the state comes from SetLocks alone.
  EXPECT_EQ(held.Flags(), 0x424C);
  // Lets go of every key but keeps the lock states, so 0x0040 remains.
  held.ReleaseAll();
  EXPECT_EQ(held.Flags(), 0x0040);
}

TEST(PcKeyboard, UsLayoutScanCodesOfEveryCharacter) {
  // The US keyboard's rows, each from its first key's scan code, unshifted then shifted.
  struct Row {
    const char* plain;
    const char* shifted;
    // Within a row the scan codes rise by one from key to key, so this one number settles them
    // all: in the last row the backslash is 0x2B and the slash, ten further on, 0x35.
    uint8_t firstScan;
  };
  // Both strings of a row must be equally long and in the same key order, because one index runs
  // through the two.
  const Row rows[] = {
      {"1234567890-=", "!@#$%^&*()_+", 0x02},
      {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
      {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
      {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
  };
  for (const Row& row : rows) {
    for (size_t i = 0; row.plain[i] != '\0'; ++i) {
      // The extra parentheses keep the commas inside the braces from being taken as separators of
      // macro arguments.
      SCOPED_TRACE((std::string{row.plain[i], ' ', row.shifted[i]}));
      EXPECT_EQ(UsScanOf(row.plain[i]), row.firstScan + i);
      // Shift changes the character and not the key, so both characters share a scan code; only
      // the shift flag of UsKeyOf, checked next, tells them apart.
      EXPECT_EQ(UsScanOf(row.shifted[i]), row.firstScan + i);
      EXPECT_FALSE(UsKeyOf(row.plain[i]).shift);
      EXPECT_TRUE(UsKeyOf(row.shifted[i]).shift);
    }
  }
  // Characters outside the rows above: the space, and the control characters that have a key of
  // their own.
  EXPECT_EQ(UsScanOf(' '), 0x39);
  EXPECT_EQ(UsScanOf('\r'), 0x1C);
  EXPECT_EQ(UsScanOf('\x1b'), 0x01);
  EXPECT_EQ(UsScanOf('\b'), 0x0E);
  EXPECT_EQ(UsScanOf('\t'), 0x0F);
  // This control character has no key of its own, so the lookup finds the letter that gives it
  // with Ctrl: 3 is the third letter, C.
  EXPECT_EQ(UsScanOf('\x03'), 0x2E);  // Ctrl+C
  // Scan code 0 is the answer for a character the layout lookup does not find, even though the
  // listing has Ctrl+Backspace give 0x7F.
  EXPECT_EQ(UsScanOf('\x7f'), 0);
}

}  // namespace
}  // namespace daltrove
