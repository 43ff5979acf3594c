// The text screen in a terminal: the frame centred in the terminal, compared row by row
// and cell by cell with what was last sent so that only damaged cells go out, reached by
// the shortest cursor move, runs repeated (REP) and blanks erased (ECH) where the terminal
// can, each cell in its rendition (Rendition.h), blinking cells in their phase, and the
// cursor. The glyphs go as UTF-8 or, where the terminal does not decode it, in 7-bit form.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Host.h"
#include "platform/terminal/Csi.h"
#include "platform/terminal/Rendition.h"

namespace daltrove {

// How glyphs are sent, whatever the colour tier.
enum class GlyphEncoding : uint8_t {
  Utf8,         // the Unicode of each CP437 glyph
  DecGraphics,  // 7-bit: the DEC special graphics set and ASCII stand-ins (SevenBitGlyphs)
};

// What the terminal does beyond placing glyphs: REP as it showed at start-up, erasing as
// its terminfo entry says.
struct Encodings {
  bool repeatAscii = false;    // REP, CSI n b, draws an ASCII glyph n times more
  bool repeatOthers = false;   // and any other glyph too
  bool eraseInColour = false;  // ECH, CSI n X, and ED erase in the current background
                               // ("bce", with "ech")
};

// Gives G0 back to ASCII, for the restore of a terminal that got the 7-bit form.
constexpr const char* AsciiSet = "\x1b(B";

// A code page 437 glyph in UTF-8: at most three bytes, for every glyph is in the BMP.
struct Utf8Glyph {
  char bytes[3];
  uint8_t length;
};
using Utf8Glyphs = std::array<Utf8Glyph, 256>;
// Each code's glyph, for the renderer to copy as it writes each cell.
Utf8Glyphs Cp437Utf8Glyphs();

class Renderer {
 public:
  explicit Renderer(ColourTier tier, GlyphEncoding glyphs = GlyphEncoding::Utf8,
                    Encodings encodings = {})
      : tier_(tier),
        rendition_(tier),
        glyphs_(glyphs),
        encodings_(encodings),
        utf8_(Cp437Utf8Glyphs()) {}

  // The bytes that bring the terminal from what it shows to frame, with blinking cells
  // shown or not. A terminal one row shorter than the frame shows it from its second row
  // on, for as long as the first shows only blanks and the backdrop's shade; a terminal
  // smaller than that gets a notice of the size needed.
  std::string Render(const Frame& frame, bool blinkVisible, int termColumns, int termRows);
  // The last Render left the notice on the terminal instead of the frame.
  bool ShowsNotice() const { return noticeShown_; }
  // Forgets what the terminal shows, cursor and colours included: the next Render
  // redraws everything (after a resume, the terminal was given back in between).
  void Invalidate();
  // The frame's rows that hold anything, as lines for the terminal's main screen (the
  // error box left after the end), centred as the frame was; they start from ASCII and
  // end in it.
  std::string MainScreenLines(const Frame& frame, int termColumns) const;
  // The SGR sequence of an attribute in a video mode, from the terminal's reset state.
  std::string Sgr(uint8_t attr, uint8_t mode) const;

 private:
  struct Shown {
    uint8_t ch;      // CP437 code drawn
    uint8_t ink;     // the foreground the terminal holds in a blank, which does not show
                     // but colours a cursor on it: a CGA number, or NoInk when not known
    uint16_t style;  // colour attribute without blink; a blank's BlankStyle + background;
                     // or MonoBase + a monochrome style
    // What shows: the ink of a blank does not.
    bool operator==(const Shown& other) const { return ch == other.ch && style == other.style; }
  };
  static constexpr Shown Unknown{0, NoInk, 0xFFFF};
  // The character set in G0, for the 7-bit form.
  enum class Charset : uint8_t { Unknown, Ascii, Graphics };
  // What the next glyph is drawn with: the terminal's SGR state and G0.
  struct Pen {
    uint16_t style;   // PenUnknown; colours, each half a CGA number or its default bit;
                      // or MonoBase + a monochrome style
    Charset charset;  // the 7-bit form's set in G0
  };

  Shown Appearance(uint8_t ch, uint8_t attr, bool mono, bool blinkVisible) const;
  std::string Notice(const Frame& frame, int termColumns, int termRows) const;
  // Appends a glyph in the terminal's encoding, with charset the set G0 holds.
  void AppendGlyph(std::string& out, uint8_t ch, Charset& charset) const;
  void AppendCell(std::string& out, const Shown& cell, Pen& pen) const;
  // Clears the terminal for a whole redraw, in the background most blanks of the frame
  // have where the terminal erases in colour and the frame fills it.
  void Clear(std::string& out, const Frame& frame, bool mono, bool blinkVisible);
  // The shortest cursor move from (fromColumn, fromRow) to a cell: a position (CUP); a
  // move along the column (LF, CUU, CUD, VPA) and one along the row (CR, BS, CUB, CUF,
  // CHA); or to the start of a row below or above (CNL, CPL). A column or row of -1 is not
  // known.
  ShortSequence Move(int fromColumn, int fromRow, int column, int row) const;
  // Moves the cursor to a cell of the row in want_, or rewrites the few cells between
  // where that is shorter; style is that of the first cell written there.
  void MoveTo(std::string& out, int column, int row, uint16_t style);
  void RenderRow(std::string& out, int row);
  // Whether REP may repeat the glyph of a cell: as the terminal showed it repeats ASCII or
  // other glyphs; in the 7-bit form only ASCII, never the DEC set's glyphs.
  bool Repeats(const Shown& cell) const;
  // Writes count cells like want_[column]: one by one, repeated or erased, whichever is
  // shortest with the move to the next change of the row (next) counted in. Gives the ink
  // the written cells hold.
  uint8_t WriteRun(std::string& out, int column, int row, int count, int next);
  int NextChange(int row, int from) const;
  // Shows the cursor where the frame has it; a blank under it gets the frame's foreground,
  // in which many terminals draw the cursor, as the PC does.
  void PlaceCursor(std::string& out, const Frame& frame);

  ColourTier tier_;
  Rendition rendition_;  // the SGR of the tier
  GlyphEncoding glyphs_;
  Encodings encodings_;
  Utf8Glyphs utf8_;           // each code's glyph in UTF-8
  bool valid_ = false;        // shown_ is what the terminal shows
  bool noticeShown_ = false;  // the terminal shows the too-small notice
  int termColumns_ = 0;       // the terminal size of the last Render
  int termRows_ = 0;
  int columns_ = 0;  // the frame size of the last Render
  int rows_ = 0;
  int firstRow_ = 0;               // the frame's first row shown: 1 in a terminal a row short
  int offsetColumn_ = 0;           // where the frame's cells go in the terminal, 0-based: column
  int offsetRow_ = 0;              // and row of its cell (0, 0), -1 when its row 0 is not shown
  bool mono_ = false;              // the last frame was drawn in the monochrome styles
  bool blinkVisible_ = true;       // the blink phase of the last frame
  std::vector<Shown> shown_;       // what each cell of the frame shows
  std::vector<uint8_t> rendered_;  // the frame's bytes as last rendered
  std::vector<bool> rowBlink_;     // each row of it has cells with bit 7 set
  std::vector<Shown> want_;        // the row being rendered, as it is to look
  Pen pen_{0xFFFF, Charset::Unknown};
  int atColumn_ = -1;       // the terminal cursor's column in the frame; -1 unknown
  int atRow_ = -1;          // and its row
  int cursorVisible_ = -1;  // the terminal cursor shown: 1, 0, or -1 unknown
  int cursorShape_ = -1;    // 0 block, 1 underline, -1 unknown
};

}  // namespace daltrove
