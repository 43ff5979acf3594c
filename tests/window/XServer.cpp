// Grabbing through XGetImage, each pixel taken apart by the image's colour masks.

#include "tests/window/XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/Display.h"

namespace daltrove {

namespace {

int ShiftOf(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// One colour channel of a pixel, by the image's mask for it and that mask's shift.
struct Channel {
  unsigned long mask;
  int shift;
  explicit Channel(unsigned long m) : mask(m), shift(ShiftOf(m)) {}
  uint8_t Of(unsigned long pixel) const { return static_cast<uint8_t>((pixel & mask) >> shift); }
};

}  // namespace

XServer::XServer(const std::string& displayName) : display_(XOpenDisplay(displayName.c_str())) {}

XServer::~XServer() {
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

Picture XServer::Grab(uint64_t window) {
  auto* display = static_cast<Display*>(display_);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  Picture picture{attributes.width, attributes.height, {}};
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return picture;
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      Rgb rgb{red.Of(pixel), green.Of(pixel), blue.Of(pixel)};
      uint8_t colour = 16;
      for (uint8_t i = 0; i < 16; ++i) {
        if (CgaPalette[i] == rgb) colour = i;
      }
      picture.pixels[static_cast<size_t>(y) * picture.width + x] = colour;
    }
  }
  XDestroyImage(image);
  return picture;
}

void XServer::CloseButton(uint64_t window) {
  auto* display = static_cast<Display*>(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

}  // namespace daltrove
