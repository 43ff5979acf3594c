// The attributes the program's screens must show, one for each slot of the colour scheme,
// in the colour scheme and in the monochrome one (/B, mode 7 and mode 2). Written out here
// as the screens are meant to look, not read from the program's own table.
#pragma once

#include <array>
#include <cstdint>

namespace daltrove {

struct Palette {
  uint8_t backdrop;    // the backdrop; the help screen's bottom line
  uint8_t titleFrame;  // frame of the title box and of the warning box
  uint8_t titleFill;   // their interior; the banner in the title box
  uint8_t titleText;   // the program's title; the warning text, with Blink
  uint8_t menuFrame;   // frame of the bar's box and of the pull-downs
  uint8_t menu;        // menu labels and interiors; the direction menu's box
  uint8_t menuHot;     // hot-key characters; the "F1" of the help label
  uint8_t menuBar;     // the highlighted label
  uint8_t menuBarHot;  // its hot-key character
  uint8_t hint;        // the hint line; the dialog's prompt line
  uint8_t helpText;    // the help and About screens; the help label
  uint8_t helpKey;     // highlighted words of help; heading and banners of About
  uint8_t aboutKey;    // the "F1" of the About line
  uint8_t dialogText;  // the dialog's interior and text
  uint8_t dialogKey;   // the dialog's frame, divider and highlighted words
  uint8_t field;       // the entry field
};

// clang-format off
constexpr Palette ColourScreen{
    .backdrop = 0x79,  .titleFrame = 0x4F, .titleFill = 0x4F,  .titleText = 0x4E,
    .menuFrame = 0x1F, .menu = 0x1F,       .menuHot = 0x1E,    .menuBar = 0x71,
    .menuBarHot = 0x7E, .hint = 0x30,      .helpText = 0x30,   .helpKey = 0x3E,
    .aboutKey = 0x1F,  .dialogText = 0x5E, .dialogKey = 0x5F,  .field = 0x70,
};
constexpr Palette MonoScreen{
    .backdrop = 0x0F,  .titleFrame = 0x0F, .titleFill = 0x07,  .titleText = 0x0F,
    .menuFrame = 0x70, .menu = 0x70,       .menuHot = 0x0F,    .menuBar = 0x07,
    .menuBarHot = 0x0F, .hint = 0x70,      .helpText = 0x70,   .helpKey = 0x0F,
    .aboutKey = 0x0F,  .dialogText = 0x0F, .dialogKey = 0x0F,  .field = 0x70,
};
// clang-format on

constexpr uint8_t Blink = 0x80;       // added to an attribute: the text blinks
constexpr uint8_t ShadowCell = 0x07;  // a box's shadow, in every scheme

// The palette as the sixteen slots in table order.
constexpr std::array<uint8_t, 16> Slots(const Palette& p) {
  return {p.backdrop, p.titleFrame, p.titleFill,  p.titleText, p.menuFrame, p.menu,
          p.menuHot,  p.menuBar,    p.menuBarHot, p.hint,      p.helpText,  p.helpKey,
          p.aboutKey, p.dialogText, p.dialogKey,  p.field};
}

}  // namespace daltrove
