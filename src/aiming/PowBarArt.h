#pragma once
// The power bar's pictures, drawn by code: a wooden cue rest with a felt-lined groove and brass
// marks at every quarter, and the heat that fills the groove as the power grows.
#include <memory>

namespace plat {
class Renderer;
struct Sprite;
}  // namespace plat

/// Makes the power bar's pictures once per renderer (kept in its texture cache), at the bar's
/// size in interface units (one pixel per unit on a 1080-wide screen).
class PowBarArt {
 public:
  /// Width of the wooden rail on each side of the groove, and of its ends (interface units).
  static constexpr double kInset = 22;
  /// The rest: rounded walnut with grain and a lit edge, a dark felt groove with a soft inner
  /// shadow, brass marks beside the groove at 25, 50 and 75 % and a red one at full power.
  static std::shared_ptr<plat::Sprite> Rest(plat::Renderer& renderer);
  /// The groove's heat, top (no power) to bottom (full power): white, green, yellow, red like
  /// the power label's colours, shaded round like the cue lying in it; see-through.
  static std::shared_ptr<plat::Sprite> Heat(plat::Renderer& renderer);
};
