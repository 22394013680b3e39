#pragma once
// Pictures made by code: soft dots, line patterns and cloth.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace plat {

class Renderer;
class Texture;

/// Generators of the engine's stock textures, cached in the renderer's texture cache.
class GeneratedArt {
 public:
  /// A white disc fading to transparent at the rim (particles, shadows, glows).
  static std::shared_ptr<Texture> SoftDot(Renderer& r);
  /// One repeat of a dashed line: a rounded white dash on the left half, empty after.
  static std::shared_ptr<Texture> Dash(Renderer& r);
  /// One repeat of a chevron pointing along +u (toward the line's end).
  static std::shared_ptr<Texture> Arrow(Renderer& r);
  /// A `width`×`height` backdrop: `inner` at the centre fading to `outer` at the corners.
  static std::shared_ptr<Texture> Backdrop(Renderer& r, int width, int height, Color inner,
                                           Color outer);
  /// Cloth: `base` with fine deterministic fibre noise and a gentle light falloff.
  static std::shared_ptr<Texture> Felt(Renderer& r, int width, int height, Color base,
                                       uint32_t seed = 7);
};

}  // namespace plat
