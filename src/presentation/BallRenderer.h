#pragma once
// Draws a pool ball at its scene object's position and rotation.
#include "platform/render/Renderable.h"
#include "presentation/BallPainter.h"

/// A ball drawn from its object's world position (table plane) and world rotation, with its
/// contact shadow. Shares one painter per process (one renderer per process).
class BallRenderer : public plat::Renderable {
 public:
  explicit BallRenderer(BallLook look = {}, double radius = 0.5) : look(look), radius(radius) {}

  BallLook look;
  double radius;  ///< world units
  bool shadow = true;

  void Draw(plat::Renderer& renderer, const plat::Camera& camera) override;
  /// The painter every BallRenderer uses.
  static BallPainter& Painter();
};
