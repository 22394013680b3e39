#pragma once
// A line through world points, drawn with a colour gradient and an optional repeating texture.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderable.h"

namespace plat {

class Texture;

/// Draws a polyline through `positions` (world space, seen from above). The colour goes from
/// `startColor` to `endColor` along the line's length; a texture repeats every `tileLength` world
/// units (one quad per repeat, the last one cut), or is stretched once per segment when 0.
class LineRenderer : public Renderable {
 public:
  std::vector<Vec3> positions;
  double width = 0.2;  ///< world units
  Color startColor = Color::White();
  Color endColor = Color::White();
  std::shared_ptr<Texture> texture;  ///< null: a plain coloured band
  double tileLength = 0;             ///< world units per texture repeat
  /// A darker band drawn under the line so that it reads on any background (alpha 0: none).
  Color outline = Color::Clear();
  double outlineWidth = 0;  ///< pixels the outline shows on each side of the line

  /// Replaces the points with a straight line from `a` to `b`.
  void SetLine(Vec3 a, Vec3 b) { positions = {a, b}; }
  /// Total length of the line in world units (on the table plane).
  double Length() const;

  void Draw(Renderer& renderer, const Camera& camera) override;
};

}  // namespace plat
