/*
 * Decides which overlapping pairs go on to collision detection, from cheap layer bits first to the
 * kind of the two objects last.
 */
#include "platform/physics/PairFilter.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace plat {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  auto* ca = static_cast<Collider*>(a->getUserPointer());
  auto* cb = static_cast<Collider*>(b->getUserPointer());
  // A body without solid colliders has no user pointer and pairs with nothing.
  if (!ca || !cb || &ca->gameObject() == &cb->gameObject()) return false;
  if (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) return true;
  bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
  // Neither object is dynamic here. A trigger that follows a body is kinematic and may meet static
  // colliders, but two static objects never pair.
  return trigger && (!a->isStaticObject() || !b->isStaticObject());
}

}  // namespace plat
