#pragma once
// Easing curves for tweens: progress 0..1 in, eased progress out.

namespace plat {

/// The curve a tween follows; OutQuad is the default.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, OutBounce, OutElastic };

/// Evaluates easing curves. Every curve gives 0 at 0 and 1 at 1; t is clamped to 0..1.
class Easing {
 public:
  static double Evaluate(Ease ease, double t);
};

}  // namespace plat
