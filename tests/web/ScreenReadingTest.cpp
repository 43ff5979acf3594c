// The screen for a screen reader: the rows as Unicode text, what each change says (the
// hint, a box's text, the result rows; nothing for colours, blinking or the field being
// typed in), and a burst of pictures read out once, when it stops.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/web/ScreenReading.h"

namespace daltrove {
namespace {

constexpr uint8_t Shade = 0xB0;         // the backdrop
constexpr uint8_t BackdropAttr = 0x17;  // grey on blue
constexpr uint8_t DialogAttr = 0x70;    // black on grey
constexpr uint8_t WarningAttr = 0x4F;   // white on red
constexpr uint8_t HintAttr = 0x07;

// An 80 x 25 screen of the backdrop's shade, with text and boxes put on it.
struct Screen {
  std::vector<uint8_t> cells = std::vector<uint8_t>(2 * 80 * 25);
  bool cursor = false;
  int cursorColumn = 0;
  int cursorRow = 0;

  Screen() { Fill(0, 0, 80, 25, Shade, BackdropAttr); }
  Screen& Put(int column, int row, std::string_view text, uint8_t attr) {
    for (char c : text) {
      cells[2 * (row * 80 + column)] = static_cast<uint8_t>(c);
      cells[2 * (row * 80 + column) + 1] = attr;
      ++column;
    }
    return *this;
  }
  Screen& Fill(int column, int row, int width, int height, uint8_t code, uint8_t attr) {
    for (int y = row; y < row + height; ++y)
      for (int x = column; x < column + width; ++x) Put(x, y, std::string(1, char(code)), attr);
    return *this;
  }
  // A box of single lines down and double lines across, blank inside.
  Screen& Box(int column, int row, int width, int height, uint8_t attr) {
    Fill(column, row, width, height, ' ', attr);
    Fill(column, row, width, 1, 0xCD, attr);
    Fill(column, row + height - 1, width, 1, 0xCD, attr);
    Fill(column, row, 1, height, 0xB3, attr);
    Fill(column + width - 1, row, 1, height, 0xB3, attr);
    return *this;
  }
  Screen& Hint(std::string_view text) {
    Fill(0, 24, 80, 1, ' ', HintAttr);
    return Put(0, 24, text, HintAttr);
  }
  Screen& Cursor(int column, int row) {
    cursor = true;
    cursorColumn = column;
    cursorRow = row;
    return *this;
  }
  Screen& Attr(int column, int row, int width, uint8_t attr) {
    for (int x = column; x < column + width; ++x) cells[2 * (row * 80 + x) + 1] = attr;
    return *this;
  }
  Frame Get() const { return {cells.data(), 80, 25, 3, cursor, cursorColumn, cursorRow, 6, 7}; }
};

// The dialog over the backdrop: its box, the prompt and, on the field's row, the field.
Screen Dialog(std::string_view field, std::string_view from, std::string_view to) {
  Screen s;
  s.Hint("Enter the value to convert.");
  s.Box(9, 8, 62, 11, DialogAttr);
  s.Put(14, 10, "Enter Inch(es)", DialogAttr);
  s.Put(9, 12, "\303", DialogAttr).Fill(10, 12, 60, 1, 0xC4, DialogAttr);
  s.Put(41, 12, " F10 - recall last result ", DialogAttr);
  s.Put(43, 10, field, 0x1F);
  s.Put(14, 14, from, DialogAttr).Put(14, 16, to, DialogAttr);
  return s.Cursor(43 + static_cast<int>(field.size()), 10);
}

TEST(ScreenRows, EachRowInUnicodeWithoutItsTrailingBlanks) {
  Screen s;
  s.Fill(0, 3, 80, 1, ' ', 0x07).Put(2, 3, "\033 \030 \031 \032 Home", 0x07);
  s.Fill(0, 4, 80, 1, 0, 0x07).Put(0, 4, "caf\202\377\377", 0x07);
  s.Hint("Miles, kilometres.");
  std::vector<std::string> rows = ScreenRows(s.Get());
  ASSERT_EQ(rows.size(), 25u);
  std::string shade;
  for (int i = 0; i < 80; ++i) shade += "\xE2\x96\x91";
  EXPECT_EQ(rows[0], shade);
  EXPECT_EQ(rows[3], "  \xE2\x86\x90 \xE2\x86\x91 \xE2\x86\x93 \xE2\x86\x92 Home");
  EXPECT_EQ(rows[4], "caf\xC3\xA9");  // code 0 and the no-break spaces are blanks
  EXPECT_EQ(rows[24], "Miles, kilometres.");
}

TEST(Announcement, WhatAChangeOfTheScreenSays) {
  Screen bar;
  bar.Fill(3, 1, 74, 5, ' ', 0x1F).Put(7, 2, "Length      Mass", 0x1F).Attr(6, 2, 8, 0x70);
  bar.Hint("Miles, kilometres, metres.");
  Screen barOnMass = bar;
  barOnMass.Attr(6, 2, 8, 0x1F).Attr(18, 2, 6, 0x70).Hint("Pounds, ounces, kilograms.");
  Screen blinking = bar;
  blinking.Attr(6, 2, 8, 0xF0);
  Screen recoloured = bar;
  recoloured.Attr(0, 10, 80, 0x12);

  Screen dialog = Dialog("12", "", "");
  Screen converted = Dialog("", "12 Inch(es) converts to", "30.48 Centimetre(s)");
  Screen shorter = Dialog("", "1 Inch(es) converts to", "2.54 Centimetre(s)");
  Screen typedOn = Dialog("123", "", "");
  // F10's warning over the dialog: a box of its own colours over the field's row and the
  // divider, some of the divider's words still beside it.
  Screen warning = converted;
  warning.cursor = false;
  warning.Fill(15, 10, 50, 5, ' ', WarningAttr)
      .Fill(15, 10, 50, 1, 0xDF, WarningAttr)
      .Fill(15, 14, 50, 1, 0xDC, WarningAttr)
      .Fill(15, 10, 1, 5, 0xDB, WarningAttr)
      .Fill(64, 10, 1, 5, 0xDB, WarningAttr)
      .Put(18, 12, "Warning, last result too long, accuracy lost", WarningAttr);
  // Help over everything, the hint row too.
  Screen help = converted;
  help.cursor = false;
  help.Fill(3, 1, 74, 23, ' ', 0x30).Fill(0, 24, 80, 1, Shade, BackdropAttr);
  help.Put(10, 3, "\033 \030 \031 \032 Home End PgUp PgDn  - Navigate the menus.", 0x30);
  help.Put(10, 10, "Esc  - Return from option / Quit the program.", 0x30);
  Screen title;
  title.Fill(3, 8, 74, 7, ' ', 0x4F).Fill(3, 8, 74, 1, 0xDF, 0x4F).Fill(3, 14, 74, 1, 0xDC, 0x4F);
  title.Put(17, 10, "Daltrove", 0x4F).Put(7, 12, "Converts values between units.", 0x4F);

  // clang-format off
  const struct {
    const char* what;
    const Screen* before;  // null: nothing shown yet
    const Screen* after;
    const char* said;
  } cases[] = {
    { "the first screen: all its text, no shade or frame",  nullptr,     &title,
      "Daltrove Converts values between units." },
    { "the hint names what is highlighted now",            &bar,        &barOnMass,
      "Pounds, ounces, kilograms." },
    { "back again",                                        &barOnMass,  &bar,
      "Miles, kilometres, metres." },
    { "colours alone say nothing",                         &bar,        &recoloured,  "" },
    { "blinking alone says nothing",                       &bar,        &blinking,    "" },
    { "the same screen says nothing",                      &bar,        &bar,         "" },
    { "a value converted: the result rows",                &dialog,     &converted,
      "12 Inch(es) converts to 30.48 Centimetre(s)" },
    { "a shorter result: the whole lines",                 &converted,  &shorter,
      "1 Inch(es) converts to 2.54 Centimetre(s)" },
    { "typing into the field says nothing",                &dialog,     &typedOn,     "" },
    { "a box opens: its text, not its neighbours'",        &converted,  &warning,
      "Warning, last result too long, accuracy lost" },
    { "help over the hint row: help's text",               &converted,  &help,
      "\xE2\x86\x90 \xE2\x86\x91 \xE2\x86\x93 \xE2\x86\x92 Home End PgUp PgDn - Navigate the "
      "menus. Esc - Return from option / Quit the program." },
    { "help closed: the hint again",                       &help,       &converted,
      "Enter the value to convert." },
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Frame before = c.before ? c.before->Get() : Frame{nullptr, 80, 25, 3, false, 0, 0, 0, 0};
    EXPECT_EQ(Announcement(before, c.after->Get()), c.said);
  }
}

TEST(Narrator, ABurstOfPicturesIsReadOnceWhenItStops) {
  Screen growing;
  Narrator narrator;
  std::string said;
  EXPECT_EQ(narrator.DueUs(), UINT64_MAX) << "nothing shown, nothing due";
  EXPECT_FALSE(narrator.Read(growing.Get(), 0, true, said));
  // A box growing a row every 20 ms: nothing is read while it grows.
  int reads = 0;
  for (int step = 0; step < 10; ++step) {
    uint64_t now = step * 20'000;
    growing.Fill(10, 5 + step, 60, 1, ' ', 0x30);
    if (step == 9) growing.Put(12, 14, "Command line options", 0x30);
    narrator.Presented(now);
    EXPECT_EQ(narrator.DueUs(), now + Narrator::QuietUs);
    reads += narrator.Read(growing.Get(), now + 10'000, false, said);
  }
  EXPECT_EQ(reads, 0);
  uint64_t last = 9 * 20'000;
  EXPECT_FALSE(narrator.Read(growing.Get(), last + Narrator::QuietUs - 1, false, said));
  EXPECT_TRUE(narrator.Read(growing.Get(), last + Narrator::QuietUs, false, said));
  EXPECT_EQ(said, "Command line options");
  std::string shade;
  for (int i = 0; i < 10; ++i) shade += "\xE2\x96\x91";
  EXPECT_EQ(narrator.Rows()[14], shade + "  Command line options" + std::string(38, ' ') + shade);
  EXPECT_EQ(narrator.DueUs(), UINT64_MAX);
  EXPECT_FALSE(narrator.Read(growing.Get(), last + 2 * Narrator::QuietUs, true, said))
      << "read once";
}

TEST(Narrator, WhenTheProgramWaitsForAKeyTheScreenIsReadAtOnce) {
  Screen bar;
  bar.Hint("Miles, kilometres.");
  Narrator narrator;
  std::string said;
  narrator.Presented(1'000);
  EXPECT_TRUE(narrator.Read(bar.Get(), 1'000, true, said));
  EXPECT_EQ(said, "Miles, kilometres.");
  // Against the screen read out last, not the first.
  bar.Hint("Pounds.");
  narrator.Presented(2'000);
  EXPECT_TRUE(narrator.Read(bar.Get(), 2'000, true, said));
  EXPECT_EQ(said, "Pounds.");
  bar.Attr(0, 3, 10, 0x4E);
  narrator.Presented(3'000);
  EXPECT_TRUE(narrator.Read(bar.Get(), 3'000, true, said));
  EXPECT_EQ(said, "") << "colours alone: read, nothing said";
}

// The rows kept from one reading to the next, the changed ones made again: after each
// change they are the rows of the screen as it is, whatever changed.
TEST(Narrator, TheRowsReadFollowEveryChangeOfTheScreen) {
  Screen screen;
  Narrator narrator;
  std::string said;
  // clang-format off
  const std::vector<std::pair<const char*, std::function<void(Screen&)>>> changes = {
      {"the first screen",        [](Screen&) {}},
      {"the hint",                [](Screen& s) { s.Hint("Miles, kilometres."); }},
      {"a box's text",            [](Screen& s) { s.Put(12, 14, "Command line options", 0x30); }},
      {"colours alone",           [](Screen& s) { s.Attr(0, 3, 10, 0x4E); }},
      {"one cell of a row",       [](Screen& s) { s.Put(79, 0, "x", HintAttr); }},
      {"the first row and last",  [](Screen& s) { s.Put(0, 0, "Top", HintAttr).Hint("Pounds."); }},
      {"a row back to the shade", [](Screen& s) { s.Fill(0, 14, 80, 1, Shade, BackdropAttr); }},
      {"a row blanked",           [](Screen& s) { s.Fill(0, 7, 80, 1, ' ', HintAttr); }},
  };
  // clang-format on
  uint64_t now = 0;
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change(screen);
    now += 1'000;
    narrator.Presented(now);
    ASSERT_TRUE(narrator.Read(screen.Get(), now, true, said));
    EXPECT_EQ(narrator.Rows(), ScreenRows(screen.Get()));
  }
}

}  // namespace
}  // namespace daltrove
