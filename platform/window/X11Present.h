// The changed rectangles of SDL's window surface sent to the X server by XPutImage, with
// no round trip. SDL's own update of a part of its surface waits for the server's answer
// after every picture (XSync), which wakes the program a second time for each blink of the
// cursor. Used where SDL's video is X11, for small changed parts (a blink, a move of the
// highlight); whole pictures, large parts, and every picture on another driver go through
// SDL's update (on X11 its shared memory).
#pragma once

#include <SDL_video.h>

#include <cstddef>
#include <memory>

namespace daltrove {

class X11Present {
 public:
  // Parts of more bytes than this go through SDL's shared memory: through the socket they
  // cost more than the round trip they save.
  static constexpr size_t MaxBytes = 32 * 1024;

  X11Present();
  ~X11Present();
  X11Present(const X11Present&) = delete;
  X11Present& operator=(const X11Present&) = delete;

  // Ready to send the pixels of surface, the window's surface now; false (and SDL's update
  // used) on another video driver, or when Xlib cannot take the surface's pixels as they
  // are. Again after the surface changed.
  bool Open(SDL_Window* window, const SDL_Surface& surface);
  // Before the window is destroyed.
  void Close();
  // Whether surface is the one Open took.
  bool ReadyFor(const SDL_Surface& surface) const;
  // Sends count rectangles of the surface's pixels and flushes them to the server.
  void Send(const SDL_Rect* rects, int count);

 private:
  struct State;  // Xlib's, kept out of this header (its macros name None, Bool, Status)
  std::unique_ptr<State> state_;
};

}  // namespace daltrove
