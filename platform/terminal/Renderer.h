// The text screen in a terminal: the frame centred in the terminal, compared cell by cell
// with what was last sent so that only damaged cells go out, one SGR change per run of a
// colour, the CGA colours in the best form the terminal has, the monochrome display's
// bold, underline and reverse video, blinking cells in their phase, and the cursor. The
// glyphs go as UTF-8 or, where the terminal does not decode it, in 7-bit form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Host.h"

namespace daltrove {

enum class ColourTier : uint8_t {
  TrueColour,    // 24-bit colour: the exact CGA palette
  Palette256,    // the nearest colours of the 256-colour palette
  Ansi16,        // the sixteen ANSI colours, bright foregrounds as 90-97
  Ansi8,         // the eight ANSI colours, bold for bright foregrounds
  LinuxConsole,  // the console's sixteen colours, its palette set to the CGA colours
  Monochrome,    // no colours: bold, underline and reverse video
};

// How glyphs are sent, whatever the colour tier.
enum class GlyphEncoding : uint8_t {
  Utf8,         // the Unicode of each CP437 glyph
  DecGraphics,  // 7-bit: the DEC special graphics set and ASCII stand-ins (SevenBitGlyphs)
};

// Gives G0 back to ASCII, for the restore of a terminal that got the 7-bit form.
constexpr const char* AsciiSet = "\x1b(B";

// The Linux console's sixteen palette entries set to the CGA colours (ESC ] P), and back.
std::string LinuxPaletteSequence();
constexpr const char* LinuxPaletteReset = "\x1b]R";

class Renderer {
 public:
  explicit Renderer(ColourTier tier, GlyphEncoding glyphs = GlyphEncoding::Utf8)
      : tier_(tier), glyphs_(glyphs) {}

  // The bytes that bring the terminal from what it shows to frame, with blinking cells
  // shown or not. A terminal smaller than the frame gets a notice of the size needed.
  std::string Render(const Frame& frame, bool blinkVisible, int termColumns, int termRows);
  // Forgets what the terminal shows, cursor and colours included: the next Render
  // redraws everything (after a resume, the terminal was given back in between).
  void Invalidate();
  // The last frame rendered has blinking cells.
  bool HasBlink() const { return hasBlink_; }
  // The frame's rows that hold anything, as lines for the terminal's main screen (the
  // error box left after the end), centred as the frame was; they start from ASCII and
  // end in it.
  std::string MainScreenLines(const Frame& frame, int termColumns) const;
  // The SGR sequence of an attribute in a video mode.
  std::string Sgr(uint8_t attr, uint8_t mode) const;

 private:
  struct Shown {
    uint8_t ch;      // CP437 code drawn
    uint16_t style;  // colour attribute without blink, or 0x100 + a monochrome style
    bool operator==(const Shown&) const = default;
  };
  static constexpr Shown Unknown{0, 0xFFFF};
  // The character set in G0, for the 7-bit form.
  enum class Charset : uint8_t { Unknown, Ascii, Graphics };

  Shown Appearance(uint8_t ch, uint8_t attr, bool mono, bool blinkVisible) const;
  // The SGR that brings the terminal from style from (0xFFFF unknown) to style: in the
  // colour tiers only the half that changed, foreground or background.
  std::string SgrOfStyle(uint16_t style, uint16_t from = 0xFFFF) const;
  void AppendColour(std::string& out, int cga, bool background) const;
  std::string Notice(const Frame& frame, int termColumns, int termRows) const;
  // Appends a glyph in the terminal's encoding, with charset the set G0 holds.
  void AppendGlyph(std::string& out, uint8_t ch, Charset& charset) const;
  void PlaceCursor(std::string& out, const Frame& frame, int offsetColumn, int offsetRow);

  ColourTier tier_;
  GlyphEncoding glyphs_;
  bool valid_ = false;        // shown_ is what the terminal shows
  bool noticeShown_ = false;  // the terminal shows the too-small notice
  int termColumns_ = 0;       // the terminal size of the last Render
  int termRows_ = 0;
  int columns_ = 0;  // the frame size of the last Render
  int rows_ = 0;
  std::vector<Shown> shown_;  // what each cell of the frame shows
  uint16_t style_ = 0xFFFF;   // the terminal's current style; 0xFFFF unknown
  int atColumn_ = -1;         // the terminal cursor, in frame cells; -1 unknown
  int atRow_ = -1;
  int cursorVisible_ = -1;              // the terminal cursor shown: 1, 0, or -1 unknown
  int cursorShape_ = -1;                // 0 block, 1 underline, -1 unknown
  Charset charset_ = Charset::Unknown;  // the 7-bit form's set in G0
  bool hasBlink_ = false;               // the last frame has cells with bit 7 set
};

}  // namespace daltrove
