// The window's keyboard as a table: what SDL reports (physical key, the layout's
// character for it, lock states, text) against the BIOS pairs and flag words that go into
// the machine, for the US layout and for layouts that type other letters.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/window/WindowKeyboard.h"

namespace daltrove {
namespace {

// One event as SDL reports it.
struct Input {
  enum Kind : uint8_t { Down, Repeat, Up, Text, EndOfEvents, FocusLost } kind;
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  SDL_Keycode keycode = 0;
  // Only the lock states are taken from here in these tables. Shift, Ctrl and Alt are held by
  // their own Down and released by Up: Shift+Tab passes 0 and still expects flags 0002.
  uint16_t mod = 0;
  const char* text = "";
};

Input Down(SDL_Scancode scancode, SDL_Keycode keycode = 0, uint16_t mod = 0) {
  return {Input::Down, scancode, keycode, mod};
}
Input Repeat(SDL_Scancode scancode, SDL_Keycode keycode = 0, uint16_t mod = 0) {
  return {Input::Repeat, scancode, keycode, mod};
}
Input Up(SDL_Scancode scancode, uint16_t mod = 0) {
  return {Input::Up, scancode, 0, mod};
}
// The text is UTF-8, as SDL sends it: é is the two bytes C3 A9.
Input Typed(const char* text) {
  return {Input::Text, SDL_SCANCODE_UNKNOWN, 0, 0, text};
}
// Stands for the moment SDL's queue is empty, when a key still waiting for its text has to be
// settled without it.
const Input End{Input::EndOfEvents};
const Input Unfocused{Input::FocusLost};

// Character first, scan code second, the order in which Show prints them: Enter is "key 0D/1C".
HostInput Stroke(uint8_t ch, uint8_t scan) {
  return HostInput::Keystroke({ch, scan});
}
HostInput FlagsAre(uint16_t flags) {
  return HostInput::FlagWord(flags);
}
const HostInput Break = HostInput::CtrlBreak();
const HostInput FullScreen = HostInput::HostAction(ToggleFullScreen);
const HostInput Copy = HostInput::HostAction(CopySelection);
const HostInput Paste = HostInput::HostAction(PasteClipboard);

// Lists are compared as text, so a failed case prints keystrokes and flag words that can be read.
// Every item ends in a space, and an empty list gives an empty string. The longest item, "pasted
// FF/FF ", fits well within the 32 bytes.
std::string Show(const std::vector<HostInput>& actions) {
  std::string out;
  char item[32];
  for (const HostInput& a : actions) {
    switch (a.kind) {
      case HostInput::Kind::Key:
        std::snprintf(item, sizeof item, "key %02X/%02X ", a.key.ch, a.key.scan);
        break;
      case HostInput::Kind::Pasted:
        std::snprintf(item, sizeof item, "pasted %02X/%02X ", a.key.ch, a.key.scan);
        break;
      case HostInput::Kind::Flags:
        std::snprintf(item, sizeof item, "flags %04X ", a.flags);
        break;
      case HostInput::Kind::Break:
        std::snprintf(item, sizeof item, "break ");
        break;
      case HostInput::Kind::Action:
        // An action other than these three prints as "action?", so two such actions would compare
        // as equal.
        std::snprintf(item, sizeof item, "%s ",
                      a.action == ToggleFullScreen ? "full-screen"
                      : a.action == CopySelection  ? "copy"
                      : a.action == PasteClipboard ? "paste"
                                                   : "action?");
        break;
    }
    out += item;
  }
  return out;
}

// Each call starts with a new keyboard, so no held key, lock or waiting text passes from one case
// to the next. The results of all inputs are gathered in one list, in order.
std::vector<HostInput> Feed(const std::vector<Input>& inputs) {
  WindowKeyboard keyboard;
  std::vector<HostInput> out;
  for (const Input& in : inputs) {
    switch (in.kind) {
      case Input::Down:
      // SDL reports a repeat as another key down with a mark on it, so both kinds share the call
      // and differ only in that argument.
      case Input::Repeat:
        keyboard.KeyDown(in.scancode, in.keycode, in.mod, in.kind == Input::Repeat, out);
        break;
      case Input::Up:
        keyboard.KeyUp(in.scancode, in.mod, out);
        break;
      case Input::Text:
        keyboard.Text(in.text, out);
        break;
      case Input::EndOfEvents:
        keyboard.EndOfEvents(out);
        break;
      case Input::FocusLost:
        keyboard.FocusLost(out);
        break;
    }
  }
  return out;
}

// expected is the whole output in order, flag words included, so a stray keystroke fails a case
// just as a missing one does.
struct KeyCase {
  const char* what;
  std::vector<Input> inputs;
  std::vector<HostInput> expected;
};

// A failed case does not stop the ones after it, and the trace names the case that failed.
void Check(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Show(Feed(c.inputs)), Show(c.expected));
  }
}

// None of these cases has a text event: the stroke comes from the key down alone, and a release of
// such a key adds nothing. Keys without an ASCII character give character 00 and are told apart by
// scan code, F1 as 00/3B. Shift gives its flag word before Tab's stroke, and Tab then becomes
// 00/0F. Keypad 7 is Home here because the lock state lacks KMOD_NUM.
TEST(WindowKeyboard, KeysThatTypeNoCharacterComeFromTheKeyTable) {
  Check({
      {"Enter", {Down(SDL_SCANCODE_RETURN), Up(SDL_SCANCODE_RETURN)}, {Stroke(0x0D, 0x1C)}},
      {"keypad Enter", {Down(SDL_SCANCODE_KP_ENTER)}, {Stroke(0x0D, 0x1C)}},
      {"Esc", {Down(SDL_SCANCODE_ESCAPE)}, {Stroke(0x1B, 0x01)}},
      {"Backspace", {Down(SDL_SCANCODE_BACKSPACE)}, {Stroke(0x08, 0x0E)}},
      {"F1", {Down(SDL_SCANCODE_F1)}, {Stroke(0x00, 0x3B)}},
      {"F10", {Down(SDL_SCANCODE_F10)}, {Stroke(0x00, 0x44)}},
      {"arrow up", {Down(SDL_SCANCODE_UP)}, {Stroke(0x00, 0x48)}},
      {"Delete", {Down(SDL_SCANCODE_DELETE)}, {Stroke(0x00, 0x53)}},
      {"Shift+Tab",
       {Down(SDL_SCANCODE_LSHIFT), Down(SDL_SCANCODE_TAB)},
       {FlagsAre(0x0002), Stroke(0x00, 0x0F)}},
      {"keypad 7 without Num Lock is Home", {Down(SDL_SCANCODE_KP_7)}, {Stroke(0x00, 0x47)}},
      {"a key the PC lacks", {Down(SDL_SCANCODE_LGUI), Up(SDL_SCANCODE_LGUI)}, {}},
  });
}

// The two halves of a stroke have different sources. On the German layout the key in Y's place
// gives scan code 15, while the text gives 'z'. Text is decoded from UTF-8 and mapped to CP437: C3
// A9 is U+00E9, which becomes 82. A key down alone stores nothing here, so a dead key leaves no
// stroke, and ê arrives with E's scan code 12. The key is remembered past its release and the end
// of the queue for late text, but serves one character only: the 'b' of "ab" gets scan code 00.
TEST(WindowKeyboard, CharactersComeFromTheLayoutsTextWithThePhysicalKeysScanCode) {
  Check({
      {"a", {Down(SDL_SCANCODE_A, 'a'), Typed("a"), Up(SDL_SCANCODE_A)}, {Stroke('a', 0x1E)}},
      {"Shift+a",
       {Down(SDL_SCANCODE_LSHIFT), Down(SDL_SCANCODE_A, 'a'), Typed("A"), Up(SDL_SCANCODE_A),
        Up(SDL_SCANCODE_LSHIFT)},
       {FlagsAre(0x0002), Stroke('A', 0x1E), FlagsAre(0x0000)}},
      {"space", {Down(SDL_SCANCODE_SPACE, ' '), Typed(" ")}, {Stroke(0x20, 0x39)}},
      {"keypad 7 with Num Lock",
       {Down(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM), Typed("7")},
       {FlagsAre(0x0020), Stroke('7', 0x47)}},
      {"German layout: the key in Y's place types z",
       {Down(SDL_SCANCODE_Y, 'z'), Typed("z")},
       {Stroke('z', 0x15)}},
      {"French layout: the key in Q's place types a",
       {Down(SDL_SCANCODE_Q, 'a'), Typed("a")},
       {Stroke('a', 0x10)}},
      {"French layout: é is CP437 82h",
       {Down(SDL_SCANCODE_2, 0xE9), Typed("\xC3\xA9")},
       {Stroke(0x82, 0x03)}},
      {"a character CP437 lacks is dropped",
       {Down(SDL_SCANCODE_E, 'e'), Typed("\xE2\x82\xAC")},
       {}},
      {"a dead key types nothing, the composed letter comes with the next key",
       {Down(SDL_SCANCODE_GRAVE, SDLK_CARET), Up(SDL_SCANCODE_GRAVE), Down(SDL_SCANCODE_E, 'e'),
        Typed("\xC3\xAA")},
       {Stroke(0x88, 0x12)}},
      {"a second character of one text has no key",
       {Down(SDL_SCANCODE_A, 'a'), Typed("ab")},
       {Stroke('a', 0x1E), Stroke('b', 0x00)}},
      {"text without a key (an input method)", {Typed("\xC3\xBC")}, {Stroke(0x81, 0x00)}},
      {"text late behind its key and its release",
       {Down(SDL_SCANCODE_A, 'a'), Up(SDL_SCANCODE_A), End, Typed("a")},
       {Stroke('a', 0x1E)}},
      {"repeats are the typematic's keystrokes",
       {Down(SDL_SCANCODE_A, 'a'), Typed("a"), Repeat(SDL_SCANCODE_A, 'a'), Typed("a")},
       {Stroke('a', 0x1E), Stroke('a', 0x1E)}},
  });
}

// Ctrl with a letter gives the letter's low five bits: 'c' is 63, so 03. Left Alt is settled at
// the key down, and the text behind it is dropped. Right Alt may be AltGr, so its text decides. If
// that is what the US layout types on the key, 'x' on X, it was Alt and gives 00/2D; if it
// differs, '@' on Q, the character is stored with the key's scan code. With no text by the end of
// the queue it counts as Alt. A euro sign settles it as AltGr too, so nothing is stored, not even
// Alt+e.
TEST(WindowKeyboard, CtrlAndAltGiveTheBiosPairsAndNoStrayText) {
  Check({
      {"Ctrl+c",
       {Down(SDL_SCANCODE_LCTRL), Down(SDL_SCANCODE_C, 'c')},
       {FlagsAre(0x0104), Stroke(0x03, 0x2E)}},
      {"right Ctrl+z",
       {Down(SDL_SCANCODE_RCTRL), Down(SDL_SCANCODE_Z, 'z')},
       {FlagsAre(0x0004), Stroke(0x1A, 0x2C)}},
      {"Alt+x with the text SDL sends behind it",
       {Down(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_X, 'x'), Typed("x"), Up(SDL_SCANCODE_X)},
       {FlagsAre(0x0208), Stroke(0x00, 0x2D)}},
      {"Alt+Shift+1",
       {Down(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_LSHIFT), Down(SDL_SCANCODE_1, '1'), Typed("!")},
       {FlagsAre(0x0208), FlagsAre(0x020A), Stroke(0x00, 0x78)}},
      {"Alt+space",
       {Down(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_SPACE, ' '), Typed(" ")},
       {FlagsAre(0x0208), Stroke(0x20, 0x39)}},
      {"right Alt+x on the US layout, its text",
       {Down(SDL_SCANCODE_RALT), Down(SDL_SCANCODE_X, 'x'), Typed("x"), End},
       {FlagsAre(0x0008), Stroke(0x00, 0x2D)}},
      {"right Alt+x with no text: Alt once the queue is empty, late text dropped",
       {Down(SDL_SCANCODE_RALT), Down(SDL_SCANCODE_X, 'x'), End, Typed("x")},
       {FlagsAre(0x0008), Stroke(0x00, 0x2D)}},
      {"right Alt+Shift+1 on the US layout",
       {Down(SDL_SCANCODE_RALT), Down(SDL_SCANCODE_RSHIFT), Down(SDL_SCANCODE_1, '1'), Typed("!")},
       {FlagsAre(0x0008), FlagsAre(0x0009), Stroke(0x00, 0x78)}},
      {"AltGr+q on the German layout types @",
       {Down(SDL_SCANCODE_RALT), Down(SDL_SCANCODE_Q, 'q'), Typed("@"), End},
       {FlagsAre(0x0008), Stroke('@', 0x10)}},
      {"AltGr+2 on the German layout types the CP437 square",
       {Down(SDL_SCANCODE_RALT), Down(SDL_SCANCODE_2, '2'), Typed("\xC2\xB2")},
       {FlagsAre(0x0008), Stroke(0xFD, 0x03)}},
      {"AltGr with the 102nd key on the German layout types |",
       {Down(SDL_SCANCODE_RALT), Down(SDL_SCANCODE_NONUSBACKSLASH, '<'), Typed("|")},
       {FlagsAre(0x0008), Stroke('|', 0x56)}},
      {"AltGr+e's euro sign is dropped",
       {Down(SDL_SCANCODE_RALT), Down(SDL_SCANCODE_E, 'e'), Typed("\xE2\x82\xAC"), End},
       {FlagsAre(0x0008)}},
      {"Ctrl+Pause is Ctrl-Break",
       {Down(SDL_SCANCODE_LCTRL), Down(SDL_SCANCODE_PAUSE)},
       {FlagsAre(0x0104), Break}},
      {"Pause alone stores nothing", {Down(SDL_SCANCODE_PAUSE)}, {}},
      {"Alt+Enter toggles full screen once, however long held",
       {Down(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_RETURN), Repeat(SDL_SCANCODE_RETURN)},
       {FlagsAre(0x0208), FullScreen}},
      {"F11 toggles full screen once, however long held, and never reaches the program",
       {Down(SDL_SCANCODE_F11), Repeat(SDL_SCANCODE_F11), Up(SDL_SCANCODE_F11)},
       {FullScreen}},
      {"Shift+F11 too",
       {Down(SDL_SCANCODE_LSHIFT), Down(SDL_SCANCODE_F11)},
       {FlagsAre(0x0002), FullScreen}},
      {"Ctrl+F11 too",
       {Down(SDL_SCANCODE_RCTRL), Down(SDL_SCANCODE_F11)},
       {FlagsAre(0x0004), FullScreen}},
      {"F12 is the program's", {Down(SDL_SCANCODE_F12)}, {Stroke(0x00, 0x86)}},
  });
}

// The modifiers must match exactly. Ctrl+Insert copies and Shift+Insert pastes, but with both
// held, or with Alt added to Shift, the key goes to the program as 00/92 or 00/A2. The modifiers'
// flag words still reach the machine, since they are sent before the last key is known. The text
// "C" behind Ctrl+Shift+C has to be swallowed along with the repeats, or the program would get a
// letter besides the copy.
TEST(WindowKeyboard, TheTerminalsCopyAndPasteKeysAreTheWindowsOwn) {
  Check({
      {"Ctrl+Shift+C copies once, however long held, and types nothing",
       {Down(SDL_SCANCODE_LCTRL), Down(SDL_SCANCODE_LSHIFT), Down(SDL_SCANCODE_C, 'c'), Typed("C"),
        Repeat(SDL_SCANCODE_C, 'c'), End},
       {FlagsAre(0x0104), FlagsAre(0x0106), Copy}},
      {"Ctrl+Insert copies",
       {Down(SDL_SCANCODE_RCTRL), Down(SDL_SCANCODE_INSERT)},
       {FlagsAre(0x0004), Copy}},
      {"Ctrl+Shift+V pastes",
       {Down(SDL_SCANCODE_RCTRL), Down(SDL_SCANCODE_RSHIFT), Down(SDL_SCANCODE_V, 'v'), End},
       {FlagsAre(0x0004), FlagsAre(0x0005), Paste}},
      {"Shift+Insert pastes",
       {Down(SDL_SCANCODE_LSHIFT), Down(SDL_SCANCODE_INSERT), Repeat(SDL_SCANCODE_INSERT)},
       {FlagsAre(0x0002), Paste}},
      {"Ctrl+C is the program's",
       {Down(SDL_SCANCODE_LCTRL), Down(SDL_SCANCODE_C, 'c'), End},
       {FlagsAre(0x0104), Stroke(0x03, 0x2E)}},
      {"Ctrl+V is the program's",
       {Down(SDL_SCANCODE_LCTRL), Down(SDL_SCANCODE_V, 'v'), End},
       {FlagsAre(0x0104), Stroke(0x16, 0x2F)}},
      {"Shift+C types C",
       {Down(SDL_SCANCODE_LSHIFT), Down(SDL_SCANCODE_C, 'c'), Typed("C")},
       {FlagsAre(0x0002), Stroke('C', 0x2E)}},
      {"Insert is the program's", {Down(SDL_SCANCODE_INSERT)}, {Stroke(0x00, 0x52)}},
      {"Alt+Shift+Insert is the program's",
       {Down(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_LSHIFT), Down(SDL_SCANCODE_INSERT), End},
       {FlagsAre(0x0208), FlagsAre(0x020A), Stroke(0x00, 0xA2)}},
      {"Ctrl+Shift+Insert is the program's",
       {Down(SDL_SCANCODE_LCTRL), Down(SDL_SCANCODE_LSHIFT), Down(SDL_SCANCODE_INSERT)},
       {FlagsAre(0x0104), FlagsAre(0x0106), Stroke(0x00, 0x92)}},
  });
}

// In the low byte 01 and 02 are right and left Shift, 04 either Ctrl, 08 either Alt, and 10, 20
// and 40 the Scroll, Num and Caps Lock states. The high byte holds keys that are down: 01 left
// Ctrl, 02 left Alt, and 10, 20 and 40 the lock keys. Caps Lock pressed is thus 4000 + 0040, and
// its release leaves 0040. A word is sent only when it changes, so a held Shift gives one. Losing
// focus clears Shift and Ctrl in a single word, from 0026 to 0020.
TEST(WindowKeyboard, ModifierAndLockKeysSetTheirFlagBits) {
  Check({
      {"left Shift", {Down(SDL_SCANCODE_LSHIFT)}, {FlagsAre(0x0002)}},
      {"right Shift", {Down(SDL_SCANCODE_RSHIFT)}, {FlagsAre(0x0001)}},
      {"left Ctrl", {Down(SDL_SCANCODE_LCTRL)}, {FlagsAre(0x0104)}},
      {"right Ctrl", {Down(SDL_SCANCODE_RCTRL)}, {FlagsAre(0x0004)}},
      {"left Alt", {Down(SDL_SCANCODE_LALT)}, {FlagsAre(0x0208)}},
      {"right Alt", {Down(SDL_SCANCODE_RALT)}, {FlagsAre(0x0008)}},
      {"both Shifts, one released",
       {Down(SDL_SCANCODE_LSHIFT), Down(SDL_SCANCODE_RSHIFT), Up(SDL_SCANCODE_LSHIFT)},
       {FlagsAre(0x0002), FlagsAre(0x0003), FlagsAre(0x0001)}},
      {"a held Shift repeats no flag change",
       {Down(SDL_SCANCODE_LSHIFT), Repeat(SDL_SCANCODE_LSHIFT), Repeat(SDL_SCANCODE_LSHIFT)},
       {FlagsAre(0x0002)}},
      {"Caps Lock held, then released with its light on",
       {Down(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_CAPS),
        Up(SDL_SCANCODE_CAPSLOCK, KMOD_CAPS)},
       {FlagsAre(0x4040), FlagsAre(0x0040)}},
      {"Num Lock",
       {Down(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_NUM)},
       {FlagsAre(0x2020)}},
      {"Scroll Lock",
       {Down(SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, KMOD_SCROLL)},
       {FlagsAre(0x1010)}},
      {"focus lost releases every key, the locks stay",
       {Down(SDL_SCANCODE_LSHIFT, 0, KMOD_NUM), Down(SDL_SCANCODE_RCTRL, 0, KMOD_NUM), Unfocused},
       {FlagsAre(0x0022), FlagsAre(0x0026), FlagsAre(0x0020)}},
  });
}

// Locks is called directly, as Input has no kind for it.
TEST(WindowKeyboard, LocksChangedWhileAwayComeWithTheFocus) {
  WindowKeyboard keyboard;
  std::vector<HostInput> out;
  keyboard.Locks(KMOD_CAPS | KMOD_NUM, out);
  // The same state again must add nothing: out gathers both calls and still holds one word.
  keyboard.Locks(KMOD_CAPS | KMOD_NUM, out);
  // 40 for Caps and 20 for Num Lock. The held bits 4000 and 2000 stay clear, because the states
  // changed without a key down.
  EXPECT_EQ(Show(out), Show({FlagsAre(0x0060)}));
  EXPECT_EQ(keyboard.Flags(), 0x0060);
}

}  // namespace
}  // namespace daltrove
