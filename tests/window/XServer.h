// A connection to an X server of the tests' own, through Xlib, kept apart so that Xlib's
// macros (None, Status, Bool) meet no other header: a window's pixels grabbed, and the
// window manager's close request sent to it.
#pragma once

#include <cstdint>
#include <string>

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
  // What the close button does: WM_PROTOCOLS' WM_DELETE_WINDOW, as a window manager sends it.
  void CloseButton(uint64_t window);

 private:
  void* display_ = nullptr;
};

}  // namespace daltrove
