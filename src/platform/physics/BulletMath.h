#pragma once
// Conversions between the engine's math types and Bullet's (internal to the physics module).
#include <btBulletDynamicsCommon.h>

#include "platform/core/Math.h"

namespace plat {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace plat
