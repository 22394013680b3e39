#pragma once
// The pool table drawn by code: rails, cushions, cloth and six pockets.
#include <vector>

#include "platform/core/Math.h"

namespace plat {
class Camera;
class Renderer;
}  // namespace plat

/// Sizes of the drawn table in world units (the playing area is centred on the origin).
struct TableLayout {
  double halfWidth = 10.5;   ///< playing area, x
  double halfLength = 20.5;  ///< playing area, z
  double cushion = 0.75;     ///< cushion band inside the rails
  double rail = 1.6;         ///< wooden rail outside the cushions
  double pocketRadius = 1.05;
};

/// Draws the showcase table.
class TableArt {
 public:
  static TableLayout Layout() { return {}; }
  /// The six pocket centres on the table plane.
  static std::vector<plat::Vec3> Pockets();
  /// Zooms and moves the camera so the whole table (rails included) shows below a band of
  /// `topMargin` pixels at the top of the screen.
  static void FitCamera(plat::Camera& camera, double topMargin = 0);
  /// Background, rails, cloth, cushions, pockets and rail sights (cached per camera and size).
  static void Draw(plat::Renderer& r, const plat::Camera& camera, plat::Color cloth);

 private:
  static void DrawUncached(plat::Renderer& r, const plat::Camera& camera, plat::Color cloth);
};
