/*
 * Maps a tween's linear progress to eased progress with one closed formula per curve, keeping no
 * state.
 */
#include "platform/core/Easing.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
// Four equally steep parabolas, shifted to meet at 1. At t = 1/2.75 the first gives 1, and the
// second gives 0.25 + 0.75 = 1.
double OutBounce(double t) {
  const double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5 / d; return n * t * t + 0.75; }
  if (t < 2.5 / d) { t -= 2.25 / d; return n * t * t + 0.9375; }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}
}  // namespace

double Easing::Evaluate(Ease ease, double t) {
  // NaN counts as finished; clamp alone would let it through.
  t = std::isnan(t) ? 1.0 : std::clamp(t, 0.0, 1.0);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::OutElastic:
      // At t = 1 the formula would give about 1.0005.
      if (t == 0 || t == 1) return t;
      return std::pow(2.0, -10 * t) * std::sin((t * 10 - 0.75) * (2 * M_PI / 3)) + 1;
  }
  return t;
}

}  // namespace plat
