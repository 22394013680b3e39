/*
 * Checks and stores the settings of a box and builds its Bullet shape on demand. A setter that
 * really changes something calls ShapeChanged, after which MakeShape is asked for a fresh shape.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "platform/store/Log.h"

namespace plat {

void BoxCollider::SetSize(Vec3 s) {
  // Comparing with `v > 0` also turns down NaN.
  auto ok = [](double v) { return v > 0 && std::isfinite(v); };
  if (!ok(s.x) || !ok(s.y) || !ok(s.z)) {
    Log::Warning("BoxCollider: ignoring size " + std::to_string(s.x) + ", " +
                 std::to_string(s.y) + ", " + std::to_string(s.z));
    return;
  }
  if (s == size_) return;
  size_ = s;
  ShapeChanged();
}

void BoxCollider::SetSharpEdges(bool on) {
  if (on == sharpEdges_) return;
  sharpEdges_ = on;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vec3 scale) const {
  // Bullet takes half extents. The absolute value lets a mirrored object work: edge 3 at scale -2
  // gives half extent 3.
  btVector3 half(size_.x * std::abs(scale.x) * 0.5, size_.y * std::abs(scale.y) * 0.5,
                 size_.z * std::abs(scale.z) * 0.5);
  auto box = std::make_unique<btBoxShape>(half);
  // Keep the margin inside small boxes so the box keeps its exact outer size.
  double minHalf = std::min({half.x(), half.y(), half.z()});
  // A box 0.04 thick has minHalf 0.02, so its margin is at most 0.01.
  box->setMargin(sharpEdges_ ? 0.0 : std::min(box->getMargin(), minHalf * 0.5));
  return box;
}

}  // namespace plat
