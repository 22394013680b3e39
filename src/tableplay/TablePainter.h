#pragma once
// Paints the whole table body pixel by pixel at the screen's resolution: wooden rails with grain
// and a bevel, cushions with a lit nose, felt with fine fibres and a soft light, pockets with
// depth and a leather rim, inlaid sights.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace plat {
class Camera;
}

/// Paints the table as the camera sees it. The picture is costly (every pixel is worked out), so
/// it is made only when the cloth, the view or the screen changes and kept in a texture.
class TablePainter {
 public:
  /// A straight-alpha RGBA picture placed at (x, y) on the screen; transparent outside the table.
  struct Picture {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> rgba;
  };

  /// The table seen by `camera`, with the felt of cloth `clothIndex` (see ClothTextures).
  /// Only the part inside the viewport is painted.
  static Picture Paint(const plat::Camera& camera, int clothIndex);
  /// Where on the screen Paint's picture lies (empty when the view misses the table).
  static plat::Rect Area(const plat::Camera& camera);
};
