/*
 * Feeds the LineRenderer with the ball's recent path, flattened to height zero.
 */
#include "tableplay/CueBallTrail.h"

#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"

void CueBallTrail::OnEnable() { points_.clear(); }

void CueBallTrail::LateUpdate() {
  auto* line = gameObject().GetComponent<plat::LineRenderer>();
  plat::GameObject* ball = gameObject().parent();
  if (!line || !ball) return;
  plat::Vec3 p = ball->transform().position();
  p.y = 0;
  if (points_.empty() || (p - points_.back()).Length() >= minSpacing) points_.push_back(p);
  else points_.back() = p;
  Trim();
  line->positions.assign(points_.begin(), points_.end());
}

void CueBallTrail::Trim() {
  // Walk back from the ball and drop whatever lies beyond the kept length.
  double length = 0;
  // The segment that crosses the limit stays whole: with maxLength 5 and points at 0, 3, 6 and 9,
  // only 0 is dropped and 6 units remain.
  for (size_t i = points_.size(); i-- > 1;) {
    length += (points_[i] - points_[i - 1]).Length();
    if (length > maxLength) {
      points_.erase(points_.begin(), points_.begin() + static_cast<long>(i - 1));
      return;
    }
  }
}
