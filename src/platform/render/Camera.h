#pragma once
// The top-down orthographic camera of the table.
#include "platform/core/Math.h"

namespace plat {

/// A ray in world space.
struct Ray {
  Vec3 origin;
  Vec3 direction;
};

/// Orthographic camera looking straight down (−y): world +x is screen right, world +z is
/// screen up. Screen points are pixels from the top-left corner of the viewport.
class Camera {
 public:
  /// Height of a ray's origin above the table (above anything on it).
  static constexpr double kRayHeight = 100.0;

  /// World point under the screen centre (x and z; y is the camera's height).
  Vec3 position{0, 50, 0};
  /// Half the visible world extent along screen y.
  double orthographicHalfHeight = 10;
  /// Viewport size in pixels.
  Vec2 viewport{720, 1280};

  /// The half-height that makes a fixed world half-width fill the screen on any aspect ratio
  /// (half-width 27: half-height = 27 × height ÷ width).
  static double FitHalfHeight(double screenWidth, double screenHeight, double halfWidth = 27.0);
  /// Sets the half-height with FitHalfHeight for the current viewport.
  void FitWidth(double halfWidth = 27.0);

  /// Pixels per world unit.
  double PixelsPerUnit() const;
  Vec2 WorldToScreen(Vec3 world) const;
  /// The point of the table plane (y = 0) under a screen point.
  Vec3 ScreenToWorld(Vec2 screen) const;
  /// A ray from high above the table straight down through the screen point.
  Ray ScreenPointToRay(Vec2 screen) const;
};

}  // namespace plat
