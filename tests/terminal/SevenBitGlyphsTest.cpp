// The 7-bit glyph table: every glyph one printable byte, ASCII itself, box drawing the DEC
// line of the same shape, and the DEC set's own glyph wherever it has the very one.

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/Cp437.h"
#include "platform/terminal/SevenBitGlyphs.h"
#include "tests/terminal/TestTerminal.h"

namespace daltrove {
namespace {

std::string Code(int code) {
  char text[24];
  std::snprintf(text, sizeof text, "CP437 %02Xh", code);
  return text;
}

// The arms of a box-drawing character, single or double: which sides it reaches.
enum Arm { Up = 1, Down = 2, Left = 4, Right = 8 };

// clang-format off
constexpr struct {
  char32_t first;  // a run of box-drawing characters of one shape
  char32_t last;
  int arms;
} BoxShapes[] = {
    { 0x2500, 0x2500, Left | Right },            // ─
    { 0x2502, 0x2502, Up | Down },               // │
    { 0x250C, 0x250C, Down | Right },            // ┌
    { 0x2510, 0x2510, Down | Left },             // ┐
    { 0x2514, 0x2514, Up | Right },              // └
    { 0x2518, 0x2518, Up | Left },               // ┘
    { 0x251C, 0x251C, Up | Down | Right },       // ├
    { 0x2524, 0x2524, Up | Down | Left },        // ┤
    { 0x252C, 0x252C, Down | Left | Right },     // ┬
    { 0x2534, 0x2534, Up | Left | Right },       // ┴
    { 0x253C, 0x253C, Up | Down | Left | Right },// ┼
    { 0x2550, 0x2550, Left | Right },            // ═
    { 0x2551, 0x2551, Up | Down },               // ║
    { 0x2552, 0x2554, Down | Right },            // ╒ ╓ ╔
    { 0x2555, 0x2557, Down | Left },             // ╕ ╖ ╗
    { 0x2558, 0x255A, Up | Right },              // ╘ ╙ ╚
    { 0x255B, 0x255D, Up | Left },               // ╛ ╜ ╝
    { 0x255E, 0x2560, Up | Down | Right },       // ╞ ╟ ╠
    { 0x2561, 0x2563, Up | Down | Left },        // ╡ ╢ ╣
    { 0x2564, 0x2566, Down | Left | Right },     // ╤ ╥ ╦
    { 0x2567, 0x2569, Up | Left | Right },       // ╧ ╨ ╩
    { 0x256A, 0x256C, Up | Down | Left | Right },// ╪ ╫ ╬
};
// clang-format on

// The arms of a character; 0 for one that is no box drawing.
int ArmsOf(char32_t glyph) {
  for (const auto& shape : BoxShapes) {
    if (glyph >= shape.first && glyph <= shape.last) return shape.arms;
  }
  return 0;
}

TEST(SevenBitGlyphs, EveryGlyphIsOnePrintableByte) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(Code(code));
    const SevenBitGlyph& glyph = Cp437SevenBit[code];
    EXPECT_GE(glyph.ch, 0x20);
    EXPECT_LE(glyph.ch, 0x7E);
    // The DEC set differs from ASCII only at 5Fh-7Eh: elsewhere it would be ASCII anyway.
    if (glyph.graphics) {
      EXPECT_FALSE(SameInBothSets(glyph.ch));
    }
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(glyph.ch, static_cast<char>(code));
      EXPECT_FALSE(glyph.graphics);
    }
  }
}

TEST(SevenBitGlyphs, BoxDrawingKeepsItsShape) {
  int boxes = 0;
  for (int code = 0; code < 256; ++code) {
    int arms = ArmsOf(Cp437ToUnicode[code]);
    if (arms == 0) continue;
    SCOPED_TRACE(Code(code));
    ++boxes;
    const SevenBitGlyph& glyph = Cp437SevenBit[code];
    EXPECT_TRUE(glyph.graphics);
    EXPECT_EQ(ArmsOf(DecGraphicsGlyph(glyph.ch)), arms);
  }
  EXPECT_EQ(boxes, 40) << "CP437 has 40 box-drawing characters";
}

TEST(SevenBitGlyphs, TheDecSetsOwnGlyphWhereItHasIt) {
  for (int code = 0x80; code < 256; ++code) {
    SCOPED_TRACE(Code(code));
    char32_t wanted = Cp437ToUnicode[code];
    for (char ch = 0x5F; ch <= 0x7E; ++ch) {
      if (DecGraphicsGlyph(ch) != wanted || wanted == U' ') continue;
      EXPECT_TRUE(Cp437SevenBit[code].graphics);
      EXPECT_EQ(Cp437SevenBit[code].ch, ch);
    }
  }
  // The shades have no match of their own: the checkerboard stands for all three.
  for (int code : {0xB0, 0xB1, 0xB2}) {
    SCOPED_TRACE(Code(code));
    EXPECT_EQ(DecGraphicsGlyph(Cp437SevenBit[code].ch), U'\u2592');
  }
}

}  // namespace
}  // namespace daltrove
