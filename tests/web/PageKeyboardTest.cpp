// The page's keyboard: what each browser key event hands the machine and whether the page
// keeps it from the browser, and the flag word from modifier keys held alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/PageKeyboard.h"
#include "platform/web/PageStrip.h"

namespace daltrove {
namespace {

using Kind = HostInput::Kind;

// The character comes first and the scan code second, the same order in which Show prints them. A
// key that stores no character has 0 there: F1 is Stroke(0x00, 0x3B), while Esc, which has one, is
// Stroke(0x1B, 0x01).
HostInput Stroke(uint8_t ch, uint8_t scan) {
  return HostInput::Keystroke({ch, scan});
}
// The argument is the whole flag word as it stands after a change, not the bits that changed, so
// releasing the last held modifier with no lock on is FlagWord(0).
HostInput FlagWord(uint16_t flags) {
  return HostInput::FlagWord(flags);
}
HostInput Break() {
  return HostInput::CtrlBreak();
}

// Builds a key event with no lock on, no AltGraph, no dead key, no system modifier and no repeat;
// cases that need one of these spell out the whole DomKey. A text of 0 stands for a key that
// reports no character, such as an arrow or a modifier.
DomKey Key(std::string_view code, char32_t text = 0) {
  return {code, text, 0, false, false, false, false};
}

// A key as a phone's keyboard reports it: no code, only its name.
DomKey Named(std::string_view name) {
  // With code and text both empty, the name is all KeyDown has to go by: "Enter" still gives
  // 0D/1C, and "Unidentified" gives nothing.
  return {"", 0, 0, false, false, false, false, name};
}

// Turns a queue into one line, so that a single string comparison checks the kind, the values, the
// order and the count of the inputs, and a failure prints both sides readably. A Num Lock change
// followed by 7 on the keypad ends in "key 37/47 "; an empty queue gives an empty string, which is
// how a case states that nothing was stored.
std::string Show(const std::vector<HostInput>& inputs) {
  std::string out;
  // The longest item, such as "flags 0001 ", takes 11 characters and the terminator, so 32 bytes
  // leave room to spare.
  char item[32];
  for (const HostInput& input : inputs) {
    if (input.kind == Kind::Key) {
      std::snprintf(item, sizeof item, "key %02X/%02X ", input.key.ch, input.key.scan);
    } else if (input.kind == Kind::Flags) {
      // Four digits show the full 16 bits, so the left Ctrl and left Alt bits count in the
      // comparison as well as the shared ones.
      std::snprintf(item, sizeof item, "flags %04X ", input.flags);
    } else {
      std::snprintf(item, sizeof item, "break ");
    }
    out += item;
  }
  return out;
}

// Taking also empties the queue. The tests rely on this in two ways: to read what was queued, and,
// with the result ignored, to drop what the setup queued before the step under test.
std::vector<HostInput> TakeAll(PageKeyboard& keyboard) {
  return keyboard.Take();
}

// One row of the table below. What the key stores and whether the page keeps it are separate
// expectations, because a key can do one without the other: Ctrl+A stores 01/1E and is still left
// to the browser.
struct KeyCase {
  const char* name;
  // Pressed in this order and not released, so they still count as held when the key arrives.
  std::vector<std::string_view> held;  // modifier keys pressed first, by code
  DomKey key;
  // A flag word belongs here only if the key itself brings the change, as when the keypad's 7 is
  // the first event to report Num Lock: the flag word comes first, then 37/47.
  std::vector<HostInput> gives;  // after the modifiers' own flag changes
  bool kept;                     // the page keeps the key from the browser
};

// The scan code follows the key's place and the character follows the layout: KeyQ typing 'a'
// gives 61/10, where KeyA gives 61/1E. With no code, the scan code is found from the character,
// and with a code but no text, the character from the code. Held modifiers replace the pair, as
// Alt+X gives 00/2D, except under AltGraph, where the typed character stands although Ctrl and Alt
// are down. Copy and paste chords store nothing, but Insert alone, or with Shift and either Ctrl
// or Alt, does.
TEST(PageKeyboard, EachKeyGivesWhatTheBiosStoresAndIsKeptUnlessItIsTheBrowsers) {
  // clang-format off
  const KeyCase cases[] = {
    { "a letter",                    {},                             Key("KeyA", 'a'),      { Stroke(0x61, 0x1E) }, true  },
    { "the layout's letter",         {},                             Key("KeyQ", 'a'),      { Stroke(0x61, 0x10) }, true  },
    { "Shift with a letter",         {"ShiftLeft"},                  Key("KeyA", 'A'),      { Stroke(0x41, 0x1E) }, true  },
    { "a CP437 letter",              {},                             Key("Digit2", U'\u00E9'), { Stroke(0x82, 0x03) }, true },
    { "space",                       {},                             Key("Space", ' '),     { Stroke(0x20, 0x39) }, true  },
    { "the keypad with Num Lock",    {},                             {"Numpad7", '7', NumLockState, false, false, false, false}, { FlagWord(NumLockState), Stroke(0x37, 0x47) }, true },
    { "the keypad without it",       {},                             Key("Numpad7"),        { Stroke(0x00, 0x47) }, true  },
    { "Enter",                       {},                             Key("Enter"),          { Stroke(0x0D, 0x1C) }, true  },
    { "Backspace",                   {},                             Key("Backspace"),      { Stroke(0x08, 0x0E) }, true  },
    { "Tab",                         {},                             Key("Tab"),            { Stroke(0x09, 0x0F) }, true  },
    { "Shift-Tab",                   {"ShiftRight"},                 Key("Tab"),            { Stroke(0x00, 0x0F) }, true  },
    { "Esc",                         {},                             Key("Escape"),         { Stroke(0x1B, 0x01) }, true  },
    { "F1",                          {},                             Key("F1"),             { Stroke(0x00, 0x3B) }, true  },
    { "F10",                         {},                             Key("F10"),            { Stroke(0x00, 0x44) }, true  },
    { "Up",                          {},                             Key("ArrowUp"),        { Stroke(0x00, 0x48) }, true  },
    { "Home",                        {},                             Key("Home"),           { Stroke(0x00, 0x47) }, true  },
    { "PgDn",                        {},                             Key("PageDown"),       { Stroke(0x00, 0x51) }, true  },
    { "Ctrl with a letter",          {"ControlLeft"},                Key("KeyA", 'a'),      { Stroke(0x01, 0x1E) }, false },
    { "Alt with a letter",           {"AltLeft"},                    Key("KeyX", 'x'),      { Stroke(0x00, 0x2D) }, true  },
    { "AltGraph types its character", {"ControlLeft", "AltRight"},   {"KeyQ", '@', 0, true, false, false, false}, { Stroke(0x40, 0x10) }, true },
    { "Ctrl-Break",                  {"ControlRight"},               Key("Pause"),          { Break() },            true  },
    { "F5 reloads",                  {},                             Key("F5"),             { Stroke(0x00, 0x3F) }, false },
    { "F12 opens the tools",         {},                             Key("F12"),            { Stroke(0x00, 0x86) }, false },
    { "a repeating key types again", {},                             {"KeyA", 'a', 0, false, false, false, true}, { Stroke(0x61, 0x1E) }, true },
    { "a phone's key",               {},                             Key("", 'a'),          { Stroke(0x61, 0x1E) }, true  },
    { "a phone's Enter, by its name", {},                            Named("Enter"),        { Stroke(0x0D, 0x1C) }, true  },
    { "a phone's Backspace",         {},                             Named("Backspace"),    { Stroke(0x08, 0x0E) }, true  },
    { "a phone's key with no name",  {},                             Named("Unidentified"), {},                     false },
    { "the code wins over the name", {},                            {"KeyA", 0, 0, false, false, false, false, "Enter"}, { Stroke(0x61, 0x1E) }, true },
    { "Ctrl+C is the browser's copy", {"ControlLeft"},               Key("KeyC", 'c'),      {},                     false },
    { "Ctrl+Insert too",             {"ControlRight"},               Key("Insert"),         {},                     false },
    { "Ctrl+V is the browser's paste", {"ControlLeft"},              Key("KeyV", 'v'),      {},                     false },
    { "Ctrl+Shift+V too",            {"ControlLeft", "ShiftLeft"},   Key("KeyV", 'V'),      {},                     false },
    { "Shift+Insert too",            {"ShiftRight"},                 Key("Insert"),         {},                     false },
    { "Insert is the program's",     {},                             Key("Insert"),         { Stroke(0x00, 0x52) }, true  },
    { "Ctrl+Shift+Insert is the program's", {"ControlLeft", "ShiftLeft"}, Key("Insert"),   { Stroke(0x00, 0x92) }, false },
    { "Alt+Shift+Insert is the program's", {"AltLeft", "ShiftLeft"}, Key("Insert"),        { Stroke(0x00, 0xA2) }, true  },
    { "AltGraph+C types its character", {"ControlLeft", "AltRight"}, {"KeyC", U'\u00E7', 0, true, false, false, false}, { Stroke(0x87, 0x2E) }, true },
    { "no CP437 character",          {},                             Key("KeyE", U'\u20AC'), {},                    false },
    { "a dead key",                  {},                             {"Quote", 0, 0, false, true, false, false}, {},       false },
    { "the system's modifier",       {},                             {"KeyR", 'r', 0, false, false, true, false}, {},      false },
    { "Ctrl with a key that stores nothing", {"ControlLeft"},        Key("Digit1", '1'),    {},                     false },
  };
  // clang-format on
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new keyboard for each case, so that no held modifier, lock state or queued input carries
    // over from the row before.
    PageKeyboard keyboard;
    for (std::string_view code : c.held) keyboard.KeyDown(Key(code));
    // Drops the flag words the held modifiers queued; without this, every row with a modifier
    // would have to list them ahead of its stroke.
    TakeAll(keyboard);
    // This call both queues the input and answers whether the page keeps the key, so it has to run
    // before the queue is read on the next line.
    EXPECT_EQ(keyboard.KeyDown(c.key), c.kept);
    EXPECT_EQ(Show(TakeAll(keyboard)), Show(c.gives));
  }
}

// Here the flag words are themselves the result, so nothing is dropped between the events and the
// comparison.
struct FlagCase {
  const char* name;
  // True is a key down and false a key up; the events are played in the order written.
  std::vector<std::pair<bool, DomKey>> events;  // down or up
  std::vector<HostInput> gives;
};

// A flag word is queued only when its value changes, so a repeating Shift gives one word, not two.
// A lock's state bit comes from the event, while its key bit lasts as long as the key is held:
// Caps Lock gives both bits on the way down and the state alone on the way up.
TEST(PageKeyboard, ModifierKeysAloneSetTheFlagWordLeftAndRight) {
  constexpr uint16_t Left = LeftShift, Right = RightShift;
  // Ctrl and Alt each have one bit for either side and another for the left key alone, unlike the
  // Shifts, which have a bit each. So right Ctrl pressed while left Ctrl is down changes nothing,
  // and releasing the left then leaves CtrlKey: two words for three events.
  constexpr uint16_t LCtrl = CtrlKey | daltrove::LeftCtrl, LAlt = AltKey | daltrove::LeftAlt;
  // clang-format off
  const FlagCase cases[] = {
    { "left Shift down and up",  {{true, Key("ShiftLeft")}, {false, Key("ShiftLeft")}},   { FlagWord(Left), FlagWord(0) } },
    { "both Shifts",             {{true, Key("ShiftLeft")}, {true, Key("ShiftRight")}, {false, Key("ShiftLeft")}},
                                 { FlagWord(Left), FlagWord(Left | Right), FlagWord(Right) } },
    { "left and right Ctrl",     {{true, Key("ControlLeft")}, {true, Key("ControlRight")}, {false, Key("ControlLeft")}},
                                 { FlagWord(LCtrl), FlagWord(CtrlKey) } },
    { "right Alt",               {{true, Key("AltRight")}},                               { FlagWord(AltKey) } },
    { "left Alt",                {{true, Key("AltLeft")}},                                { FlagWord(LAlt) } },
    { "a repeating Shift",       {{true, Key("ShiftLeft")}, {true, Key("ShiftLeft")}},    { FlagWord(Left) } },
    { "Caps Lock held and on",   {{true, {"CapsLock", 0, CapsLockState, false, false, false, false}},
                                  {false, {"CapsLock", 0, CapsLockState, false, false, false, false}}},
                                 { FlagWord(CapsLockState | CapsLockKey), FlagWord(CapsLockState) } },
    { "Num Lock seen on a key",  {{true, {"KeyA", 'a', NumLockState, false, false, false, false}}},
                                 { FlagWord(NumLockState), Stroke(0x61, 0x1E) } },
    { "a key up changes nothing", {{false, Key("KeyA")}},                                 {} },
  };
  // clang-format on
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.name);
    PageKeyboard keyboard;
    // The answers of KeyDown and KeyUp are ignored here; the test after this one checks them for
    // the modifiers.
    for (const auto& [down, key] : c.events) down ? keyboard.KeyDown(key) : keyboard.KeyUp(key);
    EXPECT_EQ(Show(TakeAll(keyboard)), Show(c.gives));
  }
}

TEST(PageKeyboard, AltIsKeptFromTheBrowserOtherModifiersAreNot) {
  PageKeyboard keyboard;
  EXPECT_TRUE(keyboard.KeyDown(Key("AltLeft")));
  // The release is kept as well as the press, since a browser may act on Alt coming up, for
  // instance by moving to its menu bar. It also means that Shift and Ctrl are tried below with Alt
  // no longer held.
  EXPECT_TRUE(keyboard.KeyUp(Key("AltLeft")));
  EXPECT_FALSE(keyboard.KeyDown(Key("ShiftLeft")));
  EXPECT_FALSE(keyboard.KeyDown(Key("ControlLeft")));
}

// Once the page has lost the keyboard it no longer sees the keys come up, so a modifier held at
// that moment would stay down for the program. Locks are toggles rather than held keys, so their
// state has to survive.
TEST(PageKeyboard, LosingTheKeyboardReleasesEveryModifierButKeepsTheLocks) {
  PageKeyboard keyboard;
  keyboard.KeyDown({"ShiftLeft", 0, CapsLockState, false, false, false, false});
  keyboard.KeyDown({"AltRight", 0, CapsLockState, false, false, false, false});
  TakeAll(keyboard);
  keyboard.Blur();
  // Shift and Alt go in a single flag word, not one word for each key.
  EXPECT_EQ(Show(TakeAll(keyboard)), Show({FlagWord(CapsLockState)}));
  // A second loss finds nothing held, so the flags do not change and nothing is queued.
  keyboard.Blur();
  EXPECT_FALSE(keyboard.Pending());
}

// A tap goes through the same modifiers as a real key: with Ctrl held on a hardware keyboard, Home
// stores 00/77 instead of 00/47. The tap adds no flag word of its own, so one stroke is the whole
// result.
TEST(PageKeyboard, TheStripsKeysGoInAsTheirKeysWould) {
  // clang-format off
  const struct {
    const char* name;
    std::vector<std::string_view> held;  // by code, on a hardware keyboard
    PcKey key;
    std::vector<HostInput> gives;
  } cases[] = {
    { "Esc",                   {},              PcKey::Esc,       { Stroke(0x1B, 0x01) } },
    { "F1",                    {},              PcKey::F1,        { Stroke(0x00, 0x3B) } },
    { "F10",                   {},              PcKey::F10,       { Stroke(0x00, 0x44) } },
    { "Up",                    {},              PcKey::Up,        { Stroke(0x00, 0x48) } },
    { "Down",                  {},              PcKey::Down,      { Stroke(0x00, 0x50) } },
    { "Left",                  {},              PcKey::Left,      { Stroke(0x00, 0x4B) } },
    { "Right",                 {},              PcKey::Right,     { Stroke(0x00, 0x4D) } },
    { "Home",                  {},              PcKey::Home,      { Stroke(0x00, 0x47) } },
    { "End",                   {},              PcKey::End,       { Stroke(0x00, 0x4F) } },
    { "PgUp",                  {},              PcKey::PgUp,      { Stroke(0x00, 0x49) } },
    { "PgDn",                  {},              PcKey::PgDn,      { Stroke(0x00, 0x51) } },
    { "Enter",                 {},              PcKey::Enter,     { Stroke(0x0D, 0x1C) } },
    { "BackSpace",             {},              PcKey::Backspace, { Stroke(0x08, 0x0E) } },
    { "Del",                   {},              PcKey::Delete,    { Stroke(0x00, 0x53) } },
    { "Ctrl held on a keyboard", {"ControlLeft"}, PcKey::Home,    { Stroke(0x00, 0x77) } },
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageKeyboard keyboard;
    for (std::string_view code : c.held) keyboard.KeyDown(Key(code));
    // The queue must be empty before the tap, or the held Ctrl's flag word would precede the
    // stroke.
    TakeAll(keyboard);
    keyboard.Tap(c.key);
    EXPECT_EQ(Show(TakeAll(keyboard)), Show(c.gives));
  }
}

// The strip's buttons, in order, by the names a screen reader gives them, and what each
// stores, written out anew.
TEST(PageStrip, EachButtonIsNamedAsItsKeyAndStoresWhatTheKeyDoes) {
  // clang-format off
  const struct { const char* name; HostInput gives; } expected[] = {
    { "Esc",       Stroke(0x1B, 0x01) }, { "F1",    Stroke(0x00, 0x3B) }, { "F10",   Stroke(0x00, 0x44) },
    { "Home",      Stroke(0x00, 0x47) }, { "End",   Stroke(0x00, 0x4F) }, { "PgUp",  Stroke(0x00, 0x49) },
    { "PgDn",      Stroke(0x00, 0x51) }, { "Left",  Stroke(0x00, 0x4B) }, { "Up",    Stroke(0x00, 0x48) },
    { "Down",      Stroke(0x00, 0x50) }, { "Right", Stroke(0x00, 0x4D) }, { "BackSpace", Stroke(0x08, 0x0E) },
    { "Del",       Stroke(0x00, 0x53) }, { "Enter", Stroke(0x0D, 0x1C) },
  };
  // clang-format on
  ASSERT_EQ(std::size(PageStripKeys), std::size(expected));
  // The size check above is an ASSERT, which ends the test on a mismatch, so the index stays
  // within both arrays.
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    // The STR forms compare the characters; EXPECT_EQ on two C strings would compare their
    // addresses.
    EXPECT_STREQ(PageStripKeys[i].name, expected[i].name);
    // The face is what the button shows, apart from its spoken name; it is only required not to be
    // empty, so it can be changed without touching this test.
    EXPECT_STRNE(PageStripKeys[i].face, "");
    PageKeyboard keyboard;
    keyboard.Tap(PageStripKeys[i].key);
    EXPECT_EQ(Show(TakeAll(keyboard)), Show({expected[i].gives}));
  }
}

// The character is looked up in code page 437 first, and one that is not there gives nothing. The
// scan code is that of the US key that types it, or 0 if there is none: U+00E9 gives 82/00 here,
// but 82/03 when a real Digit2 key types it. Capitals share the scan code of their small letter,
// 'N' giving 4E/31 and 'n' 6E/31, with no flag word for a Shift nobody pressed.
TEST(PageKeyboard, TextWithNoKeyTypesEachCharacterWithItsUsScanCode) {
  // clang-format off
  const struct {
    char32_t text;
    std::vector<HostInput> gives;
  } cases[] = {
    { U'1',      { Stroke(0x31, 0x02) } },
    { U'2',      { Stroke(0x32, 0x03) } },
    { U'.',      { Stroke(0x2E, 0x34) } },
    { U'-',      { Stroke(0x2D, 0x0C) } },
    { U'n',      { Stroke(0x6E, 0x31) } },
    { U'N',      { Stroke(0x4E, 0x31) } },
    { U'\u00E9', { Stroke(0x82, 0x00) } },  // no key types it
    { U'\u20AC', {} },                      // code page 437 lacks it
    { U'\n',     {} },
  };
  // clang-format on
  for (const auto& c : cases) {
    // The cast makes the trace show a plain number, 8364 for U+20AC, because a char32_t has no
    // usable output to a narrow stream in newer C++.
    SCOPED_TRACE(static_cast<uint32_t>(c.text));
    PageKeyboard keyboard;
    keyboard.Typed(c.text);
    EXPECT_EQ(Show(TakeAll(keyboard)), Show(c.gives));
  }
}

// Clear drops the queued input but not the record of which keys are down, since the user may still
// be holding Shift when the program starts again.
TEST(PageKeyboard, ANewRunStartsWithNothingQueuedAndTheHeldFlags) {
  PageKeyboard keyboard;
  keyboard.KeyDown(Key("ShiftLeft"));
  keyboard.KeyDown(Key("KeyA", 'A'));
  keyboard.Clear();
  EXPECT_FALSE(keyboard.Pending());
  // The new run can read the held flags from here, as the flag word that first reported them was
  // dropped with the queue.
  EXPECT_EQ(keyboard.Flags(), LeftShift);
  keyboard.KeyUp(Key("ShiftLeft"));
  // The release still counts as a change, which shows that Clear kept the Shift; had it been
  // forgotten, the key up would have queued nothing.
  EXPECT_EQ(Show(TakeAll(keyboard)), Show({FlagWord(0)}));
}

}  // namespace
}  // namespace daltrove
