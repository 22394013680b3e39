#pragma once
// A renderer's picture as packed bytes, for comparing two drawings pixel for pixel.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/Renderer.h"

namespace testing_support {

/// The renderer's pixels, four bytes each, row after row with no padding; empty when they
/// cannot be read.
inline std::vector<uint8_t> PixelBytes(const plat::Renderer& r) {
  std::vector<uint8_t> out;
  SDL_Surface* s = r.ReadPixels();
  if (!s) return out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    out.insert(out.end(), row, row + s->w * 4);
  }
  SDL_FreeSurface(s);
  return out;
}

}  // namespace testing_support
