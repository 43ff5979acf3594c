// The help and About screens: a box of key descriptions over a saved screen, and the
// About screen with the title, version, disclaimer and the two banner lines.

#include "app/Help.h"

#include "app/StartUp.h"
#include "ui/Keyboard.h"
#include "ui/Screen.h"
#include "ui/Windows.h"

namespace daltrove {

namespace {

struct HelpLine {
  uint8_t row;       // screen row
  uint8_t column;    // screen column of the first cell
  bool highlighted;  // written with "~" switching to the highlight attribute
  const char* text;
};

// "\033\030\031\032" are the four arrows; "\021\304\331" draws the Enter key.
// clang-format off
constexpr HelpLine HelpLines[] = {
//    row  column  highlighted  text
    { 4,   11,     true,        "~ \033 \030 \031 \032 Home End PgUp PgDn ~ - Navigate the menus." },
    { 6,   11,     true,        "~ Alpha/Numeric character ~    - Select the option with that" },
    { 7,   42,     false,       "character highlighted." },
    { 9,   11,     true,        "~ \021\304\331 ~ - Select option / Enter value." },
    { 11,  11,     true,        "~ Esc ~ - Return from option / Quit the program." },
    { 13,  8,      true,        "When entering a value to convert, ~ BackSpace ~ or the ~ left arrow ~" },
    { 14,  8,      true,        "key will delete the last character typed and ~ Del ~ will clear the" },
    { 15,  8,      false,       "entire entry line." },
    { 17,  10,     true,        "Command line options: ~ /S ~ - ~S~ound effects." },
    { 18,  32,     true,        "~ /B ~ - Force ~b~lack and white display." },
    { 19,  32,     true,        "~ /C ~ - Snow ~c~heck, for old CGA adapters." },
};

constexpr const char* Disclaimer[] = {
    "This software is offered as is, without any warranty of any kind, either",
    "expressed or implied, including, but not limited to, implied warrenties",
    "for the software's quality, performance or fitness for a particular",
    "purpose. The author shall not be liable to the user or any other person",
    "or entity with respect to any liability, loss or damage caused or alleged",
    "to have been caused, directly or indirectly by this software.",
};
// clang-format on

constexpr uint8_t BackdropChar = 176;  // light shade
constexpr uint8_t BandAttr = 7;        // the About screen's black band, in every scheme
constexpr uint16_t AboutMs = 60000;    // the About screen closes by itself after this

}  // namespace

void HelpScreen() {
  CursorOff();
  SaveRun(1, 1, 2000);
  SoundOpen();
  ExplodeFrame(6, 3, 75, 23, SpaceFrame, Colour(HelpTextAttr), Colour(HelpTextAttr), true);
  WriteAt(Replicate(static_cast<char>(BackdropChar), 80), 1, 25, Colour(BackdropAttr));
  for (const HelpLine& line : HelpLines) {
    if (line.highlighted) {
      WriteHighlighted(line.text, line.column, line.row, Colour(HelpTextAttr), HighlightMarker,
                       Colour(HelpKeyAttr));
    } else {
      WriteAt(line.text, line.column, line.row, Colour(HelpTextAttr));
    }
  }
  WriteHighlighted("~ F1 ~ - About ", 57, 22, Colour(HelpTextAttr), HighlightMarker,
                   Colour(AboutKeyAttr));
  if (WaitKey(nullptr) == key::F1) AboutScreen();
  RestoreRun(1, 1);
  SoundClose();
}

void AboutScreen() {
  SoundOpen();
  ExplodeFrame(1, 1, 80, 25, SpaceFrame, Colour(HelpTextAttr), Colour(HelpTextAttr), false);
  WriteAt(" Daltrove v1.12c ", 15, 4, Colour(HelpKeyAttr));
  uint8_t row = 7;
  for (const char* line : Disclaimer) {
    WriteAt(line, 5, row, Colour(HelpTextAttr));
    row += 2;
  }
  WriteAt(Spaces(80), 1, 20, BandAttr);
  WriteAt(" " + BannerLine1() + " ", 7, 22, Colour(HelpKeyAttr));
  WriteAt(" " + BannerLine2() + " ", 12, 24, Colour(HelpKeyAttr));
  PauseKey(AboutMs, nullptr);
}

}  // namespace daltrove
