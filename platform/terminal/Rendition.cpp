// The renditions: the CGA palette's stand-ins per colour tier, the monochrome display's
// styles, and the SGR from one pen to the next.

#include "platform/terminal/Rendition.h"

#include <array>

#include "platform/Display.h"
#include "platform/terminal/Csi.h"

namespace daltrove {

namespace {

// The ANSI colour number (red 1, green 2, blue 4) of each CGA colour (blue 1, green 2, red 4).
constexpr int AnsiOfCga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The 256-colour palette entry nearest to an RGB colour, from the colour cube and the grey
// ramp (entries 16 to 255; the first sixteen are themed by the user).
int Nearest256Of(Rgb c) {
  constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
  int best = 16;
  long bestDistance = -1;
  auto consider = [&](int index, int r, int g, int b) {
    long d = long{r - c.r} * (r - c.r) + long{g - c.g} * (g - c.g) + long{b - c.b} * (b - c.b);
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = index;
    }
  };
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b)
        consider(16 + 36 * r + 6 * g + b, levels[r], levels[g], levels[b]);
    }
  }
  for (int i = 0; i < 24; ++i) consider(232 + i, 8 + 10 * i, 8 + 10 * i, 8 + 10 * i);
  return best;
}

int Nearest256(int cga) {
  static const auto table = [] {
    std::array<int, 16> nearest{};
    for (int i = 0; i < 16; ++i) nearest[static_cast<size_t>(i)] = Nearest256Of(CgaPalette[i]);
    return nearest;
  }();
  return table[static_cast<size_t>(cga)];
}

const char* MonoSgr(uint16_t style) {
  switch (style - MonoBase) {
    case Bold:
      return "\x1b[0;1m";
    case Underline:
      return "\x1b[0;4m";
    case BoldUnderline:
      return "\x1b[0;1;4m";
    case Reverse:
      return "\x1b[0;7m";
    default:
      return "\x1b[0m";
  }
}

void AppendHexDigit(std::string& out, int digit) {
  out += static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
}

}  // namespace

uint8_t InkOf(uint16_t pen) {
  if (pen == PenUnknown || IsMonoStyle(pen) || (pen & PenDefaultFg) != 0) return NoInk;
  return static_cast<uint8_t>(pen & 0x0F);
}

int MonoStyleOf(uint8_t attr) {
  MonoLook look = MonoLookOf(attr);
  if (!look.visible) return -1;
  if (look.reverse) return Reverse;
  if (look.underline) return look.bright ? BoldUnderline : Underline;
  return look.bright ? Bold : Normal;
}

std::string LinuxPaletteSequence() {
  std::string out;
  for (int ansi = 0; ansi < 16; ++ansi) {
    int cga = 0;
    while (AnsiOfCga[cga] != (ansi & 7)) ++cga;
    const Rgb& c = CgaPalette[cga | (ansi & 8)];
    out += "\x1b]P";
    AppendHexDigit(out, ansi);
    for (uint8_t channel : {c.r, c.g, c.b}) {
      AppendHexDigit(out, channel >> 4);
      AppendHexDigit(out, channel & 0x0F);
    }
  }
  return out;
}

void Rendition::AppendSgr(std::string& out, uint16_t style, uint16_t& pen) const {
  if (style >= MonoBase) {
    if (pen != style) out += MonoSgr(style);
    pen = style;
    return;
  }
  // From a monochrome style or an unknown state, a reset first.
  bool reset = pen == PenUnknown || IsMonoStyle(pen);
  if (reset) pen = PenReset;
  int fg = style & 0x0F;
  int bg = (style >> 4) & 0x07;
  int penFg = pen & PenDefaultFg ? -1 : pen & 0x0F;
  int penBg = pen & PenDefaultBg ? -1 : (pen >> 4) & 0x07;
  bool newForeground = (style & BlankStyle) == 0 && penFg != fg;
  bool newBackground = penBg != bg;
  if (!reset && !newForeground && !newBackground) return;
  out += "\x1b[";
  if (reset) out += '0';
  if (newForeground) {
    if (reset) out += ';';
    AppendForeground(out, fg, penFg);
    pen = static_cast<uint16_t>((pen & ~(0x0F | PenDefaultFg)) | fg);
  }
  if (newBackground) {
    if (reset || newForeground) out += ';';
    AppendColour(out, bg, true);
    pen = static_cast<uint16_t>((pen & ~(0x70 | PenDefaultBg)) | bg << 4);
  }
  out += 'm';
}

// On 8 colours and the Linux console bright is bold, set with SGR 1 and taken away with
// SGR 22 only where the intensity changes; after a reset the pen is not bold.
void Rendition::AppendForeground(std::string& out, int cga, int penCga) const {
  if (tier_ == ColourTier::Ansi8 || tier_ == ColourTier::LinuxConsole) {
    bool bright = (cga & 8) != 0;
    bool penBright = penCga >= 0 && (penCga & 8) != 0;
    if (bright != penBright) out += bright ? "1;" : "22;";
    AppendNumber(out, 30 + AnsiOfCga[cga & 7]);
    return;
  }
  AppendColour(out, cga, false);
}

void Rendition::AppendColour(std::string& out, int cga, bool background) const {
  switch (tier_) {
    case ColourTier::TrueColour: {
      const Rgb& c = CgaPalette[cga];
      out += background ? "48;2;" : "38;2;";
      AppendNumber(out, c.r);
      out += ';';
      AppendNumber(out, c.g);
      out += ';';
      AppendNumber(out, c.b);
      break;
    }
    case ColourTier::Palette256:
      out += background ? "48;5;" : "38;5;";
      AppendNumber(out, Nearest256(cga));
      break;
    default:
      if (background) {
        AppendNumber(out, 40 + AnsiOfCga[cga & 7]);
      } else {
        AppendNumber(out, (cga & 8 ? 90 : 30) + AnsiOfCga[cga & 7]);
      }
      break;
  }
}

}  // namespace daltrove
