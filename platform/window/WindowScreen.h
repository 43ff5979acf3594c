// What the window shows: the frame presented last (the shared ShownFrame), its picture kept
// by the shared DrawnPicture (only the cells that changed drawn again, the selection
// inverted over it), placed in the window by the shared layout (a whole multiple or filling
// it, square dots or 4:3) and sent to SDL's window surface as the changed rectangles only
// (on X11 straight to the server), or whole when the window lost its contents. Nothing is
// drawn while the window is hidden.
#pragma once

#include <SDL_video.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/CellSelection.h"
#include "platform/Display.h"
#include "platform/DrawnPicture.h"
#include "platform/Font.h"
#include "platform/Host.h"
#include "platform/PictureLayout.h"
#include "platform/Rasteriser.h"
#include "platform/ShownFrame.h"
#include "platform/window/Scaling.h"
#include "platform/window/X11Present.h"

namespace daltrove {

// How the window presents itself, beyond the picture.
struct WindowLook {
  Fit fit;                        // the picture's scaling and shape, in a window and full screen
  const Picture* icon = nullptr;  // the window's icon in the sixteen colours; null: none
  std::string className;          // X11's WM_CLASS and Wayland's app id; empty: SDL's choice
};

// The reason SDL gives for its last failure; its own want of memory is thrown as the
// program's, std::bad_alloc, so that it is told as every other.
std::string SdlFailure();

class WindowScreen {
 public:
  static constexpr int PictureColumns = 80;  // the window's size is the 80x25 picture's
  static constexpr int PictureRows = 25;

  WindowScreen(const Font& font, Fit fit) : font_(font), fit_(fit) {}
  ~WindowScreen() { Close(); }

  WindowScreen(const WindowScreen&) = delete;
  WindowScreen& operator=(const WindowScreen&) = delete;

  // Opens the window at the largest whole multiple of the picture's natural size (its
  // aspect's) that fits the display, with the icon, with SDL's video started; false and
  // SDL's reason when it cannot.
  bool Open(const Picture* icon, std::string& error);
  // Destroys the window; before SDL's video stops.
  void Close();
  // The window (null once closed) and the blink phase of its last drawing.
  SDL_Window* Window() const { return window_; }
  BlinkPhase Phase() const { return phase_; }

  // Keeps frame and shows it when it differs from the one kept; nowUs on the real clock.
  void Present(const Frame& frame, uint64_t nowUs);
  // The frame shown; columns 0 before the first.
  const Frame& Kept() const { return shown_.Kept(); }
  // The cell under a point of the window, the nearest cell for a point beside the picture;
  // false before the first frame.
  bool CellAt(int x, int y, Cell& cell) const;
  // Shows the selection over the picture, or none.
  void Select(const CellSelection& selection, uint64_t nowUs);
  // Draws the whole picture again when the window lost its contents.
  void Repair(uint64_t nowUs);
  // Draws the picture of the phase at nowUs when it is not the one shown.
  void Blink(uint64_t nowUs);
  // When the picture next changes by blinking alone; UINT64_MAX when nothing blinks or
  // nothing shows.
  uint64_t NextChangeUs(uint64_t nowUs) const;

  // The window's own events: minimised or hidden, nothing shows; shown, restored,
  // uncovered or resized, its contents are lost; Alt+Enter or F11.
  void Hidden() { minimised_ = true; }
  void Exposed();
  void SwitchFullScreen();

 private:
  void Show(uint64_t nowUs, bool whole);

  Font font_;                     // the glyphs drawn
  Fit fit_;                       // how the picture fills the window
  SDL_Window* window_ = nullptr;  // null once closed

  ShownFrame shown_{VgaTextFrames, true};  // the frame presented last; the cursor is drawn
  DrawnPicture drawn_;                     // its picture in the window, selection and all
  CellSelection selection_;                // drawn inverted over the frame's picture
  std::vector<SDL_Rect> sent_;             // the window's rectangles of the last change
  BlinkPhase phase_{true, true};           // the phase of the picture in the window
  Layout layout_{};                        // where it stands in the window, at what scale
  SDL_Surface* surface_ = nullptr;         // the window surface drawn into last
  X11Present x11_;                         // its changed parts straight to X, on X11
  uint32_t surfaceFormat_ = 0;             // the pixel format colours_ were mapped for
  uint32_t colours_[16] = {};              // the CGA colours as the surface's pixel values
  bool redrawWhole_ = true;                // the window lost its contents (resized, exposed)
  bool minimised_ = false;                 // nothing shows: no drawing, no blink
  bool fullScreen_ = false;                // the window fills the screen
  SDL_Rect windowed_{};                    // its place and size before it did
};

}  // namespace daltrove
