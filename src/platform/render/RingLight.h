#pragma once
// Rings and discs of additive light painted pixel by pixel into a kept texture.
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace plat {

class Renderer;
class Texture;

/// Adds rings and soft discs of light onto the target (an expanding ring, a flash). The shape
/// is worked out pixel by pixel: on the software renderer's screen added straight into its
/// pixels, elsewhere into a texture kept from frame to frame and added in one unscaled copy.
/// Either is several times cheaper than the triangles of the same shape with additive
/// blending, and the same pixels (a pixel is lit when its centre lies inside the shape, and
/// adds what a triangle of that colour adds). Only what lies on the target is painted.
class RingLight {
 public:
  /// One band of a ring: the pixels from `inner` to `outer` pixels from the centre, lit by
  /// the colour at `opacity`.
  struct Band {
    double inner = 0, outer = 0;
    float opacity = 1;
  };

  RingLight();
  ~RingLight();
  RingLight(const RingLight&) = delete;
  RingLight& operator=(const RingLight&) = delete;

  /// Adds `colour` (its alpha ignored) at each band's opacity around `centre` (pixels);
  /// overlapping bands add up.
  void DrawRings(Renderer& r, Vec2 centre, const std::vector<Band>& bands, Color colour);
  /// Adds a disc of `radius` pixels whose opacity falls evenly from `opacity` at the centre to
  /// nothing at the rim.
  void DrawDisc(Renderer& r, Vec2 centre, double radius, Color colour, float opacity);
  /// Frees the texture (the next draw makes it again).
  void Release();

 private:
  // Paints the square around `centre` reaching `reach` pixels with `lit(distance, pixel)`
  // writing the colour bytes to add, then adds it onto the target; only where
  // `shows(nearest, farthest)` says some pixel between those distances may be lit.
  template <class Shows, class Lit>
  void Paint(Renderer& r, Vec2 centre, double reach, const Shows& shows, const Lit& lit);
  std::shared_ptr<Texture> texture_;
  std::vector<uint8_t> pixels_;
  // A run of lit tiles: its place in the painted square.
  struct Run {
    int x, y, w, h;
  };
  std::vector<Run> runs_;
};

}  // namespace plat
