// How the PC's attributes are drawn in a terminal: the colour tiers, the CGA colours'
// stand-ins in each (exact, the nearest of 256, the sixteen or eight ANSI colours, the
// Linux console's palette set to the CGA's), the monochrome display's bold, underline and
// reverse video, and the shortest SGR from the pen the terminal holds to the next style.
#pragma once

#include <cstdint>
#include <string>

namespace daltrove {

enum class ColourTier : uint8_t {
  TrueColour,    // 24-bit colour: the exact CGA palette
  Palette256,    // the nearest colours of the 256-colour palette
  Ansi16,        // the sixteen ANSI colours, bright foregrounds as 90-97
  Ansi8,         // the eight ANSI colours, bold for bright foregrounds
  LinuxConsole,  // the console's sixteen colours, its palette set to the CGA colours
  Monochrome,    // no colours: bold, underline and reverse video
};

// A cell's style: in the colour tiers its attribute without blink, or for a blank, which
// shows only its background, BlankStyle and the background; on the monochrome display
// MonoBase and one of the MonoStyles.
enum MonoStyle : uint16_t { Normal, Bold, Underline, BoldUnderline, Reverse };
constexpr uint16_t MonoBase = 0x100;
constexpr uint16_t BlankStyle = 0x80;
// The pen, what the terminal draws the next glyph in: a colour style whose halves may be
// the terminal's defaults (after SGR 0), a monochrome style, or nothing known.
constexpr uint16_t PenDefaultFg = 0x200;
constexpr uint16_t PenDefaultBg = 0x400;
constexpr uint16_t PenReset = PenDefaultFg | PenDefaultBg;
constexpr uint16_t PenUnknown = 0xFFFF;
// The foreground a pen writes into a cell, as a CGA number, where it is known and not
// the terminal's default.
constexpr uint8_t NoInk = 0xFF;

constexpr bool IsMonoStyle(uint16_t style) {
  return style != PenUnknown && (style & MonoBase) != 0;
}
uint8_t InkOf(uint16_t pen);
// The monochrome display's style of an attribute, or -1 for a cell that shows nothing.
int MonoStyleOf(uint8_t attr);

class Rendition {
 public:
  explicit Rendition(ColourTier tier) : tier_(tier) {}
  ColourTier Tier() const { return tier_; }

  // Appends the SGR that brings pen to style: in the colour tiers only the halves that
  // changed, and never a blank's foreground, which does not show.
  void AppendSgr(std::string& out, uint16_t style, uint16_t& pen) const;
  // Appends the SGR parameters of a CGA colour as the tier has it (no CSI, no m).
  void AppendColour(std::string& out, int cga, bool background) const;

 private:
  void AppendForeground(std::string& out, int cga, int penCga) const;

  ColourTier tier_;
};

// The Linux console's sixteen palette entries set to the CGA colours (ESC ] P), and back.
std::string LinuxPaletteSequence();
constexpr const char* LinuxPaletteReset = "\x1b]R";

}  // namespace daltrove
