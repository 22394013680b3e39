/*
 * Keeps a sphere's radius and builds its Bullet shape from it, calling ShapeChanged only when the
 * radius really changes.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "platform/store/Log.h"

namespace plat {

void SphereCollider::SetRadius(double r) {
  if (!(r > 0) || !std::isfinite(r)) {
    Log::Warning("SphereCollider: ignoring radius " + std::to_string(r));
    return;
  }
  if (r == radius_) return;
  radius_ = r;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vec3 scale) const {
  // A sphere cannot stretch per axis, so the largest absolute scale wins: (1, -3, 2) with radius
  // 0.5 gives 1.5.
  double s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  return std::make_unique<btSphereShape>(radius_ * s);
}

}  // namespace plat
