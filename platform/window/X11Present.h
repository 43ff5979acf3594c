// The window's pictures sent to the X server with no round trip. SDL's own update of its
// window surface waits for the server's answer after every picture (XSync): a second
// wake-up for each blink of the cursor, and a wait on each move of the highlight. Used
// where SDL's video is X11: where the server is on this machine and takes it, the window
// is drawn into an image shared with the server (MIT-SHM) instead of SDL's surface, and
// every picture and part is sent from there; else the changed parts of SDL's surface are
// sent by XPutImage, small ones only. Large parts without shared memory, whole pictures
// without it, and every picture on another driver go through SDL's update.
#pragma once

#include <SDL_video.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace daltrove {

class X11Present {
 public:
  // Without shared memory, parts of more bytes than this go through SDL's: through the
  // socket they cost more than the round trip they save.
  static constexpr size_t MaxSocketBytes = 32 * 1024;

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
  // The pixels to draw into instead of surface's, in its layout, shared with the server;
  // null when there are none, or surface is not the one Open took.
  uint8_t* SharedPixels(const SDL_Surface& surface) const;
  // Whether parts of surface of this many bytes in all are sent here: surface is the one
  // Open took, and shared memory or the socket takes them. Always, with shared pixels.
  bool Takes(const SDL_Surface& surface, size_t bytes) const;
  // Sends count rectangles of the shared pixels, or else of the surface's, and flushes
  // them to the server without waiting for it. A part of the shared image drawn again
  // before the server read it is a part that changed again, which the later request sends.
  void Send(const SDL_Rect* rects, int count);

 private:
  struct State;  // Xlib's, kept out of this header (its macros name None, Bool, Status)
  std::unique_ptr<State> state_;

  bool Fits(const SDL_Surface& surface) const;
};

}  // namespace daltrove
