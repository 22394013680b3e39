#pragma once
// The fading streak behind a moving cue ball.
#include <deque>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace plat {
class LineRenderer;
}

/// Keeps the cue ball's recent path (up to `maxLength` world units) and shows it through the
/// LineRenderer on the same object, transparent at its tail and brightest at the ball. The object
/// is a child of the cue ball; MainBallCtl shows it only while the ball moves, and each showing
/// starts a fresh streak.
class CueBallTrail : public plat::Component {
 public:
  double maxLength = 5;     ///< world units of path kept behind the ball
  double minSpacing = 0.1;  ///< a new point is kept once the ball moved this far

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Trim();
  std::deque<plat::Vec3> points_;  // oldest first
};
