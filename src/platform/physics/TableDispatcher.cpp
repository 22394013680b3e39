/*
 * Decides which overlapping pairs go on to contact finding.
 */
#include "platform/physics/TableDispatcher.h"

#include "platform/physics/BulletMath.h"

namespace plat {

bool TableDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  // Skips Bullet's demand that one body be active, but keeps its collide check both ways.
  if (HasFlag(*a, kJustAsleep) || HasFlag(*b, kJustAsleep))
    return a->checkCollideWith(b) && b->checkCollideWith(a);
  return btCollisionDispatcher::needsCollision(a, b);
}

}  // namespace plat
