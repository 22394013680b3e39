#pragma once
// Result of a ray or sphere cast.
#include "platform/core/Math.h"

namespace plat {

class Collider;
class GameObject;

/// One hit of a ray or sphere cast. Pointers are valid until the hit object is destroyed:
/// use them at once, do not keep them across frames.
struct RaycastHit {
  Vec3 point;              ///< where the cast touches the collider's surface
  Vec3 normal;             ///< surface normal at the hit, facing the cast
  double distance = 0;     ///< distance travelled along the cast direction
  Vec3 center;             ///< centre of the cast sphere at the hit (the point itself for a ray)
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
};

}  // namespace plat
