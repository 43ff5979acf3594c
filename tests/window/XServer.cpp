// Grabbing through XGetImage, each pixel taken apart by the image's colour masks.

#include "tests/window/XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/Display.h"

namespace daltrove {

namespace {

// Counts the zero bits below the mask's lowest set bit: 0xFF00 is shifted right eight times before
// a set bit reaches the bottom, giving 8. An empty mask has no such bit, so the test for zero is
// what ends the loop, with 0.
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
  // With mask 0xFF0000 and shift 16, pixel 0x12AB34 gives 0x12. A channel narrower than eight bits
  // keeps its small value and is not scaled up to 255.
  uint8_t Of(unsigned long pixel) const { return static_cast<uint8_t>((pixel & mask) >> shift); }
};

}  // namespace

XServer::XServer(const std::string& displayName) : display_(XOpenDisplay(displayName.c_str())) {}

XServer::~XServer() {
  // XOpenDisplay gives null when it cannot connect, and XCloseDisplay must not be called on that.
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

Picture XServer::Grab(uint64_t window) {
  auto* display = static_cast<Display*>(display_);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  Picture picture{attributes.width, attributes.height, {}};
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  // A failed grab still carries the window's size, but its pixels are empty.
  if (image == nullptr) return picture;
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      Rgb rgb{red.Of(pixel), green.Of(pixel), blue.Of(pixel)};
      // One past the last palette index, so a pixel whose colour is not exactly one of the sixteen
      // stays 16 and differs from every real index.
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

// Keeps the exact colours where Grab reduces them to palette indexes. The size is handed back
// before the image is fetched, so it is set even when the result is empty.
std::vector<uint32_t> XServer::GrabRgb(uint64_t window, int& width, int& height) {
  auto* display = static_cast<Display*>(display_);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  width = attributes.width;
  height = attributes.height;
  std::vector<uint32_t> pixels;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
  pixels.reserve(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      // Packed as 0xRRGGBB: red 0x12, green 0xAB and blue 0x34 become 0x12AB34.
      pixels.push_back(uint32_t{red.Of(pixel)} << 16 | uint32_t{green.Of(pixel)} << 8 |
                       blue.Of(pixel));
    }
  }
  XDestroyImage(image);
  return pixels;
}

XServer::Place XServer::PlaceOf(uint64_t window) {
  auto* display = static_cast<Display*>(display_);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  int x = 0;
  int y = 0;
  Window child = 0;
  // Translates the window's own corner to root coordinates, because the attributes' x and y are
  // relative to the parent, which may be a window manager's frame.
  XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

std::string XServer::ClassOf(uint64_t window, bool instance) {
  XClassHint hint{};
  if (XGetClassHint(static_cast<Display*>(display_), window, &hint) == 0) return "";
  // Copied before the frees below, since both strings belong to Xlib's allocation and each is
  // released on its own.
  std::string name = instance ? hint.res_name : hint.res_class;
  XFree(hint.res_name);
  XFree(hint.res_class);
  return name;
}

std::vector<uint32_t> XServer::IconOf(uint64_t window) {
  auto* display = static_cast<Display*>(display_);
  Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  std::vector<uint32_t> values;
  // The length limit counts 32-bit units, so up to 4 MiB of icon data is read.
  if (XGetWindowProperty(display, window, icon, 0, 1 << 20, False, AnyPropertyType, &type, &format,
                         &items, &left, &data) != Success ||
      data == nullptr)
    return values;
  // Format 32 comes as longs, whatever their size.
  const auto* longs = reinterpret_cast<const unsigned long*>(data);
  for (unsigned long i = 0; i < items; ++i) values.push_back(static_cast<uint32_t>(longs[i]));
  XFree(data);
  return values;
}

// Sends the message a window manager sends for its close button. It is a request: the window stays
// until its program acts on it.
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
  // XSendEvent only queues the request and no reply is awaited, so without the flush it could sit
  // in Xlib's buffer.
  XFlush(display);
}

void XServer::AskForTheClipboardAndLeave() {
  auto* display = static_cast<Display*>(display_);
  Window asking = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XConvertSelection(display, XInternAtom(display, "CLIPBOARD", False),
                    XInternAtom(display, "UTF8_STRING", False),
                    XInternAtom(display, "DALTROVE_TEST", False), asking, CurrentTime);
  // The requesting window goes without waiting for the answer, so the clipboard's owner may find
  // it gone when it replies.
  XDestroyWindow(display, asking);
  // Returns only once the server has handled the request and the destruction.
  XSync(display, False);
}

}  // namespace daltrove
