#pragma once
// Helpers for the drawing tests: a headless renderer and pixel reads.
#include <SDL.h>

#include <cstdint>
#include <memory>

#include "platform/render/Renderer.h"

namespace render_test {

/// A headless renderer of the given size (software drawing into memory).
inline std::unique_ptr<plat::Renderer> Headless(int w = 64, int h = 48) {
  return plat::Renderer::Create({.width = w, .height = h, .headless = true});
}

/// One pixel of the current frame as RGBA bytes.
struct Pixel {
  uint8_t r, g, b, a;
  bool operator==(const Pixel&) const = default;
};

/// Reads pixel (x, y) of the current frame of `r`.
inline Pixel At(const plat::Renderer& r, int x, int y) {
  SDL_Surface* s = r.ReadPixels();
  if (!s) return {0, 0, 0, 0};
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  Pixel px{p[0], p[1], p[2], p[3]};
  SDL_FreeSurface(s);
  return px;
}

}  // namespace render_test
