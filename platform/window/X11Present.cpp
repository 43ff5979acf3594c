// XShmPutImage from an image shared with the server, or XPutImage from SDL's window
// surface, on SDL's own connection to the X server.

#include "platform/window/X11Present.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

namespace daltrove {

struct X11Present::State {
  Display* display = nullptr;  // SDL's connection to the server
  Window window = 0;
  GC gc = nullptr;
  XImage image{};  // over the surface's pixels, in their layout
  const SDL_Surface* surface = nullptr;
  XImage* shared = nullptr;  // drawn into instead of the surface, its layout; null: none
  XShmSegmentInfo segment{};
};

namespace {

// While the attach is checked: MIT-SHM's request code, whether the server refused one of
// its requests, and the handler every other error goes on to. Xlib's handler is a plain
// function, so these are kept here; used on the thread that runs SDL's video.
int shmRequestCode = 0;
bool attachRefused = false;
int (*otherErrors)(Display*, XErrorEvent*) = nullptr;

int NoteRefusal(Display* display, XErrorEvent* error) {
  if (error->request_code == shmRequestCode) {
    attachRefused = true;
    return 0;
  }
  return otherErrors != nullptr ? otherErrors(display, error) : 0;
}

// The server shares memory only with clients on its own machine: a local display's name
// starts with ':' or "unix:".
bool IsLocal(Display* display) {
  const char* name = XDisplayString(display);
  return name != nullptr && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

// A shared image of the surface's size and layout, attached to the server; null where the
// server has no MIT-SHM, is elsewhere, or refuses the attach.
XImage* ShareImage(Display* display, const XWindowAttributes& attributes, const XImage& like,
                   XShmSegmentInfo& segment) {
  int firstEvent = 0;
  int firstError = 0;
  if (!IsLocal(display) || XShmQueryExtension(display) == 0 ||
      XQueryExtension(display, "MIT-SHM", &shmRequestCode, &firstEvent, &firstError) == 0) {
    return nullptr;
  }
  XImage* image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(like.depth),
                                  ZPixmap, nullptr, &segment, static_cast<unsigned>(like.width),
                                  static_cast<unsigned>(like.height));
  if (image == nullptr) return nullptr;
  if (image->bytes_per_line != like.bytes_per_line ||
      image->bits_per_pixel != like.bits_per_pixel || image->byte_order != like.byte_order) {
    XDestroyImage(image);
    return nullptr;
  }
  size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(image->height);
  segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment.shmid < 0) {
    XDestroyImage(image);
    return nullptr;
  }
  void* at = shmat(segment.shmid, nullptr, 0);
  if (at == reinterpret_cast<void*>(-1)) {
    shmctl(segment.shmid, IPC_RMID, nullptr);
    XDestroyImage(image);
    return nullptr;
  }
  segment.shmaddr = image->data = static_cast<char*>(at);
  segment.readOnly = True;
  // Errors of earlier requests go to the handler before ours first; then the attach's
  // answer, a refusal coming back as an error to a handler of our own.
  XSync(display, False);
  attachRefused = false;
  otherErrors = XSetErrorHandler(NoteRefusal);
  Status attached = XShmAttach(display, &segment);
  XSync(display, False);
  XSetErrorHandler(otherErrors);
  otherErrors = nullptr;
  // Marked for removal now, the segment goes when both sides have let it go.
  shmctl(segment.shmid, IPC_RMID, nullptr);
  if (attached == 0 || attachRefused) {
    shmdt(segment.shmaddr);
    image->data = nullptr;
    XDestroyImage(image);
    return nullptr;
  }
  return image;
}

}  // namespace

// Defined here, where State is complete, as the deleter of unique_ptr needs it.
X11Present::X11Present() = default;

X11Present::~X11Present() {
  Close();
}

bool X11Present::Open(SDL_Window* window, const SDL_Surface& surface) {
  Close();
  SDL_SysWMinfo info;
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
  state->shared = ShareImage(display, attributes, image, state->segment);
  state->surface = &surface;
  state_ = std::move(state);
  return true;
}

void X11Present::Close() {
  if (state_ == nullptr) return;
  State& s = *state_;
  if (s.shared != nullptr) {
    XShmDetach(s.display, &s.segment);
    shmdt(s.segment.shmaddr);
    s.shared->data = nullptr;
    XDestroyImage(s.shared);
  }
  XFreeGC(s.display, s.gc);
  state_.reset();
}

bool X11Present::Fits(const SDL_Surface& surface) const {
  return state_ != nullptr && state_->surface == &surface &&
         state_->image.data == static_cast<char*>(surface.pixels) &&
         state_->image.width == surface.w && state_->image.height == surface.h &&
         state_->image.bytes_per_line == surface.pitch;
}

uint8_t* X11Present::SharedPixels(const SDL_Surface& surface) const {
  if (!Fits(surface) || state_->shared == nullptr) return nullptr;
  return reinterpret_cast<uint8_t*>(state_->shared->data);
}

bool X11Present::Takes(const SDL_Surface& surface, size_t bytes) const {
  return Fits(surface) && (state_->shared != nullptr || bytes <= MaxSocketBytes);
}

void X11Present::Send(const SDL_Rect* rects, int count) {
  State& s = *state_;
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& r = rects[i];
    auto w = static_cast<unsigned>(r.w);
    auto h = static_cast<unsigned>(r.h);
    if (s.shared != nullptr) {
      XShmPutImage(s.display, s.window, s.gc, s.shared, r.x, r.y, r.x, r.y, w, h, False);
    } else {
      XPutImage(s.display, s.window, s.gc, &s.image, r.x, r.y, r.x, r.y, w, h);
    }
  }
  XFlush(s.display);
}

}  // namespace daltrove
