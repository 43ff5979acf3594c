// The program's start and ordinary end: the Ctrl-Break and Print Screen switches, the
// command-line switches, the colour scheme every screen draws with, the title box with
// its banner, and the giving back of the user's screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/Keyboard.h"
#include "ui/Text.h"

namespace daltrove {

// The title box stays at most this long, and keys typed in its guarded first part are
// thrown away. The tests, tools and benchmarks that type past it read TitleGuardMs (the
// Python ones from this line).
constexpr uint16_t TitleBoxMs = 12000;
constexpr uint16_t TitleGuardMs = 3000;
static_assert(TitleGuardMs == GuardedPartMs(TitleBoxMs));

// The sixteen slots of the colour scheme, in their table order.
enum ColourSlot : uint8_t {
  BackdropAttr,    // the backdrop; the help screen's bottom line
  TitleFrameAttr,  // frame of the title box and of the warning box
  TitleFillAttr,   // interior of those boxes; the banner in the title box
  TitleTextAttr,   // the program title; the warning text, plus 128 to blink
  MenuFrameAttr,   // frame of the category bar box and of the pull-downs
  MenuAttr,        // menu labels and interiors; the direction menu's box
  MenuHotAttr,     // hot-key characters; the "F1" of the help label
  MenuBarAttr,     // the highlighted label
  MenuBarHotAttr,  // hot-key character of the highlighted label
  HintAttr,        // the hint line; the dialog's prompt line
  HelpTextAttr,    // the help and About screens; the help label
  HelpKeyAttr,     // highlighted words of help; heading and banners of About
  AboutKeyAttr,    // the "F1" of the About line on the help screen
  DialogTextAttr,  // interior and text of the conversion dialog
  DialogKeyAttr,   // the dialog's frame, divider and highlighted words
  FieldAttr,       // the dialog's entry field
  ColourSlots
};

// Filled once by ChooseColourScheme before anything is drawn; indexed by ColourSlot.
extern uint8_t ColourScheme[ColourSlots];

// The attribute of one slot, as every screen of the application takes it.
inline uint8_t Colour(ColourSlot slot) {
  return ColourScheme[slot];
}

void StartUp();
void ShutDown();
void ChooseColourScheme();

// The program prefix's command tail: its length byte, then that many characters.
Text CommandTail();
// 1-based place of the first needle in haystack, 0 when there is none.
uint16_t SubstringPos(std::string_view needle, std::string_view haystack);
// True when switch s ("/S", "/B", "/C") stands anywhere in the upper-cased tail.
bool SwitchPresent(std::string_view s);

void SetPrintScreenLock(uint8_t value);
void DosBreakOff();

Text BannerLine1();  // 66 characters
Text BannerLine2();  // 58 characters

// The start-up's globals as at program load.
void ResetStartUpState();

}  // namespace daltrove
