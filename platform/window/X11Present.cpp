// XPutImage from SDL's window surface, on SDL's own connection to the X server.

#include "platform/window/X11Present.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace daltrove {

// Close frees gc, which Open made. The connection is SDL's and image.data points into SDL's
// surface, so neither is freed here.
struct X11Present::State {
  Display* display = nullptr;  // SDL's connection to the server
  Window window = 0;
  GC gc = nullptr;
  XImage image{};  // over the surface's pixels, in their layout
  const SDL_Surface* surface = nullptr;
};

// Defined here, where State is complete, as the deleter of unique_ptr needs it.
X11Present::X11Present() = default;

X11Present::~X11Present() {
  Close();
}

bool X11Present::Open(SDL_Window* window, const SDL_Surface& surface) {
  // From here on state_ is null until all has succeeded, so after a failure ReadyFor answers false
  // and SDL does the update.
  Close();
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo checks the version the caller was built with, so it must be filled in
  // first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  Display* display = info.info.x11.display;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return false;
  auto state = std::make_unique<State>();
  state->display = display;
  state->window = info.info.x11.window;
  XImage& image = state->image;
  const SDL_PixelFormat& format = *surface.format;
  image.width = surface.w;
  image.height = surface.h;
  image.format = ZPixmap;
  image.data = static_cast<char*>(surface.pixels);
  // The pixels lie in this machine's byte order; Xlib swaps them when the server's differs.
  image.byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = image.byte_order;
  image.bitmap_pad = 32;
  image.depth = attributes.depth;
  image.bytes_per_line = surface.pitch;
  image.bits_per_pixel = format.BitsPerPixel;
  image.red_mask = format.Rmask;
  image.green_mask = format.Gmask;
  image.blue_mask = format.Bmask;
  // The surface is SDL's image of the window, made for its visual: one that is not is
  // left to SDL.
  if (attributes.visual == nullptr || attributes.visual->red_mask != format.Rmask ||
      attributes.visual->green_mask != format.Gmask ||
      attributes.visual->blue_mask != format.Bmask || XInitImage(&image) == 0) {
    return false;
  }
  state->gc = XCreateGC(display, state->window, 0, nullptr);
  if (state->gc == nullptr) return false;
  state->surface = &surface;
  state_ = std::move(state);
  return true;
}

void X11Present::Close() {
  if (state_ == nullptr) return;
  XFreeGC(state_->display, state_->gc);
  state_.reset();
}

// The address alone does not prove the surface the same: one made anew can sit at the old address,
// so pixels, size and pitch must match the image too.
bool X11Present::ReadyFor(const SDL_Surface& surface) const {
  return state_ != nullptr && state_->surface == &surface &&
         state_->image.data == static_cast<char*>(surface.pixels) &&
         state_->image.width == surface.w && state_->image.height == surface.h &&
         state_->image.bytes_per_line == surface.pitch;
}

// ReadyFor must have answered true, as state_ is not checked here. Source and target corners are
// equal because the surface covers the window from its origin.
void X11Present::Send(const SDL_Rect* rects, int count) {
  State& s = *state_;
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& r = rects[i];
    XPutImage(s.display, s.window, s.gc, &s.image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
              static_cast<unsigned>(r.h));
  }
  // Xlib buffers its requests: without the flush the change could stay there while the program
  // waits for events.
  XFlush(s.display);
}

}  // namespace daltrove
