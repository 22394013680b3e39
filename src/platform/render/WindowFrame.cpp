#include "platform/render/WindowFrame.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/store/Log.h"

namespace plat {
namespace {

constexpr int kMinSide = 64;

}  // namespace

WindowFrame::Size WindowFrame::TallestFit(Size area, double aspect) {
  if (area.width <= 0 || area.height <= 0 || !(aspect > 0)) return {kMinSide, kMinSide};
  int h = area.height;
  int w = int(std::floor(h * aspect));
  if (w > area.width) {
    w = area.width;
    h = int(std::floor(w / aspect));
  }
  return {std::max(w, kMinSide), std::max(h, kMinSide)};
}

WindowFrame::Size WindowFrame::Choose(Size area, Size remembered, double aspect) {
  if (remembered.width <= 0 || remembered.height <= 0) return TallestFit(area, aspect);
  if (area.width <= 0 || area.height <= 0) return remembered;
  double k = std::min({1.0, double(area.width) / remembered.width,
                       double(area.height) / remembered.height});
  return {std::max(int(std::floor(remembered.width * k)), kMinSide),
          std::max(int(std::floor(remembered.height * k)), kMinSide)};
}

Rect WindowFrame::PortraitArea(int w, int h, double aspect) {
  if (w <= 0 || h <= 0 || double(w) <= h * aspect) return {0, 0, double(w), double(h)};
  Size fit = TallestFit({w, h}, aspect);
  return {double((w - fit.width) / 2), 0, double(fit.width), double(fit.height)};
}

Rect WindowFrame::UsableArea(SDL_Window* window) {
  int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  SDL_Rect r{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(std::max(display, 0), &r) != 0 &&
      SDL_GetDisplayBounds(std::max(display, 0), &r) != 0)
    Log::Warning(std::string("Window: cannot read the display's size: ") + SDL_GetError());
  return {double(r.x), double(r.y), double(r.w), double(r.h)};
}

WindowFrame::Size WindowFrame::FrameExtra(SDL_Window* window) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (!window || SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return {};
  return {left + right, top + bottom};
}

void WindowFrame::Place(SDL_Window* window, Size size) {
  if (!window) return;
  Rect area = UsableArea(window);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
    top = left = bottom = right = 0;
  SDL_SetWindowSize(window, size.width, size.height);
  int x = int(area.x) + (int(area.width) - size.width - left - right) / 2 + left;
  int y = int(area.y) + (int(area.height) - size.height - top - bottom) / 2 + top;
  x = std::max(x, int(area.x) + left);
  y = std::max(y, int(area.y) + top);
  SDL_SetWindowPosition(window, x, y);
}

bool WindowFrame::Fullscreen(SDL_Window* window) {
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void WindowFrame::SetFullscreen(SDL_Window* window, bool on) {
  if (!window) return;
  if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("Window: cannot switch fullscreen: ") + SDL_GetError());
}

WindowFrame::Size WindowFrame::Current(SDL_Window* window) {
  Size s;
  if (window) SDL_GetWindowSize(window, &s.width, &s.height);
  return s;
}

}  // namespace plat
