#pragma once
// The broadphase filter of a physics world (internal to the physics module).
#include <btBulletDynamicsCommon.h>

namespace plat {

/// Keeps pairs the game cares about: layers allow it, different objects, and something moves
/// (a dynamic body, or a trigger meeting anything that is not static).
class PairFilter : public btOverlapFilterCallback {
 public:
  /// Whether the broadphase keeps the pair of these two proxies.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

}  // namespace plat
