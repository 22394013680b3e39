#pragma once
// Draws a pool ball at its scene object's position and rotation.
#include "platform/render/Renderable.h"
#include "presentation/BallPainter.h"

/// A ball drawn from its object's world position (table plane) and world rotation, with its
/// contact shadow. Below the cloth (dropping into a pocket) it is drawn smaller and darker the
/// deeper it is, its shadow gone, until it disappears into the hole. Shares one painter per
/// process (one renderer per process).
class BallRenderer : public plat::Renderable {
 public:
  explicit BallRenderer(BallLook look = {}, double radius = 0.5) : look(look), radius(radius) {}

  BallLook look;
  double radius;  ///< world units
  bool shadow = true;

  /// How a ball `depth` world units below its resting height is drawn: its size factor, its
  /// brightness and its shadow's strength (1, 1, 1 on the cloth; brightness 0: not drawn).
  struct Sink {
    double scale = 1;
    float brightness = 1;
    float shadow = 1;
  };
  static Sink SinkAt(double depth);
  /// Depth below the cloth at which a dropping ball has gone dark.
  static constexpr double kSinkDepth = 1.6;

  void Draw(plat::Renderer& renderer, const plat::Camera& camera) override;
  /// The painter every BallRenderer uses.
  static BallPainter& Painter();
};
