#pragma once
// Geometry of a textured line: quads along a polyline, one per texture repeat.
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace plat {

/// Builds the triangles of a line through points with a repeating texture. SDL cannot wrap
/// texture coordinates, so each repeat is its own quad with u in [0,1]; the last quad of the
/// line is cut short and its u ends below 1. A corner starts a new segment; the repeat phase
/// carries on across corners so dashes keep their spacing.
class TiledLine {
 public:
  /// Vertices (consecutive triangles) for `points`; `colors` per point (empty: white, one:
  /// uniform, else interpolated along the line). `tileLength` <= 0 stretches once per segment.
  static std::vector<Vertex> Build(const std::vector<Vec2>& points,
                                   const std::vector<Color>& colors, double width,
                                   double tileLength);
};

}  // namespace plat
