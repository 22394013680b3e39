#pragma once
// A small picture painted by code from anti-aliased shapes, then uploaded as a texture.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace plat {

class Renderer;
class Texture;

/// A straight-alpha RGBA canvas with "over" blending of anti-aliased shapes given by signed
/// distance functions (in pixels, negative inside).
class ShapeCanvas {
 public:
  ShapeCanvas(int width, int height);

  /// Blends `c` over pixel (x, y) with coverage 0..1 (outside the canvas: nothing).
  void Blend(int x, int y, Color c, double cover);
  /// Fills where `sdf` < 0, coloured per pixel, the edge softened over `soft` pixels.
  void Shape(const std::function<double(double, double)>& sdf,
             const std::function<Color(double, double)>& color, double soft = 1);
  /// A smooth-sampled texture of the canvas; null when the renderer cannot make one.
  std::shared_ptr<Texture> Upload(Renderer& r) const;

  /// Distance from (x, y) to a box centred at (cx, cy) of half sizes hw × hh with corners
  /// rounded by `rad`.
  static double RoundBox(double x, double y, double cx, double cy, double hw, double hh,
                         double rad);
  /// `a` blended toward `b` by t (clamped to 0..1).
  static Color Mix(Color a, Color b, double t);

  int w, h;
  std::vector<float> px;  ///< r, g, b, a per pixel, 0..1
};

}  // namespace plat
