#pragma once
// Conversions between the engine's math types and Bullet's, and the flags the module keeps on
// Bullet bodies (internal to the physics module).
#include <btBulletDynamicsCommon.h>

#include "platform/core/Math.h"

namespace plat {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// Flags in a Bullet rigid body's third user index (other objects keep Bullet's -1).
enum BodyFlag : int {
  kSphereBody = 1,  ///< a centred sphere: its solver orientation stays identity
  kJustAsleep = 2,  ///< put to sleep by code: its contacts are found once more while asleep
};
inline bool HasFlag(const btCollisionObject& o, BodyFlag f) {
  return o.getUserIndex3() > 0 && (o.getUserIndex3() & f);
}
inline void SetFlag(btCollisionObject& o, BodyFlag f, bool on) {
  int v = o.getUserIndex3() > 0 ? o.getUserIndex3() : 0;
  o.setUserIndex3(on ? v | f : v & ~f);
}

}  // namespace plat
