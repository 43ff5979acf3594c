/* What a program presents through SDL's window surface, counted for the window's bench:
   loaded with LD_PRELOAD, it stands before SDL_UpdateWindowSurface and
   SDL_UpdateWindowSurfaceRects, adds each present and its pixels to the counters in the
   file DALTROVE_PRESENTS names (mapped shared, so that the bench reads them with no call
   of the program's), and calls SDL's own. With DALTROVE_PRESENTS_CHANGED set it also
   counts the pixels of the window that differ from what the last present left (a copy of
   the surface kept here, which costs time: the bench reads it from a session of its own).
   Nothing else of the program changes. */
#define _GNU_SOURCE
#include <SDL.h>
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

/* The pixels of the surface that differ from the copy of the last present's, which it
   then replaces; every pixel at the first. */
static uint64_t Changed(SDL_Surface* surface) {
  static uint8_t* copy;
  static size_t copySize;
  size_t size = (size_t)surface->pitch * (size_t)surface->h;
  uint64_t changed = 0;
  int bytes = surface->format->BytesPerPixel;
  const uint8_t* pixels = surface->pixels;
  if (copy == NULL || copySize != size) {
    free(copy);
    copy = malloc(size);
    copySize = size;
    if (copy == NULL) return 0;
    changed = (uint64_t)surface->w * (uint64_t)surface->h;
  } else {
    for (int y = 0; y < surface->h; ++y) {
      const uint8_t* a = pixels + (size_t)y * surface->pitch;
      const uint8_t* b = copy + (size_t)y * surface->pitch;
      for (int x = 0; x < surface->w; ++x)
        changed += memcmp(a + x * bytes, b + x * bytes, (size_t)bytes) != 0;
    }
  }
  memcpy(copy, pixels, size);
  return changed;
}

static void Count(SDL_Window* window, uint64_t pixels) {
  struct Counters* counters = Open();
  if (counters == NULL) return;
  if (getenv("DALTROVE_PRESENTS_CHANGED") != NULL) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface != NULL) counters->changed += Changed(surface);
  }
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t ns = (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
  if (counters->presents == 0) counters->firstNs = ns;
  counters->lastNs = ns;
  counters->pixels += pixels;
  __atomic_add_fetch(&counters->presents, 1, __ATOMIC_RELEASE);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  static int (*real)(SDL_Window*);
  if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface != NULL) Count(window, (uint64_t)surface->w * (uint64_t)surface->h);
  return real(window);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  static int (*real)(SDL_Window*, const SDL_Rect*, int);
  if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  uint64_t pixels = 0;
  for (int i = 0; i < count; ++i) pixels += (uint64_t)rects[i].w * (uint64_t)rects[i].h;
  Count(window, pixels);
  return real(window, rects, count);
}
