// The X error handler put before SDL's: Xlib is SDL's, loaded by SDL at run time, so its
// XSetErrorHandler is looked up in the library already loaded rather than linked.

#include "platform/window/X11Errors.h"

#include <SDL_video.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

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
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  auto set = reinterpret_cast<XErrorHandlerFunction (*)(XErrorHandlerFunction)>(
      dlsym(x11, "XSetErrorHandler"));
  if (set != nullptr) previousHandler = set(PassGoneClients);
  dlclose(x11);  // SDL keeps it loaded
}

}  // namespace daltrove
