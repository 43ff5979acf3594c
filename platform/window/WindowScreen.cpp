// The window's screen: opening the window at its size, the picture of the kept frame, and
// drawing it into SDL's window surface, only the changed rectangles when the window still
// holds the last picture.

#include "platform/window/WindowScreen.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/window/X11Errors.h"

namespace daltrove {

namespace {

// The surface's channel masks, for the blended pixels of a filtered picture.
ChannelMasks MasksOf(const SDL_PixelFormat& format) {
  return {format.Rmask, format.Gmask, format.Bmask, format.Amask};
}

// The icon as SDL takes it: 32-bit ARGB pixels; null when SDL has no memory for it.
SDL_Surface* IconSurface(const Picture& icon) {
  // The caller owns the surface returned here; Open frees it once SDL_SetWindowIcon has been
  // called.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  std::vector<uint32_t> argb(static_cast<size_t>(icon.width) * icon.height);
  ToArgb(icon, argb.data());
  for (int y = 0; y < icon.height; ++y) {
    // Copied row by row because the surface's pitch can be larger than the four bytes per pixel of
    // a row.
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                &argb[static_cast<size_t>(y) * icon.width], static_cast<size_t>(icon.width) * 4);
  }
  return surface;
}

// Adds up the pixel bytes of the rectangles, counting an overlap twice: one of 80 by 16 pixels at
// 4 bytes each adds 5120. Show passes the sum to X11Present::Takes.
size_t SentBytes(const std::vector<SDL_Rect>& rects, int bytesPerPixel) {
  size_t bytes = 0;
  for (const SDL_Rect& rect : rects) {
    bytes += static_cast<size_t>(rect.w) * static_cast<size_t>(rect.h) * bytesPerPixel;
  }
  return bytes;
}

}  // namespace

std::string SdlFailure() {
  std::string reason = SDL_GetError();
  if (reason == "Out of memory") throw std::bad_alloc();
  return reason;
}

bool WindowScreen::Open(const Picture* icon, std::string& error) {
  // A frame without cells, made only to work out the picture's size before any frame was
  // presented.
  Frame size{nullptr, PictureColumns, PictureRows, 3, false, 0, 0, 0, 0};
  Size picture{PictureWidth(size), PictureHeight(size, font_)};
  Size natural = NaturalSize(picture, fit_.aspect);
  Size opening = natural;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    // The opening size is a whole multiple whatever scaling fit_ asks for; only its aspect is used
    // here. If the display's bounds are unknown, the natural size stands.
    Layout whole = LayOut({usable.w, usable.h}, picture, {Scaling::Whole, fit_.aspect});
    opening = {whole.width, whole.height};
  }
  window_ = SDL_CreateWindow("Daltrove", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             opening.width, opening.height, SDL_WINDOW_RESIZABLE);
  // The surface is asked for already here so that its failure is reported with a reason; Show just
  // returns when it gets none.
  if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
    error = SdlFailure();
    return false;  // Close destroys what was opened
  }
  LetClipboardRepliesToGoneClientsPass();
  SDL_SetWindowMinimumSize(window_, natural.width, natural.height);
  if (icon != nullptr) {
    if (SDL_Surface* surface = IconSurface(*icon)) {
      SDL_SetWindowIcon(window_, surface);
      SDL_FreeSurface(surface);
    }
  }
  return true;
}

void WindowScreen::Close() {
  // X11Present goes first, since its graphics context and shared image were made for this window.
  // A second call does nothing, so the destructor may follow an explicit Close.
  x11_.Close();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

void WindowScreen::Present(const Frame& frame, uint64_t nowUs) {
  if (shown_.Take(frame)) Show(nowUs, false);
}

bool WindowScreen::CellAt(int x, int y, Cell& cell) const {
  const Frame& frame = shown_.Kept();
  if (!shown_.Has() || layout_.width <= 0 || layout_.height <= 0) return false;
  // The product is taken in 64 bits. With a picture 1280 wide at x 0 and 80 columns, point 100
  // gives 100 * 80 / 1280 = column 6, and point 1300 gives 81, cut to 79 below.
  int column =
      static_cast<int>(static_cast<int64_t>(x - layout_.x) * frame.columns / layout_.width);
  int row = static_cast<int>(static_cast<int64_t>(y - layout_.y) * frame.rows / layout_.height);
  if (x < layout_.x) column = 0;
  if (y < layout_.y) row = 0;
  cell = {std::min(column, frame.columns - 1), std::min(row, frame.rows - 1)};
  return true;
}

void WindowScreen::Select(const CellSelection& selection, uint64_t nowUs) {
  if (selection == selection_) return;
  selection_ = selection;
  Show(nowUs, false);
}

void WindowScreen::Repair(uint64_t nowUs) {
  // While minimised, Show returns before it clears redrawWhole_, so the repair stays due until the
  // window is exposed.
  if (redrawWhole_) Show(nowUs, true);
}

void WindowScreen::Blink(uint64_t nowUs) {
  if (!shown_.Has() || minimised_) return;
  if (!(shown_.PhaseAt(nowUs) == phase_)) Show(nowUs, false);
}

uint64_t WindowScreen::NextChangeUs(uint64_t nowUs) const {
  return minimised_ ? UINT64_MAX : shown_.NextChangeUs(nowUs);
}

void WindowScreen::Exposed() {
  minimised_ = false;
  redrawWhole_ = true;
}

// The window's own place and size are asked for as well as the window manager's full
// screen: where there is no window manager (Xvfb) nothing else would move the window, and
// SDL would draw for a screen-sized window that is not.
void WindowScreen::SwitchFullScreen() {
  fullScreen_ = !fullScreen_;
  if (fullScreen_) {
    // Read before anything moves the window, as these values are what leaving full screen
    // restores.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect screen{};
    // SDL gives a negative index on failure; the first display is used then.
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) == 0) {
      SDL_SetWindowPosition(window_, screen.x, screen.y);
      SDL_SetWindowSize(window_, screen.w, screen.h);
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  redrawWhole_ = true;
}

void WindowScreen::Show(uint64_t nowUs, bool whole) {
  if (!shown_.Has() || minimised_ || window_ == nullptr) return;
  // Fetched on every call, because SDL may replace the surface when the window's size changes.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  BlinkPhase phase = shown_.PhaseAt(nowUs);
  // Update brings the kept picture up to date, so these changes are not reported again. A later
  // return that leaves them undrawn has to set redrawWhole_.
  const std::vector<PixelRect>& changed = drawn_.Update(shown_.Kept(), font_, phase, selection_);
  const Picture& picture = drawn_.Get();
  Size pictureSize{picture.width, picture.height};
  Layout layout = LayOut({surface->w, surface->h}, pictureSize, fit_);
  // Pixel values and the X11 image belong to one surface and format, so a new one needs both made
  // again and a full drawing.
  if (surface != surface_ || surface->format->format != surfaceFormat_) {
    surface_ = surface;
    surfaceFormat_ = surface->format->format;
    for (int i = 0; i < 16; ++i)
      colours_[i] = SDL_MapRGB(surface->format, CgaPalette[i].r, CgaPalette[i].g, CgaPalette[i].b);
    x11_.Open(window_, *surface);
    whole = true;
  }
  whole = whole || drawn_.Whole() || redrawWhole_ || !(layout == layout_);
  // Recorded even when no pixel changed; otherwise Blink would find the old phase and call Show
  // each time.
  phase_ = phase;
  if (!whole && changed.empty()) return;
  uint8_t* shared = x11_.SharedPixels(*surface);
  // The shared image is not SDL's memory, so only drawing into the surface itself can need the
  // lock.
  bool lock = shared == nullptr && SDL_MUSTLOCK(surface);
  if (lock && SDL_LockSurface(surface) != 0) {
    redrawWhole_ = true;  // the change is in the picture, not yet in the window
    return;
  }
  // One target description serves both buffers: X11Present shares an image only if its row length,
  // pixel size and byte order match the surface's.
  PixelTarget target{shared != nullptr ? shared : static_cast<uint8_t*>(surface->pixels),
                     surface->pitch,
                     surface->format->BytesPerPixel,
                     surface->w,
                     surface->h,
                     MasksOf(*surface->format)};
  sent_.clear();
  if (whole) {
    // Clears the borders too, which DrawPicture's layout leaves around the picture.
    FillTarget(target, colours_[0]);
    DrawPicture(picture, {0, 0, picture.width, picture.height}, layout, colours_, target);
    sent_.push_back({0, 0, surface->w, surface->h});
  } else {
    for (const PixelRect& part : changed) {
      DrawPicture(picture, part, layout, colours_, target);
      PixelRect out = WindowRect(part, layout, pictureSize);
      SDL_Rect rect{out.x, out.y, out.w, out.h};
      // A part can lie partly or wholly outside the surface; it is cut to the visible rectangle,
      // and dropped when nothing is left.
      if (SDL_IntersectRect(&rect, &surface->clip_rect, &rect)) sent_.push_back(rect);
    }
  }
  if (lock) SDL_UnlockSurface(surface);
  // Pixels drawn into the shared image never reached SDL's surface, so they must be sent from
  // there, whole pictures included. Without sharing, only parts of at most 32768 bytes in all go
  // this way, for example 128 by 64 pixels at 4 bytes.
  if (shared != nullptr ||
      (!whole && x11_.Takes(*surface, SentBytes(sent_, surface->format->BytesPerPixel)))) {
    x11_.Send(sent_.data(), static_cast<int>(sent_.size()));
  } else if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!sent_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, sent_.data(), static_cast<int>(sent_.size()));
  }
  // Set only once the drawing was handed over; the early returns above keep the old layout and any
  // pending full redraw.
  layout_ = layout;
  redrawWhole_ = false;
}

}  // namespace daltrove
