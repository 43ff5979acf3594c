// A connection to an X server of the tests' own, through Xlib, kept apart so that Xlib's
// macros (None, Status, Bool) meet no other header: a window's pixels grabbed, its place,
// class and icon read, the window manager's close request sent to it, and a clipboard
// request given up at once.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Rasteriser.h"

namespace daltrove {

class XServer {
 public:
  explicit XServer(const std::string& displayName);
  ~XServer();

  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Connected() const { return display_ != nullptr; }
  // The window's pixels as colour numbers (16: none of the sixteen colours).
  Picture Grab(uint64_t window);
  // The window's pixels as 0xRRGGBB, row after row, and its size.
  std::vector<uint32_t> GrabRgb(uint64_t window, int& width, int& height);
  // Where the window stands on the screen and its size.
  struct Place {
    int x;
    int y;
    int width;
    int height;
    bool operator==(const Place&) const = default;
  };
  Place PlaceOf(uint64_t window);
  // WM_CLASS: the instance's name and the class's.
  std::string ClassOf(uint64_t window, bool instance);
  // _NET_WM_ICON: the width and height, then 0xAARRGGBB for each pixel; empty for none.
  std::vector<uint32_t> IconOf(uint64_t window);
  // What the close button does: WM_PROTOCOLS' WM_DELETE_WINDOW, as a window manager sends it.
  void CloseButton(uint64_t window);
  // Asks the clipboard's owner for its text and destroys the asking window at once, as a
  // client that gives up on its request does: the owner's reply finds no window.
  void AskForTheClipboardAndLeave();

 private:
  void* display_ = nullptr;
};

// For test failures: a place as x,y and its size.
inline void PrintTo(const XServer::Place& place, std::ostream* out) {
  *out << place.width << "x" << place.height << " at " << place.x << "," << place.y;
}

}  // namespace daltrove
