#pragma once
// The Bullet side of a PhysicsWorld and its pending notices, shared by the world's building,
// stepping and query sources (internal to the physics module).
#include <cmath>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Collision.h"
#include "platform/physics/OrderedSolver.h"
#include "platform/physics/PairFilter.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TableDispatcher.h"
#include "platform/physics/TableWorld.h"

namespace plat {

/// Whether `l` names one of the 32 layers.
inline bool ValidLayer(int l) { return l >= 0 && l < PhysicsWorld::kLayerCount; }

/// Whether every component of `v` is finite.
inline bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// The collider a Bullet object was built for (null for a body without solid colliders).
inline Collider* ColliderOf(const btCollisionObject* o) {
  return static_cast<Collider*>(o->getUserPointer());
}

/// Bullet's default pools hold 4096 contact manifolds and algorithms, several megabytes cleared
/// for every new world; a table needs a few hundred, and Bullet allocates past a full pool.
inline btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

/// The Bullet objects of one world.
struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{PoolSizes()};
  TableDispatcher dispatcher{&config};
  // Balls meet boxes (bed, cushions) all the time: the direct sphere-box test is several
  // times cheaper than the general convex one the default configuration picks.
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
  btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
  btDbvtBroadphase broadphase;
  // Contacts solved in an order that depends only on the bodies' positions.
  OrderedSolver solver;
  TableWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  // One manifold with points of a pair of colliders, gathered every sub-step (kept to reuse its memory).
  struct Touch {
    PairKey key;
    Collider* a;
    Collider* b;
    int manifold;  // index in the dispatcher
    bool swap;     // the manifold's body 0 is collider b
    bool penetrating, trigger;
  };
  std::vector<Touch> touches;
  // The manifolds the last contact collection saw, in the dispatcher's order.
  struct Seen {
    const btPersistentManifold* manifold;
    const btCollisionObject* body0;
    const btCollisionObject* body1;
    int points;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
};

/// One contact or trigger notice waiting to be delivered after a sub-step.
struct PhysicsWorld::Event {
  PairKey key;
  bool enter = true;
  bool trigger = false;
  bool toA = true, toB = true;  // exits go only to sides that heard the enter
  std::weak_ptr<Component> a, b;
  std::vector<ContactPoint> contacts;  // normals point from b toward a
  double impulse = 0;
  Vec3 relVel;                         // velocity of a minus velocity of b
};

}  // namespace plat
