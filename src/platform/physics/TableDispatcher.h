#pragma once
// Bullet's collision dispatcher, aware of bodies put to sleep by code (internal to the physics
// module).
#include <btBulletDynamicsCommon.h>

namespace plat {

/// A body put to sleep by code (a copied resting state, Sleep) has its contacts found at the
/// next sub-step as if it were awake. A world where the body fell asleep by itself holds the
/// contacts found at that same pose, so a copy of a resting table goes on exactly like the
/// original.
class TableDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  /// Bullet's rule, except that a body just put to sleep still meets what it touches.
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

}  // namespace plat
