/* What a program presents through SDL's window surface, counted for the window's bench:
   loaded with LD_PRELOAD, it stands before SDL_UpdateWindowSurface,
   SDL_UpdateWindowSurfaceRects, Xlib's XPutImage and XShmPutImage (by which the window and
   its floor send a changed part on X11), adds each present and its pixels to the counters in the
   file DALTROVE_PRESENTS names (mapped shared, so that the bench reads them with no call
   of the program's), and calls the library's own. With DALTROVE_PRESENTS_CHANGED set it
   also counts the pixels of the window that differ from what the last present left (a
   copy of the surface kept here, which costs time: the bench reads it from a session of
   its own). Nothing else of the program changes. */
#define _GNU_SOURCE
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

struct Counters {
  uint64_t presents;  /* calls of either */
  uint64_t pixels;    /* the pixels of the rectangles presented */
  uint64_t firstNs;   /* CLOCK_MONOTONIC at the first present */
  uint64_t lastNs;    /* and at the last */
  uint64_t changed;   /* pixels that differ from the surface at the last present */
};

static struct Counters* Open(void) {
  static struct Counters* counters;
  static int tried;
  if (!tried) {
    tried = 1;
    const char* path = getenv("DALTROVE_PRESENTS");
    int fd = path ? open(path, O_RDWR) : -1;
    if (fd >= 0) {
      void* map = mmap(NULL, sizeof *counters, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      close(fd);
      if (map != MAP_FAILED) counters = map;
    }
  }
  return counters;
}

/* The pixels of a picture (w x h pixels of bytes each, rows pitch bytes apart) that differ
   from the copy of the last present's, which it then replaces; every pixel at the first. */
static uint64_t Changed(const uint8_t* pixels, int pitch, int w, int h, int bytes) {
  static uint8_t* copy;
  static size_t copySize;
  size_t size = (size_t)pitch * (size_t)h;
  uint64_t changed = 0;
  if (copy == NULL || copySize != size) {
    free(copy);
    copy = malloc(size);
    copySize = size;
    if (copy == NULL) return 0;
    changed = (uint64_t)w * (uint64_t)h;
  } else {
    for (int y = 0; y < h; ++y) {
      const uint8_t* a = pixels + (size_t)y * pitch;
      const uint8_t* b = copy + (size_t)y * pitch;
      for (int x = 0; x < w; ++x) changed += memcmp(a + x * bytes, b + x * bytes, (size_t)bytes) != 0;
    }
  }
  memcpy(copy, pixels, size);
  return changed;
}

/* One present of pixels pixels; changed: those of the whole picture that differ from the
   last present's, when counted. */
static void Count(uint64_t pixels, uint64_t changed) {
  struct Counters* counters = Open();
  if (counters == NULL) return;
  counters->changed += changed;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t ns = (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
  if (counters->presents == 0) counters->firstNs = ns;
  counters->lastNs = ns;
  counters->pixels += pixels;
  __atomic_add_fetch(&counters->presents, 1, __ATOMIC_RELEASE);
}

static uint64_t SurfaceChanged(SDL_Window* window) {
  if (getenv("DALTROVE_PRESENTS_CHANGED") == NULL) return 0;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == NULL) return 0;
  return Changed(surface->pixels, surface->pitch, surface->w, surface->h,
                 surface->format->BytesPerPixel);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  static int (*real)(SDL_Window*);
  if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface != NULL) Count((uint64_t)surface->w * (uint64_t)surface->h, SurfaceChanged(window));
  return real(window);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  static int (*real)(SDL_Window*, const SDL_Rect*, int);
  if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  uint64_t pixels = 0;
  for (int i = 0; i < count; ++i) pixels += (uint64_t)rects[i].w * (uint64_t)rects[i].h;
  Count(pixels, SurfaceChanged(window));
  return real(window, rects, count);
}

/* A part sent straight to X from image, the whole picture: counted, and its changed pixels. */
static void CountImage(const XImage* image, unsigned w, unsigned h) {
  uint64_t changed = 0;
  if (getenv("DALTROVE_PRESENTS_CHANGED") != NULL) {
    changed = Changed((const uint8_t*)image->data, image->bytes_per_line, image->width,
                      image->height, image->bits_per_pixel / 8);
  }
  Count((uint64_t)w * h, changed);
}

int XPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int sx, int sy, int dx,
              int dy, unsigned w, unsigned h) {
  static int (*real)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned);
  if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "XPutImage");
  CountImage(image, w, h);
  return real(display, drawable, gc, image, sx, sy, dx, dy, w, h);
}

Bool XShmPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int sx, int sy,
                  int dx, int dy, unsigned w, unsigned h, Bool sendEvent) {
  static Bool (*real)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned,
                      Bool);
  if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "XShmPutImage");
  CountImage(image, w, h);
  return real(display, drawable, gc, image, sx, sy, dx, dy, w, h, sendEvent);
}
