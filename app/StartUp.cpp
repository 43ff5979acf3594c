// Start-up and shut-down: the PC prepared for a full-screen keyboard program, the
// switches read, the colour scheme chosen, the backdrop and the guarded title box.

#include "app/StartUp.h"

#include <cstring>

#include "platform/Bios.h"
#include "platform/Console.h"
#include "platform/Display.h"
#include "platform/Machine.h"
#include "ui/Keyboard.h"
#include "ui/Menu.h"
#include "ui/Screen.h"
#include "ui/Windows.h"

namespace daltrove {

uint8_t ColourScheme[ColourSlots] = {};

namespace {

struct SchemeEntry {
  ColourSlot slot;  // which slot
  uint8_t colour;   // its attribute on a colour screen
  uint8_t mono;     // on a monochrome or black-and-white screen
};

// clang-format off
constexpr SchemeEntry SchemeTable[ColourSlots] = {
//    slot             colour  mono
    { BackdropAttr,    0x79,   0x0F },  // light blue on light grey
    { TitleFrameAttr,  0x4F,   0x0F },  // white on red
    { TitleFillAttr,   0x4F,   0x07 },  // white on red
    { TitleTextAttr,   0x4E,   0x0F },  // yellow on red
    { MenuFrameAttr,   0x1F,   0x70 },  // white on blue
    { MenuAttr,        0x1F,   0x70 },  // white on blue
    { MenuHotAttr,     0x1E,   0x0F },  // yellow on blue
    { MenuBarAttr,     0x71,   0x07 },  // blue on light grey
    { MenuBarHotAttr,  0x7E,   0x0F },  // yellow on light grey
    { HintAttr,        0x30,   0x70 },  // black on cyan
    { HelpTextAttr,    0x30,   0x70 },  // black on cyan
    { HelpKeyAttr,     0x3E,   0x0F },  // yellow on cyan
    { AboutKeyAttr,    0x1F,   0x0F },  // white on blue
    { DialogTextAttr,  0x5E,   0x0F },  // yellow on magenta
    { DialogKeyAttr,   0x5F,   0x0F },  // white on magenta
    { FieldAttr,       0x70,   0x70 },  // black on light grey
};
// clang-format on

// The banner lines, each byte combined by exclusive-or with its line's key, so that the
// text does not stand in the program as it is shown.
constexpr uint8_t Banner1Key = 0x5A;
constexpr uint8_t Banner1Bytes[] = {
    0x19, 0x35, 0x34, 0x2C, 0x3F, 0x28, 0x2E, 0x29, 0x7A, 0x2C, 0x3B, 0x36, 0x2F, 0x3F,
    0x29, 0x7A, 0x38, 0x3F, 0x2E, 0x2D, 0x3F, 0x3F, 0x34, 0x7A, 0x33, 0x37, 0x2A, 0x3F,
    0x28, 0x33, 0x3B, 0x36, 0x7A, 0x3B, 0x34, 0x3E, 0x7A, 0x37, 0x3F, 0x2E, 0x28, 0x33,
    0x39, 0x7A, 0x2F, 0x34, 0x33, 0x2E, 0x29, 0x7A, 0x77, 0x7A, 0x6F, 0x63, 0x7A, 0x2F,
    0x34, 0x33, 0x2E, 0x7A, 0x2A, 0x3B, 0x33, 0x28, 0x29, 0x74,
};
constexpr uint8_t Banner2Key = 0xA7;
constexpr uint8_t Banner2Bytes[] = {
    0xEC, 0xC2, 0xDE, 0xC5, 0xC8, 0xC6, 0xD5, 0xC3, 0x87, 0xC8, 0xC9, 0xCB, 0xDE, 0x9C, 0x87,
    0xE1, 0x96, 0x87, 0xC1, 0xC8, 0xD5, 0x87, 0xCF, 0xC2, 0xCB, 0xD7, 0x8B, 0x87, 0xE2, 0xD4,
    0xC4, 0x87, 0xD3, 0xC8, 0x87, 0xC0, 0xC8, 0x87, 0xC5, 0xC6, 0xC4, 0xCC, 0x87, 0xC8, 0xD5,
    0x87, 0xD3, 0xC8, 0x87, 0xCB, 0xC2, 0xC6, 0xD1, 0xC2, 0x87, 0xCE, 0xD3, 0x89,
};
static_assert(sizeof Banner1Bytes == 66 && sizeof Banner2Bytes == 58);

template <size_t N>
Text Decode(const uint8_t (&bytes)[N], uint8_t key) {
  Text text(N, ' ');
  for (size_t i = 0; i < N; ++i) text[i] = static_cast<char>(bytes[i] ^ key);
  return text;
}

constexpr uint8_t BackdropChar = 176;  // light shade

}  // namespace

Text CommandTail() {
  uint8_t length = PeekByte(ProgramPrefixSeg, CommandTailOffset);
  if (length > CommandTailChars) length = CommandTailChars;
  const auto* chars =
      reinterpret_cast<const char*>(MemoryAt(ProgramPrefixSeg, CommandTailOffset + 1));
  return Text(chars, length);
}

uint16_t SubstringPos(std::string_view needle, std::string_view haystack) {
  size_t at = haystack.find(needle);
  return at == std::string_view::npos ? 0 : static_cast<uint16_t>(at + 1);
}

bool SwitchPresent(std::string_view s) {
  return SubstringPos(s, UpperCase(CommandTail())) != 0;
}

void SetPrintScreenLock(uint8_t value) {
  PokeByte(PrintScreenSeg, PrintScreenStatus, value);
}

void DosBreakOff() {
  DosSetBreakCheck(false);
}

Text BannerLine1() {
  return Decode(Banner1Bytes, Banner1Key);
}
Text BannerLine2() {
  return Decode(Banner2Bytes, Banner2Key);
}

void ChooseColourScheme() {
  uint8_t mode = static_cast<uint8_t>(LastTextMode);
  bool mono = IsMonochromeMode(mode) || mode == 2 || SwitchPresent("/B");
  for (const SchemeEntry& entry : SchemeTable) {
    ColourScheme[entry.slot] = mono ? entry.mono : entry.colour;
  }
}

void StartUp() {
  BreakCheck = false;
  DosBreakOff();
  SetPrintScreenLock(1);
  ScreenBegin();
  SoundOn = SwitchPresent("/S");
  SnowCheck = VideoSegment() == ColourVideoSeg && SwitchPresent("/C");
  ChooseColourScheme();
  FillScreen(BackdropChar, Colour(BackdropAttr));
  OpenWindow(false, 5, 10, 76, 14, Colour(TitleFillAttr), SolidFrame, Colour(TitleFrameAttr));
  WriteAt("Daltrove", 18, 11, Colour(TitleTextAttr));
  WriteAt(BannerLine1(), 8, 13, Colour(TitleFillAttr));
  PauseKeyGuarded(TitleBoxMs, nullptr);
  CloseWindow();
}

void ShutDown() {
  MenuEnd();
  SetPrintScreenLock(0);
  ScreenEnd();
}

void ResetStartUpState() {
  std::memset(ColourScheme, 0, sizeof ColourScheme);
}

}  // namespace daltrove
