// The CP437 glyph table, eight codes a line with the glyph beside each. The mapping is
// the one Unicode gives for code page 437 (its CP437.TXT), except that 01h-1Fh and 7Fh,
// control codes there, are the symbols the PC's character generator draws for them.

#include "platform/Cp437.h"

namespace daltrove {

// clang-format off
const char16_t Cp437ToUnicode[256] = {
    0x0020 /* sp */, 0x263A /* ☺ */, 0x263B /* ☻ */, 0x2665 /* ♥ */, 0x2666 /* ♦ */, 0x2663 /* ♣ */, 0x2660 /* ♠ */, 0x2022 /* • */,  // 00h
    0x25D8 /* ◘ */, 0x25CB /* ○ */, 0x25D9 /* ◙ */, 0x2642 /* ♂ */, 0x2640 /* ♀ */, 0x266A /* ♪ */, 0x266B /* ♫ */, 0x263C /* ☼ */,  // 08h
    0x25BA /* ► */, 0x25C4 /* ◄ */, 0x2195 /* ↕ */, 0x203C /* ‼ */, 0x00B6 /* ¶ */, 0x00A7 /* § */, 0x25AC /* ▬ */, 0x21A8 /* ↨ */,  // 10h
    0x2191 /* ↑ */, 0x2193 /* ↓ */, 0x2192 /* → */, 0x2190 /* ← */, 0x221F /* ∟ */, 0x2194 /* ↔ */, 0x25B2 /* ▲ */, 0x25BC /* ▼ */,  // 18h
    0x0020 /* sp */, 0x0021 /* ! */, 0x0022 /* " */, 0x0023 /* # */, 0x0024 /* $ */, 0x0025 /* % */, 0x0026 /* & */, 0x0027 /* ' */,  // 20h
    0x0028 /* ( */, 0x0029 /* ) */, 0x002A /* * */, 0x002B /* + */, 0x002C /* , */, 0x002D /* - */, 0x002E /* . */, 0x002F /* / */,  // 28h
    0x0030 /* 0 */, 0x0031 /* 1 */, 0x0032 /* 2 */, 0x0033 /* 3 */, 0x0034 /* 4 */, 0x0035 /* 5 */, 0x0036 /* 6 */, 0x0037 /* 7 */,  // 30h
    0x0038 /* 8 */, 0x0039 /* 9 */, 0x003A /* : */, 0x003B /* ; */, 0x003C /* < */, 0x003D /* = */, 0x003E /* > */, 0x003F /* ? */,  // 38h
    0x0040 /* @ */, 0x0041 /* A */, 0x0042 /* B */, 0x0043 /* C */, 0x0044 /* D */, 0x0045 /* E */, 0x0046 /* F */, 0x0047 /* G */,  // 40h
    0x0048 /* H */, 0x0049 /* I */, 0x004A /* J */, 0x004B /* K */, 0x004C /* L */, 0x004D /* M */, 0x004E /* N */, 0x004F /* O */,  // 48h
    0x0050 /* P */, 0x0051 /* Q */, 0x0052 /* R */, 0x0053 /* S */, 0x0054 /* T */, 0x0055 /* U */, 0x0056 /* V */, 0x0057 /* W */,  // 50h
    0x0058 /* X */, 0x0059 /* Y */, 0x005A /* Z */, 0x005B /* [ */, 0x005C /* \ */, 0x005D /* ] */, 0x005E /* ^ */, 0x005F /* _ */,  // 58h
    0x0060 /* ` */, 0x0061 /* a */, 0x0062 /* b */, 0x0063 /* c */, 0x0064 /* d */, 0x0065 /* e */, 0x0066 /* f */, 0x0067 /* g */,  // 60h
    0x0068 /* h */, 0x0069 /* i */, 0x006A /* j */, 0x006B /* k */, 0x006C /* l */, 0x006D /* m */, 0x006E /* n */, 0x006F /* o */,  // 68h
    0x0070 /* p */, 0x0071 /* q */, 0x0072 /* r */, 0x0073 /* s */, 0x0074 /* t */, 0x0075 /* u */, 0x0076 /* v */, 0x0077 /* w */,  // 70h
    0x0078 /* x */, 0x0079 /* y */, 0x007A /* z */, 0x007B /* { */, 0x007C /* | */, 0x007D /* } */, 0x007E /* ~ */, 0x2302 /* ⌂ */,  // 78h
    0x00C7 /* Ç */, 0x00FC /* ü */, 0x00E9 /* é */, 0x00E2 /* â */, 0x00E4 /* ä */, 0x00E0 /* à */, 0x00E5 /* å */, 0x00E7 /* ç */,  // 80h
    0x00EA /* ê */, 0x00EB /* ë */, 0x00E8 /* è */, 0x00EF /* ï */, 0x00EE /* î */, 0x00EC /* ì */, 0x00C4 /* Ä */, 0x00C5 /* Å */,  // 88h
    0x00C9 /* É */, 0x00E6 /* æ */, 0x00C6 /* Æ */, 0x00F4 /* ô */, 0x00F6 /* ö */, 0x00F2 /* ò */, 0x00FB /* û */, 0x00F9 /* ù */,  // 90h
    0x00FF /* ÿ */, 0x00D6 /* Ö */, 0x00DC /* Ü */, 0x00A2 /* ¢ */, 0x00A3 /* £ */, 0x00A5 /* ¥ */, 0x20A7 /* ₧ */, 0x0192 /* ƒ */,  // 98h
    0x00E1 /* á */, 0x00ED /* í */, 0x00F3 /* ó */, 0x00FA /* ú */, 0x00F1 /* ñ */, 0x00D1 /* Ñ */, 0x00AA /* ª */, 0x00BA /* º */,  // A0h
    0x00BF /* ¿ */, 0x2310 /* ⌐ */, 0x00AC /* ¬ */, 0x00BD /* ½ */, 0x00BC /* ¼ */, 0x00A1 /* ¡ */, 0x00AB /* « */, 0x00BB /* » */,  // A8h
    0x2591 /* ░ */, 0x2592 /* ▒ */, 0x2593 /* ▓ */, 0x2502 /* │ */, 0x2524 /* ┤ */, 0x2561 /* ╡ */, 0x2562 /* ╢ */, 0x2556 /* ╖ */,  // B0h
    0x2555 /* ╕ */, 0x2563 /* ╣ */, 0x2551 /* ║ */, 0x2557 /* ╗ */, 0x255D /* ╝ */, 0x255C /* ╜ */, 0x255B /* ╛ */, 0x2510 /* ┐ */,  // B8h
    0x2514 /* └ */, 0x2534 /* ┴ */, 0x252C /* ┬ */, 0x251C /* ├ */, 0x2500 /* ─ */, 0x253C /* ┼ */, 0x255E /* ╞ */, 0x255F /* ╟ */,  // C0h
    0x255A /* ╚ */, 0x2554 /* ╔ */, 0x2569 /* ╩ */, 0x2566 /* ╦ */, 0x2560 /* ╠ */, 0x2550 /* ═ */, 0x256C /* ╬ */, 0x2567 /* ╧ */,  // C8h
    0x2568 /* ╨ */, 0x2564 /* ╤ */, 0x2565 /* ╥ */, 0x2559 /* ╙ */, 0x2558 /* ╘ */, 0x2552 /* ╒ */, 0x2553 /* ╓ */, 0x256B /* ╫ */,  // D0h
    0x256A /* ╪ */, 0x2518 /* ┘ */, 0x250C /* ┌ */, 0x2588 /* █ */, 0x2584 /* ▄ */, 0x258C /* ▌ */, 0x2590 /* ▐ */, 0x2580 /* ▀ */,  // D8h
    0x03B1 /* α */, 0x00DF /* ß */, 0x0393 /* Γ */, 0x03C0 /* π */, 0x03A3 /* Σ */, 0x03C3 /* σ */, 0x00B5 /* µ */, 0x03C4 /* τ */,  // E0h
    0x03A6 /* Φ */, 0x0398 /* Θ */, 0x03A9 /* Ω */, 0x03B4 /* δ */, 0x221E /* ∞ */, 0x03C6 /* φ */, 0x03B5 /* ε */, 0x2229 /* ∩ */,  // E8h
    0x2261 /* ≡ */, 0x00B1 /* ± */, 0x2265 /* ≥ */, 0x2264 /* ≤ */, 0x2320 /* ⌠ */, 0x2321 /* ⌡ */, 0x00F7 /* ÷ */, 0x2248 /* ≈ */,  // F0h
    0x00B0 /* ° */, 0x2219 /* ∙ */, 0x00B7 /* · */, 0x221A /* √ */, 0x207F /* ⁿ */, 0x00B2 /* ² */, 0x25A0 /* ■ */, 0x00A0 /* nbsp */,  // F8h
};
// clang-format on

int UnicodeToCp437(char32_t codePoint) {
  if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<int>(codePoint);
  if (codePoint == 0) return -1;
  for (int code = 1; code < 256; ++code) {
    if (Cp437ToUnicode[code] == codePoint) return code;
  }
  return -1;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

Utf8Step DecodeUtf8(std::string_view bytes, size_t at) {
  auto lead = static_cast<uint8_t>(bytes[at]);
  if (lead < 0x80) return {Utf8Step::CodePoint, lead, 1};
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0) return {Utf8Step::Malformed, 0, 1};
  char32_t codePoint = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if (at + k == bytes.size()) return {Utf8Step::Incomplete, 0, 0};
    auto next = static_cast<uint8_t>(bytes[at + k]);
    if ((next & 0xC0) != 0x80) return {Utf8Step::Malformed, 0, k};
    codePoint = codePoint << 6 | (next & 0x3F);
  }
  return {Utf8Step::CodePoint, codePoint, length};
}

}  // namespace daltrove
