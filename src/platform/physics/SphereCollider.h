#pragma once
// A sphere collider.
#include "platform/physics/Collider.h"

namespace plat {

/// A sphere of `radius` around the collider's centre. A body whose only solid shape is a
/// centred sphere keeps its orientation out of the dynamics (see Rigidbody).
class SphereCollider : public Collider {
 public:
  double radius() const { return radius_; }
  /// Sets the radius; values of 0 or less are logged and ignored.
  void SetRadius(double r);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;

 private:
  double radius_ = 0.5;
};

}  // namespace plat
