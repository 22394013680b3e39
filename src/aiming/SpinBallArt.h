#pragma once
// The pictures of the spin controls, drawn by code: a lit cue ball with a crosshair and guide
// rings, and the red point that marks where the cue strikes it.
#include <memory>

namespace plat {
class Renderer;
struct Sprite;
}  // namespace plat

/// Makes the spin picker's pictures once per renderer (kept in its texture cache).
class SpinBallArt {
 public:
  /// The cue ball seen face on: ivory, lit from the top left, with a crosshair through its
  /// centre, a ring at the centre zone and a ring at the strongest spin.
  static std::shared_ptr<plat::Sprite> Ball(plat::Renderer& renderer);
  /// The strike point: a glossy red dot with a light edge, readable on the ball.
  static std::shared_ptr<plat::Sprite> Point(plat::Renderer& renderer);
};
