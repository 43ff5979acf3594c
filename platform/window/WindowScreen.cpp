// The window's screen: opening the window at its size, the pictures of the kept frame,
// and drawing them into SDL's window surface, only the damaged part when the window still
// holds the last picture.

#include "platform/window/WindowScreen.h"

#include <SDL.h>

#include <new>

namespace daltrove {

std::string SdlFailure() {
  std::string reason = SDL_GetError();
  if (reason == "Out of memory") throw std::bad_alloc();
  return reason;
}

bool WindowScreen::Open(std::string& error) {
  Frame size{nullptr, PictureColumns, PictureRows, 3, false, 0, 0, 0, 0};
  int width = PictureWidth(size);
  int height = PictureHeight(size, font_);
  int scale = 1;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    scale = FitScale(usable.w, usable.h, width, height);
  window_ = SDL_CreateWindow("Daltrove", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width * scale, height * scale, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
    error = SdlFailure();
    return false;  // Close destroys what was opened
  }
  SDL_SetWindowMinimumSize(window_, width, height);
  return true;
}

void WindowScreen::Close() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

void WindowScreen::Present(const Frame& frame, uint64_t nowUs) {
  if (!shown_.Take(frame)) return;
  phasesDrawn_ = 0;
  Show(nowUs, false);
}

void WindowScreen::Repair(uint64_t nowUs) {
  if (redrawWhole_) Show(nowUs, true);
}

void WindowScreen::Blink(uint64_t nowUs) {
  if (!shown_.Has() || minimised_) return;
  if (!(shown_.PhaseAt(nowUs) == phase_)) Show(nowUs, false);
}

uint64_t WindowScreen::NextChangeUs(uint64_t nowUs) const {
  return minimised_ ? UINT64_MAX : shown_.NextChangeUs(nowUs);
}

void WindowScreen::Exposed() {
  minimised_ = false;
  redrawWhole_ = true;
}

void WindowScreen::SwitchFullScreen() {
  fullScreen_ = !fullScreen_;
  SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  redrawWhole_ = true;
}

void WindowScreen::Show(uint64_t nowUs, bool whole) {
  if (!shown_.Has() || minimised_ || window_ == nullptr) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  BlinkPhase phase = shown_.PhaseAt(nowUs);
  // A blink only swaps between pictures of the same frame: each is drawn once.
  int index = (phase.text ? 2 : 0) | (phase.cursor ? 1 : 0);
  Picture& next = byPhase_[index];
  if ((phasesDrawn_ & (1 << index)) == 0) {
    Rasterise(shown_.Kept(), font_, phase, next);
    phasesDrawn_ = static_cast<uint8_t>(phasesDrawn_ | 1 << index);
  }
  Placement placement = PlaceInWindow(surface->w, surface->h, next.width, next.height);
  if (surface != surface_ || surface->format->format != surfaceFormat_) {
    surface_ = surface;
    surfaceFormat_ = surface->format->format;
    for (int i = 0; i < 16; ++i)
      colours_[i] = SDL_MapRGB(surface->format, CgaPalette[i].r, CgaPalette[i].g, CgaPalette[i].b);
    whole = true;
  }
  whole = whole || redrawWhole_ || !(placement == placement_);
  PixelRect part = whole ? PixelRect{0, 0, next.width, next.height} : Damage(picture_, next);
  phase_ = phase;
  picture_ = next;
  if (part.Empty()) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  PixelTarget target{static_cast<uint8_t*>(surface->pixels), surface->pitch,
                     surface->format->BytesPerPixel, surface->w, surface->h};
  if (whole) FillTarget(target, colours_[0]);
  DrawScaled(picture_, part, placement, colours_, target);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else {
    PixelRect out = WindowRect(part, placement);
    SDL_Rect rect{out.x, out.y, out.w, out.h};
    SDL_IntersectRect(&rect, &surface->clip_rect, &rect);
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
  }
  placement_ = placement;
  redrawWhole_ = false;
}

}  // namespace daltrove
