// The 7-bit glyph table, eight codes a line with the CP437 glyph beside each. Box
// drawing, double lines included, becomes the DEC set's single lines of the same shape;
// the three shades its checkerboard, the half blocks its scan lines 1 and 9 and its
// vertical line; degree, plus-minus, the comparisons, pi, pound, the middle dot and the
// diamond its own. The full block is '#', letters with accents the plain letter, Greek
// letters the Latin letter most like them, arrows < > ^ v, and symbols ASCII of their look.

#include "platform/terminal/SevenBitGlyphs.h"

namespace daltrove {

namespace {

constexpr SevenBitGlyph Ascii(char ch) {
  return {ch, false};
}
constexpr SevenBitGlyph Dec(char ch) {
  return {ch, true};
}

}  // namespace

// clang-format off
const SevenBitGlyph Cp437SevenBit[256] = {
    Ascii(' ') /* sp */, Ascii('o') /* ☺ */, Ascii('o') /* ☻ */, Ascii('*') /* ♥ */, Dec('`') /* ♦ */, Ascii('*') /* ♣ */, Ascii('*') /* ♠ */, Dec('~') /* • */,  // 00h
    Ascii('#') /* ◘ */, Ascii('o') /* ○ */, Ascii('o') /* ◙ */, Ascii('m') /* ♂ */, Ascii('f') /* ♀ */, Ascii('d') /* ♪ */, Ascii('d') /* ♫ */, Ascii('*') /* ☼ */,  // 08h
    Ascii('>') /* ► */, Ascii('<') /* ◄ */, Ascii('|') /* ↕ */, Ascii('!') /* ‼ */, Ascii('P') /* ¶ */, Ascii('S') /* § */, Ascii('-') /* ▬ */, Ascii('|') /* ↨ */,  // 10h
    Ascii('^') /* ↑ */, Ascii('v') /* ↓ */, Ascii('>') /* → */, Ascii('<') /* ← */, Dec('m') /* ∟ */, Ascii('-') /* ↔ */, Ascii('^') /* ▲ */, Ascii('v') /* ▼ */,  // 18h
    Ascii(' ') /* sp */, Ascii('!') /* ! */, Ascii('"') /* " */, Ascii('#') /* # */, Ascii('$') /* $ */, Ascii('%') /* % */, Ascii('&') /* & */, Ascii('\'') /* ' */,  // 20h
    Ascii('(') /* ( */, Ascii(')') /* ) */, Ascii('*') /* * */, Ascii('+') /* + */, Ascii(',') /* , */, Ascii('-') /* - */, Ascii('.') /* . */, Ascii('/') /* / */,  // 28h
    Ascii('0') /* 0 */, Ascii('1') /* 1 */, Ascii('2') /* 2 */, Ascii('3') /* 3 */, Ascii('4') /* 4 */, Ascii('5') /* 5 */, Ascii('6') /* 6 */, Ascii('7') /* 7 */,  // 30h
    Ascii('8') /* 8 */, Ascii('9') /* 9 */, Ascii(':') /* : */, Ascii(';') /* ; */, Ascii('<') /* < */, Ascii('=') /* = */, Ascii('>') /* > */, Ascii('?') /* ? */,  // 38h
    Ascii('@') /* @ */, Ascii('A') /* A */, Ascii('B') /* B */, Ascii('C') /* C */, Ascii('D') /* D */, Ascii('E') /* E */, Ascii('F') /* F */, Ascii('G') /* G */,  // 40h
    Ascii('H') /* H */, Ascii('I') /* I */, Ascii('J') /* J */, Ascii('K') /* K */, Ascii('L') /* L */, Ascii('M') /* M */, Ascii('N') /* N */, Ascii('O') /* O */,  // 48h
    Ascii('P') /* P */, Ascii('Q') /* Q */, Ascii('R') /* R */, Ascii('S') /* S */, Ascii('T') /* T */, Ascii('U') /* U */, Ascii('V') /* V */, Ascii('W') /* W */,  // 50h
    Ascii('X') /* X */, Ascii('Y') /* Y */, Ascii('Z') /* Z */, Ascii('[') /* [ */, Ascii('\\') /* \ */, Ascii(']') /* ] */, Ascii('^') /* ^ */, Ascii('_') /* _ */,  // 58h
    Ascii('`') /* ` */, Ascii('a') /* a */, Ascii('b') /* b */, Ascii('c') /* c */, Ascii('d') /* d */, Ascii('e') /* e */, Ascii('f') /* f */, Ascii('g') /* g */,  // 60h
    Ascii('h') /* h */, Ascii('i') /* i */, Ascii('j') /* j */, Ascii('k') /* k */, Ascii('l') /* l */, Ascii('m') /* m */, Ascii('n') /* n */, Ascii('o') /* o */,  // 68h
    Ascii('p') /* p */, Ascii('q') /* q */, Ascii('r') /* r */, Ascii('s') /* s */, Ascii('t') /* t */, Ascii('u') /* u */, Ascii('v') /* v */, Ascii('w') /* w */,  // 70h
    Ascii('x') /* x */, Ascii('y') /* y */, Ascii('z') /* z */, Ascii('{') /* { */, Ascii('|') /* | */, Ascii('}') /* } */, Ascii('~') /* ~ */, Ascii('^') /* ⌂ */,  // 78h
    Ascii('C') /* Ç */, Ascii('u') /* ü */, Ascii('e') /* é */, Ascii('a') /* â */, Ascii('a') /* ä */, Ascii('a') /* à */, Ascii('a') /* å */, Ascii('c') /* ç */,  // 80h
    Ascii('e') /* ê */, Ascii('e') /* ë */, Ascii('e') /* è */, Ascii('i') /* ï */, Ascii('i') /* î */, Ascii('i') /* ì */, Ascii('A') /* Ä */, Ascii('A') /* Å */,  // 88h
    Ascii('E') /* É */, Ascii('a') /* æ */, Ascii('A') /* Æ */, Ascii('o') /* ô */, Ascii('o') /* ö */, Ascii('o') /* ò */, Ascii('u') /* û */, Ascii('u') /* ù */,  // 90h
    Ascii('y') /* ÿ */, Ascii('O') /* Ö */, Ascii('U') /* Ü */, Ascii('c') /* ¢ */, Dec('}') /* £ */, Ascii('Y') /* ¥ */, Ascii('P') /* ₧ */, Ascii('f') /* ƒ */,  // 98h
    Ascii('a') /* á */, Ascii('i') /* í */, Ascii('o') /* ó */, Ascii('u') /* ú */, Ascii('n') /* ñ */, Ascii('N') /* Ñ */, Ascii('a') /* ª */, Ascii('o') /* º */,  // A0h
    Ascii('?') /* ¿ */, Ascii('-') /* ⌐ */, Ascii('-') /* ¬ */, Ascii('/') /* ½ */, Ascii('/') /* ¼ */, Ascii('!') /* ¡ */, Ascii('<') /* « */, Ascii('>') /* » */,  // A8h
    Dec('a') /* ░ */, Dec('a') /* ▒ */, Dec('a') /* ▓ */, Dec('x') /* │ */, Dec('u') /* ┤ */, Dec('u') /* ╡ */, Dec('u') /* ╢ */, Dec('k') /* ╖ */,  // B0h
    Dec('k') /* ╕ */, Dec('u') /* ╣ */, Dec('x') /* ║ */, Dec('k') /* ╗ */, Dec('j') /* ╝ */, Dec('j') /* ╜ */, Dec('j') /* ╛ */, Dec('k') /* ┐ */,  // B8h
    Dec('m') /* └ */, Dec('v') /* ┴ */, Dec('w') /* ┬ */, Dec('t') /* ├ */, Dec('q') /* ─ */, Dec('n') /* ┼ */, Dec('t') /* ╞ */, Dec('t') /* ╟ */,  // C0h
    Dec('m') /* ╚ */, Dec('l') /* ╔ */, Dec('v') /* ╩ */, Dec('w') /* ╦ */, Dec('t') /* ╠ */, Dec('q') /* ═ */, Dec('n') /* ╬ */, Dec('v') /* ╧ */,  // C8h
    Dec('v') /* ╨ */, Dec('w') /* ╤ */, Dec('w') /* ╥ */, Dec('m') /* ╙ */, Dec('m') /* ╘ */, Dec('l') /* ╒ */, Dec('l') /* ╓ */, Dec('n') /* ╫ */,  // D0h
    Dec('n') /* ╪ */, Dec('j') /* ┘ */, Dec('l') /* ┌ */, Ascii('#') /* █ */, Dec('s') /* ▄ */, Dec('x') /* ▌ */, Dec('x') /* ▐ */, Dec('o') /* ▀ */,  // D8h
    Ascii('a') /* α */, Ascii('B') /* ß */, Ascii('G') /* Γ */, Dec('{') /* π */, Ascii('S') /* Σ */, Ascii('s') /* σ */, Ascii('u') /* µ */, Ascii('t') /* τ */,  // E0h
    Ascii('F') /* Φ */, Ascii('O') /* Θ */, Ascii('O') /* Ω */, Ascii('d') /* δ */, Ascii('8') /* ∞ */, Ascii('f') /* φ */, Ascii('e') /* ε */, Ascii('n') /* ∩ */,  // E8h
    Ascii('=') /* ≡ */, Dec('g') /* ± */, Dec('z') /* ≥ */, Dec('y') /* ≤ */, Ascii('(') /* ⌠ */, Ascii(')') /* ⌡ */, Ascii('/') /* ÷ */, Ascii('~') /* ≈ */,  // F0h
    Dec('f') /* ° */, Dec('~') /* ∙ */, Dec('~') /* · */, Ascii('v') /* √ */, Ascii('n') /* ⁿ */, Ascii('2') /* ² */, Dec('`') /* ■ */, Ascii(' ') /* nbsp */,  // F8h
};
// clang-format on

}  // namespace daltrove
