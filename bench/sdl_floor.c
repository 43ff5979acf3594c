/* The window's floor: the least a program must do to be the window host's peer, on the
   same SDL with the same hints and the same present path (the window's own surface, no
   renderer; on X11 a changed part sent by XPutImage on SDL's connection, with no round
   trip): a window of 720x400, the PC's text screen at 9x16 dots a cell, each dot scale x
   scale window pixels (the argument, 1 unless given), and each key answered by drawing
   one cell and presenting that cell alone. Esc or the close button ends it. */
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <stdlib.h>

/* The surface's rectangle to the window: straight to X where SDL's video is X11. */
static void Present(SDL_Window* window, SDL_Surface* surface, SDL_Rect* rect) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    SDL_UpdateWindowSurfaceRects(window, rect, 1);
    return;
  }
  static GC gc;
  static XImage image;
  Display* display = info.info.x11.display;
  if (image.data != surface->pixels || image.width != surface->w || image.height != surface->h) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, info.info.x11.window, &attributes);
    image = (XImage){.width = surface->w, .height = surface->h, .format = ZPixmap,
                     .data = surface->pixels, .byte_order = LSBFirst, .bitmap_unit = 32,
                     .bitmap_bit_order = LSBFirst, .bitmap_pad = 32, .depth = attributes.depth,
                     .bytes_per_line = surface->pitch,
                     .bits_per_pixel = surface->format->BitsPerPixel,
                     .red_mask = surface->format->Rmask, .green_mask = surface->format->Gmask,
                     .blue_mask = surface->format->Bmask};
    XInitImage(&image);
    if (gc == NULL) gc = XCreateGC(display, info.info.x11.window, 0, NULL);
  }
  XPutImage(display, info.info.x11.window, gc, &image, rect->x, rect->y, rect->x, rect->y,
            (unsigned)rect->w, (unsigned)rect->h);
  XFlush(display);
}

int main(int argc, char** argv) {
  int scale = argc > 1 ? atoi(argv[1]) : 1;
  if (scale < 1) scale = 1;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        720 * scale, 400 * scale, SDL_WINDOW_RESIZABLE);
  if (window == NULL) return 1;
  SDL_StartTextInput();
  int cell = 0;
  int whole = 1;
  for (;;) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == NULL) return 1;
    if (whole) {
      SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 0, 0));
      SDL_UpdateWindowSurface(window);
      whole = 0;
    }
    SDL_Event event;
    if (!SDL_WaitEvent(&event) || event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
      whole = 1;
    } else if (event.type == SDL_KEYDOWN) {
      if (event.key.keysym.sym == SDLK_ESCAPE) break;
      SDL_Rect rect = {(cell % 80) * 9 * scale, (cell / 80 % 25) * 16 * scale, 9 * scale,
                       16 * scale};
      Uint8 shade = (cell / 2000) % 2 ? 0 : 170;
      SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, shade, shade, shade));
      Present(window, surface, &rect);
      ++cell;
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
