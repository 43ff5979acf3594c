/* What a program presents through SDL's window surface, counted for the window's bench:
   loaded with LD_PRELOAD, it stands before SDL_UpdateWindowSurface and
   SDL_UpdateWindowSurfaceRects, adds each present and its pixels to the counters in the
   file DALTROVE_PRESENTS names (mapped shared, so that the bench reads them with no call
   of the program's), and calls SDL's own. Nothing else of the program changes. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

struct Counters {
  uint64_t presents;  /* calls of either */
  uint64_t pixels;    /* the pixels of the rectangles presented */
  uint64_t firstNs;   /* CLOCK_MONOTONIC at the first present */
  uint64_t lastNs;    /* and at the last */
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

static void Count(uint64_t pixels) {
  struct Counters* counters = Open();
  if (counters == NULL) return;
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
  if (surface != NULL) Count((uint64_t)surface->w * (uint64_t)surface->h);
  return real(window);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  static int (*real)(SDL_Window*, const SDL_Rect*, int);
  if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  uint64_t pixels = 0;
  for (int i = 0; i < count; ++i) pixels += (uint64_t)rects[i].w * (uint64_t)rects[i].h;
  Count(pixels);
  return real(window, rects, count);
}
