// The X error handler put before SDL's, in the Xlib that SDL loaded (the one libX11).

#include "platform/window/X11Errors.h"

#include <SDL_video.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstring>

namespace daltrove {

namespace {

using XErrorHandlerFunction = int (*)(Display*, XErrorEvent*);

// The handler before ours, for every other error. Xlib takes a plain function, so it is
// kept here; set once, on the thread that runs SDL's video.
XErrorHandlerFunction previousHandler = nullptr;

int PassGoneClients(Display* display, XErrorEvent* error) {
  bool reply = error->request_code == X_ChangeProperty || error->request_code == X_SendEvent;
  if (error->error_code == BadWindow && reply) return 0;
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void LetClipboardRepliesToGoneClientsPass() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0 || previousHandler != nullptr) return;
  previousHandler = XSetErrorHandler(PassGoneClients);
}

}  // namespace daltrove
