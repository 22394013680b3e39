#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Log.h"

namespace plat {

namespace {

// Casts farther than this are cut (an infinite ray cannot be swept).
constexpr double kFarDistance = 1e5;

std::array<uint32_t, PhysicsWorld::kLayerCount>& DefaultTable() {
  static std::array<uint32_t, PhysicsWorld::kLayerCount> table = [] {
    std::array<uint32_t, PhysicsWorld::kLayerCount> t;
    t.fill(PhysicsWorld::kAllLayers);
    return t;
  }();
  return table;
}

bool ValidLayer(int l) { return l >= 0 && l < PhysicsWorld::kLayerCount; }

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Collider* ColliderOf(const btCollisionObject* o) {
  return static_cast<Collider*>(o->getUserPointer());
}

// Material combination: friction and restitution sit on each Bullet object, the combine modes
// in its user indices. These are pure functions of the two objects, so one process-wide hook
// serves every world.
PhysicMaterialCombine ModeOf(int index) {
  return index >= 0 && index <= 3 ? static_cast<PhysicMaterialCombine>(index)
                                  : PhysicMaterialCombine::Average;
}
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return PhysicMaterial::Combine(a->getFriction(), ModeOf(a->getUserIndex()), b->getFriction(),
                                 ModeOf(b->getUserIndex()));
}
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return PhysicMaterial::Combine(a->getRestitution(), ModeOf(a->getUserIndex2()),
                                 b->getRestitution(), ModeOf(b->getUserIndex2()));
}

// Keeps pairs the game cares about: layers allow it, different objects, and something moves
// (a dynamic body, or a trigger meeting anything that is not static).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    Collider* ca = ColliderOf(a);
    Collider* cb = ColliderOf(b);
    if (!ca || !cb || &ca->gameObject() == &cb->gameObject()) return false;
    if (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) return true;
    bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
    return trigger && (!a->isStaticObject() || !b->isStaticObject());
  }
};

// Closest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                            const btVector3& c) {
  btVector3 ab = b - a, ac = c - a, ap = p - a;
  double d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  btVector3 bp = p - b;
  double d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  btVector3 cp = p - c;
  double d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  double denom = 1.0 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Smallest distance from a point to the triangles of a mesh shape.
struct TriangleDistance : btTriangleCallback {
  btVector3 p;
  double best = PhysicsWorld::kInfinity;
  void processTriangle(btVector3* t, int, int) override {
    best = std::min(best, double((ClosestOnTriangle(p, t[0], t[1], t[2]) - p).length()));
  }
};

bool IsSphereBody(const btRigidBody* b) { return HasFlag(*b, kSphereBody); }

// A body put to sleep by code (a copied resting state, Sleep) has its contacts found at the next
// sub-step as if it were awake. A world where the body fell asleep by itself holds the contacts
// found at that same pose, so a copy of a resting table goes on exactly like the original.
struct TableDispatcher : btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (HasFlag(*a, kJustAsleep) || HasFlag(*b, kJustAsleep))
      return a->checkCollideWith(b) && b->checkCollideWith(a);
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

// Bullet's world with shortcuts for what a pool table is made of. Every shortcut gives exactly
// the numbers of Bullet's own path; bodies that need the general path still take it, in the
// same order, one at a time.
//  - Damping is always 0 (drag is applied by PhysicsWorld), so Bullet's damping is skipped.
//  - Sleeping bodies are not predicted: nothing reads the prediction of a resting body.
//  - A sphere body moves by its velocity only; turning it would be undone after the sub-step,
//    so its orientation is left as it is (identity) instead of integrated.
//  - Speculative-contact restitution is never enabled, so it is not looked at.
class TableWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar h) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* b = m_nonStaticRigidBodies[i];
      if (b->isStaticOrKinematicObject() || !b->isActive()) continue;
      if (IsSphereBody(b)) {
        btTransform& t = b->getInterpolationWorldTransform();
        t.setBasis(b->getWorldTransform().getBasis());
        t.setOrigin(b->getWorldTransform().getOrigin() + b->getLinearVelocity() * h);
      } else {
        b->predictIntegratedTransform(h, b->getInterpolationWorldTransform());
      }
    }
  }

  void createPredictiveContacts(btScalar h) override {
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* b = m_nonStaticRigidBodies[i];
      if (!IsSphereBody(b) || NeedsSweep(*b, h)) {
        createPredictiveContactsInternal(&b, 1, h);
      } else {
        b->setHitFraction(1);
      }
    }
  }

  void integrateTransforms(btScalar h) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* b = m_nonStaticRigidBodies[i];
      if (!IsSphereBody(b) || NeedsSweep(*b, h)) {
        integrateTransformsInternal(&b, 1, h);
        continue;
      }
      b->setHitFraction(1);
      if (!b->isActive() || b->isStaticOrKinematicObject()) continue;
      const btTransform& now = b->getWorldTransform();
      b->proceedToTransform(
          btTransform(now.getBasis(), now.getOrigin() + b->getLinearVelocity() * h));
    }
  }

 private:
  // Whether Bullet's continuous test would sweep this moving sphere over the sub-step.
  bool NeedsSweep(const btRigidBody& b, double h) const {
    if (!b.isActive() || b.isStaticOrKinematicObject()) return false;
    double threshold = b.getCcdSquareMotionThreshold();
    const btVector3& at = b.getWorldTransform().getOrigin();
    double motion = ((at + b.getLinearVelocity() * h) - at).length2();  // as Bullet rounds it
    return getDispatchInfo().m_useContinuous && threshold && threshold < motion;
  }
};

// Bullet's default pools hold 4096 contact manifolds and algorithms, several megabytes cleared
// for every new world; a table needs a few hundred, and Bullet allocates past a full pool.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{PoolSizes()};
  TableDispatcher dispatcher{&config};
  // Balls meet boxes (bed, cushions) all the time: the direct sphere-box test is several
  // times cheaper than the general convex one the default configuration picks.
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
  btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  TableWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  // One manifold of a pair of colliders, gathered every sub-step (kept to reuse its memory).
  struct Touch {
    PairKey key;
    Collider* a;
    Collider* b;
    int manifold;  // index in the dispatcher
    bool swap;     // the manifold's body 0 is collider b
    bool anyPoint, penetrating, trigger;
  };
  std::vector<Touch> touches;
};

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

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), impl_(std::make_unique<Impl>()), layerMasks_(DefaultTable()) {
  gCalculateCombinedFrictionCallback = &CombinedFriction;
  gCalculateCombinedRestitutionCallback = &CombinedRestitution;
  impl_->boxSphere.m_swapped = true;
  impl_->dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                                &impl_->sphereBox);
  impl_->dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                                &impl_->boxSphere);
  btDiscreteDynamicsWorld& w = impl_->world;
  w.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  // Only moving objects get their bounds refreshed each sub-step; statics are refreshed when
  // code moves them (see RefreshAabb), and they rest in the broadphase's fixed tree.
  w.setForceUpdateAllAabbs(false);
  w.setGravity(ToBt(gravity_));
  w.setInternalTickCallback(&PhysicsWorld::PreTick, this, true);
  w.setInternalTickCallback(&PhysicsWorld::PostTick, this, false);
}

PhysicsWorld::~PhysicsWorld() {
  ending_ = true;
  TeardownAll();
}

void PhysicsWorld::OnSceneEnd() {
  ending_ = true;
  TeardownAll();
}

void PhysicsWorld::TeardownAll() {
  // Bodies first: a compound shape refers to its colliders' shapes.
  for (Rigidbody* rb : bodies_) {
    if (rb->body_) impl_->world.removeRigidBody(rb->body_.get());
    rb->body_.reset();
    rb->ownShape_.reset();
    rb->solid_.clear();
    rb->followers_.clear();
    rb->world_ = nullptr;
  }
  for (Collider* c : colliders_) {
    if (c->object_) impl_->world.removeCollisionObject(c->object_.get());
    c->object_.reset();
    c->shape_.reset();
    c->body_ = nullptr;
    c->built_ = false;
    c->world_ = nullptr;
  }
  bodies_.clear();
  colliders_.clear();
  touching_.clear();
  events_.clear();
}

// ---- Layers ------------------------------------------------------------------------------

void PhysicsWorld::SetDefaultLayerCollision(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Warning("PhysicsWorld: layer pair " + std::to_string(a) + ", " + std::to_string(b) +
                 " is outside 0-31");
    return;
  }
  auto& t = DefaultTable();
  if (collide) {
    t[a] |= 1u << b;
    t[b] |= 1u << a;
  } else {
    t[a] &= ~(1u << b);
    t[b] &= ~(1u << a);
  }
}

bool PhysicsWorld::DefaultLayerCollision(int a, int b) {
  return ValidLayer(a) && ValidLayer(b) && (DefaultTable()[a] >> b & 1u);
}

void PhysicsWorld::ResetDefaultLayerCollision() { DefaultTable().fill(kAllLayers); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Warning("PhysicsWorld: layer pair " + std::to_string(a) + ", " + std::to_string(b) +
                 " is outside 0-31");
    return;
  }
  uint32_t before = layerMasks_[a];
  if (collide) {
    layerMasks_[a] |= 1u << b;
    layerMasks_[b] |= 1u << a;
  } else {
    layerMasks_[a] &= ~(1u << b);
    layerMasks_[b] &= ~(1u << a);
  }
  if (layerMasks_[a] != before) RefilterAll();
}

bool PhysicsWorld::LayerCollision(int a, int b) const {
  return ValidLayer(a) && ValidLayer(b) && (layerMasks_[a] >> b & 1u);
}

uint32_t PhysicsWorld::LayerMaskOf(int layer) const {
  return ValidLayer(layer) ? layerMasks_[layer] : layerMasks_[0];
}

void PhysicsWorld::AddObject(btCollisionObject* o, int layer) {
  if (!ValidLayer(layer)) {
    Log::Warning("PhysicsWorld: layer " + std::to_string(layer) + " is outside 0-31, using 0");
    layer = 0;
  }
  int group = static_cast<int>(1u << layer);
  int mask = static_cast<int>(LayerMaskOf(layer));
  // Solve contacts only once surfaces touch: a contact solved while still apart stops the
  // approach without restitution, so a ball reaching a cushion slowly would not bounce.
  o->setContactProcessingThreshold(0);
  if (auto* rb = btRigidBody::upcast(o)) {
    impl_->world.addRigidBody(rb, group, mask);
  } else {
    impl_->world.addCollisionObject(o, group, mask);
  }
}

void PhysicsWorld::OnLayerChanged(GameObject& obj) {
  int layer = ValidLayer(obj.layer()) ? obj.layer() : 0;
  auto refilter = [&](btCollisionObject* o) {
    btBroadphaseProxy* h = o ? o->getBroadphaseHandle() : nullptr;
    if (!h) return;
    h->m_collisionFilterGroup = static_cast<int>(1u << layer);
    h->m_collisionFilterMask = static_cast<int>(LayerMaskOf(layer));
    impl_->world.refreshBroadphaseProxy(o);  // drops the pairs; they are found again if allowed
  };
  for (Rigidbody* rb : bodies_)
    if (&rb->gameObject() == &obj) refilter(rb->body_.get());
  for (Collider* c : colliders_)
    if (&c->gameObject() == &obj) refilter(c->object_.get());
}

void PhysicsWorld::RefilterAll() {
  std::vector<GameObject*> seen;
  auto visit = [&](GameObject& g) {
    if (std::find(seen.begin(), seen.end(), &g) != seen.end()) return;
    seen.push_back(&g);
    OnLayerChanged(g);
  };
  for (Rigidbody* rb : bodies_) visit(rb->gameObject());
  for (Collider* c : colliders_) visit(c->gameObject());
}

void PhysicsWorld::RefreshAabb(btCollisionObject& o) {
  if (o.getBroadphaseHandle()) impl_->world.updateSingleAabb(&o);
}

void PhysicsWorld::SetGravity(Vec3 g) {
  if (!Finite(g)) {
    Log::Warning("PhysicsWorld: ignoring non-finite gravity");
    return;
  }
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  for (Rigidbody* rb : bodies_) rb->ApplyParams();
}

// ---- Registration and building -----------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
  if (ending_ || c.world_) return;
  c.world_ = this;
  c.id_ = nextId_++;
  c.built_ = false;
  colliders_.push_back(&c);
  Invalidate(c.gameObject());
}

void PhysicsWorld::Unregister(Collider& c, bool notify) {
  if (c.world_ != this) return;
  Teardown(c.gameObject());
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
  c.world_ = nullptr;
  SendExitsFor(c, notify);
}

Rigidbody* PhysicsWorld::FirstBody(GameObject& obj) const {
  for (Rigidbody* r : bodies_)
    if (&r->gameObject() == &obj) return r;
  return nullptr;
}

void PhysicsWorld::Register(Rigidbody& rb) {
  if (ending_ || rb.world_) return;
  if (FirstBody(rb.gameObject()))
    Log::Warning("PhysicsWorld: '" + rb.gameObject().name() +
                 "' has a second Rigidbody; only the first one moves it");
  rb.world_ = this;
  rb.id_ = nextId_++;
  bodies_.push_back(&rb);
  Invalidate(rb.gameObject());
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
  if (rb.world_ != this) return;
  Teardown(rb.gameObject());
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
  rb.world_ = nullptr;
}

void PhysicsWorld::Invalidate(GameObject& obj) { Teardown(obj); }

void PhysicsWorld::Teardown(GameObject& obj) {
  unbuilt_ = true;
  for (Rigidbody* rb : bodies_) {
    if (&rb->gameObject() != &obj || !rb->body_) continue;
    BodyState s = rb->GetState();
    rb->state_ = s;
    rb->hasPose_ = true;
    impl_->world.removeRigidBody(rb->body_.get());
    rb->body_.reset();
    rb->ownShape_.reset();
    rb->solid_.clear();
    rb->followers_.clear();
  }
  for (Collider* c : colliders_) {
    if (&c->gameObject() != &obj) continue;
    if (c->object_) impl_->world.removeCollisionObject(c->object_.get());
    c->object_.reset();
    c->shape_.reset();
    c->body_ = nullptr;
    c->built_ = false;
  }
}

void PhysicsWorld::Build() {
  if (ending_ || !unbuilt_) return;
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (!colliders_[i]->built_) BuildObject(colliders_[i]->gameObject());
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* rb = bodies_[i];
    if (!rb->body_ && FirstBody(rb->gameObject()) == rb) BuildObject(rb->gameObject());
  }
  unbuilt_ = false;
}

void PhysicsWorld::ApplyMaterial(Collider& c) {
  btCollisionObject* o = c.object_.get();
  if (!o && c.body_ && !c.body_->solid_.empty() && c.body_->solid_.front() == &c)
    o = c.body_->body_.get();
  if (!o) return;
  const PhysicMaterial& m = *c.material_;
  o->setFriction(m.dynamicFriction);
  o->setRestitution(m.bounciness);
  o->setUserIndex(static_cast<int>(m.frictionCombine));
  o->setUserIndex2(static_cast<int>(m.bounceCombine));
}

void PhysicsWorld::BuildObject(GameObject& obj) {
  Teardown(obj);  // never replace shapes under live Bullet objects
  Rigidbody* rb = FirstBody(obj);
  std::vector<Collider*> cols;
  for (Collider* c : colliders_)
    if (&c->gameObject() == &obj) cols.push_back(c);

  Transform& tr = obj.transform();
  Vec3 scale = tr.lossyScale();
  Vec3 pos = tr.position();
  Quat rot = tr.rotation();
  btTransform pose(ToBt(rot), ToBt(pos));
  for (Collider* c : cols) {
    c->shape_ = c->MakeShape(scale);
    c->offset_ = {c->center_.x * scale.x, c->center_.y * scale.y, c->center_.z * scale.z};
    c->built_ = true;
    c->lastPos_ = pos;
    c->lastRot_ = rot;
  }
  int layer = obj.layer();

  if (!rb) {  // static colliders: one Bullet object each
    for (Collider* c : cols) {
      if (!c->shape_) continue;
      c->object_ = std::make_unique<btCollisionObject>();
      btCollisionObject& o = *c->object_;
      o.setCollisionShape(c->shape_.get());
      o.setUserPointer(c);
      int flags = btCollisionObject::CF_STATIC_OBJECT;
      if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      o.setCollisionFlags(flags);
      o.setWorldTransform(pose * btTransform(btQuaternion::getIdentity(), ToBt(c->offset_)));
      // Asleep: Bullet then leaves its bounds alone; pairs with awake bodies still collide.
      o.setActivationState(ISLAND_SLEEPING);
      ApplyMaterial(*c);
      AddObject(&o, layer);
    }
    return;
  }

  std::vector<Collider*> solid, triggers;
  for (Collider* c : cols) {
    if (!c->shape_) continue;
    if (c->isTrigger_) {
      triggers.push_back(c);
    } else if (c->shape_->isConcave() && !rb->isKinematic_) {
      Log::Warning("PhysicsWorld: a mesh on the moving body '" + obj.name() +
                   "' is not supported; it is left out");
    } else {
      solid.push_back(c);
    }
  }
  bool single = solid.size() == 1 && solid[0]->offset_ == Vec3{};
  btCollisionShape* shape = nullptr;
  if (single) {
    shape = solid[0]->shape_.get();
  } else if (solid.empty()) {
    rb->ownShape_ = std::make_unique<btSphereShape>(0.01);  // touches nothing (mask 0 below)
    shape = rb->ownShape_.get();
  } else {
    auto compound = std::make_unique<btCompoundShape>();
    for (Collider* c : solid)
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->offset_)),
                              c->shape_.get());
    shape = compound.get();
    rb->ownShape_ = std::move(compound);
  }
  rb->fixedOrientation_ = single && shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;

  // Pose: the saved state unless code moved the Transform since it was written.
  if (!rb->hasPose_ || !(rb->lastPos_ == pos) || !(rb->lastRot_ == rot)) {
    rb->state_.position = pos;
    rb->state_.rotation = rot;
    rb->hasPose_ = true;
  }
  const BodyState& s = rb->state_;
  double mass = rb->isKinematic_ ? 0.0 : rb->mass_;
  btVector3 inertia(0, 0, 0);
  if (mass > 0) shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  rb->body_ = std::make_unique<btRigidBody>(info);
  btRigidBody& b = *rb->body_;
  btTransform t;
  t.setOrigin(ToBt(s.position));
  rb->visual_ = s.rotation.Normalized();
  t.setRotation(rb->fixedOrientation_ ? btQuaternion::getIdentity() : ToBt(rb->visual_));
  b.setWorldTransform(t);
  b.setInterpolationWorldTransform(t);
  b.setUserPointer(solid.empty() ? nullptr : solid[0]);
  b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // A sphere's inertia is the same about every axis: no gyroscopic torque to compute.
  if (rb->fixedOrientation_) b.setFlags(b.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  SetFlag(b, kSphereBody, rb->fixedOrientation_);
  if (rb->isKinematic_) {
    b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setActivationState(DISABLE_DEACTIVATION);
  }
  if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    // Fast spheres: sweep when a sub-step moves more than half a radius.
    double r = static_cast<btSphereShape*>(shape)->getRadius();
    b.setCcdMotionThreshold(r * 0.5);
    b.setCcdSweptSphereRadius(r * 0.9);
  }
  rb->solid_ = solid;
  rb->followers_ = triggers;
  for (Collider* c : cols) c->body_ = rb;
  if (!solid.empty()) ApplyMaterial(*solid[0]);
  rb->ApplyParams();
  if (solid.empty()) {
    impl_->world.addRigidBody(&b, 0, 0);
  } else {
    AddObject(&b, layer);
  }
  if (!rb->isKinematic_) {
    b.setLinearVelocity(ToBt(s.velocity));
    b.setAngularVelocity(ToBt(s.angularVelocity));
    if (s.sleeping) {
      b.setActivationState(ISLAND_SLEEPING);
      SetFlag(b, kJustAsleep, true);
    }
  }
  for (Collider* c : triggers) {
    c->object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c->object_;
    o.setCollisionShape(c->shape_.get());
    o.setUserPointer(c);
    o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o.setActivationState(DISABLE_DEACTIVATION);
    o.setWorldTransform(t * btTransform(btQuaternion::getIdentity(), ToBt(c->offset_)));
    AddObject(&o, layer);
  }
  rb->WriteTransform();
}

// ---- Stepping ----------------------------------------------------------------------------

void PhysicsWorld::Teleport(Rigidbody& rb, Vec3 p, Quat q) {
  btRigidBody& b = *rb.body_;
  btTransform t = b.getWorldTransform();
  t.setOrigin(ToBt(p));
  if (rb.fixedOrientation_) {
    rb.visual_ = q.Normalized();
  } else {
    t.setRotation(ToBt(q.Normalized()));
  }
  b.setCenterOfMassTransform(t);
  b.setInterpolationWorldTransform(t);
  if (!rb.isKinematic_) b.activate(true);
  RefreshAabb(b);
}

void PhysicsWorld::SyncFromTransforms(bool statics) {
  for (Rigidbody* rb : bodies_) {
    if (!rb->body_) continue;
    const Transform& t = rb->transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (p == rb->lastPos_ && q == rb->lastRot_) continue;
    Teleport(*rb, p, q);
    rb->lastPos_ = p;
    rb->lastRot_ = q;
  }
  if (!statics) return;
  for (Collider* c : colliders_) {
    if (!c->object_ || c->body_) continue;
    const Transform& t = c->transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (p == c->lastPos_ && q == c->lastRot_) continue;
    c->object_->setWorldTransform(btTransform(ToBt(q), ToBt(p)) *
                                  btTransform(btQuaternion::getIdentity(), ToBt(c->offset_)));
    RefreshAabb(*c->object_);
    c->lastPos_ = p;
    c->lastRot_ = q;
  }
}

void PhysicsWorld::SyncToTransforms() {
  for (Rigidbody* rb : bodies_)
    if (rb->body_) rb->WriteTransform();
}

void PhysicsWorld::FixedStep(double dt) {
  if (ending_) return;
  if (!(dt > 0) || !std::isfinite(dt)) {
    Log::Warning("PhysicsWorld: ignoring step of " + std::to_string(dt) + " s");
    return;
  }
  const int n = std::max(1, subSteps);
  const double h = dt / n;
  Build();
  SyncFromTransforms(true);
  for (Collider* c : colliders_) ApplyMaterial(*c);
  // Dynamic bodies moved by MovePosition jump there; kinematic ones glide over the sub-steps.
  for (Rigidbody* rb : bodies_) {
    if (!rb->moveTarget_ || !rb->body_) continue;
    if (!rb->isKinematic_) {
      Teleport(*rb, *rb->moveTarget_, rb->rotation());
      rb->moveTarget_.reset();
      rb->WriteTransform();
    } else {
      rb->moveFrom_ = rb->position();
    }
  }
  // Between sub-steps only contact handlers run: Transforms are written before they run (and
  // read back after), and once at the end, not after every sub-step.
  bool handlersRan = false;
  for (int k = 0; k < n && !ending_; ++k) {
    if (handlersRan) {  // handlers of the previous sub-step may have changed things
      Build();
      SyncFromTransforms(false);
    }
    for (Rigidbody* rb : bodies_) {
      if (!rb->body_) continue;
      btRigidBody& b = *rb->body_;
      if (rb->isKinematic_) {
        if (!rb->moveTarget_) continue;
        btTransform t = b.getWorldTransform();
        double f = double(k + 1) / n;
        t.setOrigin(ToBt(Vec3::Lerp(rb->moveFrom_, *rb->moveTarget_, f)));
        b.setWorldTransform(t);  // the solver derives the body's velocity from this move
        if (k + 1 == n) rb->moveTarget_.reset();
        continue;
      }
      if (rb->pendingForce_.SqrLength() > 0) b.applyCentralForce(ToBt(rb->pendingForce_));
      if (rb->pendingTorque_.SqrLength() > 0) b.applyTorque(ToBt(rb->pendingTorque_));
    }
    impl_->world.stepSimulation(h, 1, h);
    handlersRan = !events_.empty();
    if (handlersRan) {
      SyncToTransforms();
      Deliver();
    }
  }
  SyncToTransforms();
  for (Rigidbody* rb : bodies_) {
    rb->pendingForce_ = {};
    rb->pendingTorque_ = {};
  }
}

void PhysicsWorld::PreTick(btDynamicsWorld* w, double h) {
  static_cast<PhysicsWorld*>(w->getWorldUserInfo())->OnPreTick(h);
}

void PhysicsWorld::PostTick(btDynamicsWorld* w, double h) {
  static_cast<PhysicsWorld*>(w->getWorldUserInfo())->OnPostTick(h);
}

namespace {
void CapAngular(btRigidBody& b, double cap) {
  btVector3 w = b.getAngularVelocity();
  double len2 = w.length2();
  if (len2 > cap * cap) b.setAngularVelocity(w * (cap / std::sqrt(len2)));
}
}  // namespace

void PhysicsWorld::OnPreTick(double h) {
  for (Rigidbody* rb : bodies_) {
    btRigidBody* b = rb->body_.get();
    if (!b) continue;
    if (!rb->isKinematic_ && b->isActive()) {
      b->setLinearVelocity(b->getLinearVelocity() * (1.0 / (1.0 + rb->drag_ * h)));
      b->setAngularVelocity(b->getAngularVelocity() * (1.0 / (1.0 + rb->angularDrag_ * h)));
      CapAngular(*b, rb->maxAngularVelocity_);
    }
    rb->preStepVelocity_ = FromBt(b->getLinearVelocity());
    for (Collider* c : rb->followers_)
      c->object_->setWorldTransform(b->getWorldTransform() *
                                    btTransform(btQuaternion::getIdentity(), ToBt(c->offset_)));
  }
}

void PhysicsWorld::OnPostTick(double h) {
  for (Rigidbody* rb : bodies_) {
    btRigidBody* b = rb->body_.get();
    if (!b || rb->isKinematic_) continue;
    SetFlag(*b, kJustAsleep, false);  // this sub-step found its contacts
    if (b->isActive()) CapAngular(*b, rb->maxAngularVelocity_);
    if (!rb->fixedOrientation_) continue;
    // Turn the visual orientation by this sub-step's spin; the solver's stays identity.
    const btVector3& w = b->getAngularVelocity();
    double speed2 = w.length2();
    if (speed2 > 0) {  // turn by |w|·h about w: sin(half angle)·w/|w|, cos(half angle)
      double speed = std::sqrt(speed2);
      double half = 0.5 * speed * h;
      double s = std::sin(half) / speed;
      Quat turn{w.x() * s, w.y() * s, w.z() * s, std::cos(half)};
      rb->visual_ = (turn * rb->visual_).Normalized();
    }
    btTransform t = b->getWorldTransform();
    if (!(t.getBasis() == btMatrix3x3::getIdentity())) {
      t.setBasis(btMatrix3x3::getIdentity());
      b->setCenterOfMassTransform(t);
    }
  }
  CollectContacts();
}

// ---- Contacts ----------------------------------------------------------------------------

void PhysicsWorld::CollectContacts() {
  btCollisionDispatcher& d = impl_->dispatcher;
  std::vector<Impl::Touch>& touches = impl_->touches;
  touches.clear();
  for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    Collider* c0 = ColliderOf(o0);
    Collider* c1 = ColliderOf(o1);
    if (!c0 || !c1 || c0 == c1) continue;
    Impl::Touch t;
    t.swap = c0->id_ > c1->id_;
    t.key = t.swap ? PairKey{c1->id_, c0->id_} : PairKey{c0->id_, c1->id_};
    t.a = t.swap ? c1 : c0;
    t.b = t.swap ? c0 : c1;
    t.manifold = i;
    t.trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
    t.anyPoint = m->getNumContacts() > 0;
    t.penetrating = false;
    for (int j = 0; j < m->getNumContacts() && !t.penetrating; ++j)
      t.penetrating = m->getContactPoint(j).getDistance() <= 0;
    touches.push_back(t);
  }
  // Manifolds of one pair stay in dispatcher order, so its points keep their order.
  std::stable_sort(touches.begin(), touches.end(),
                   [](const Impl::Touch& x, const Impl::Touch& y) { return x.key < y.key; });

  auto velocityOf = [](Collider* c) { return c->body_ ? c->body_->preStepVelocity_ : Vec3{}; };
  auto exitEvent = [&](const PairKey& key, const Pair& p) {
    if (!p.toldA && !p.toldB) return;
    Event e;
    e.key = key;
    e.enter = false;
    e.trigger = p.trigger;
    e.a = p.a;
    e.b = p.b;
    e.toA = p.toldA;
    e.toB = p.toldB;
    events_.push_back(std::move(e));
  };
  // An enter carries the points and impulse of every manifold of the pair [from, to).
  auto enterEvent = [&](const PairKey& key, const Pair& p, size_t from, size_t to) {
    Event e;
    e.key = key;
    e.trigger = p.trigger;
    e.a = p.a;
    e.b = p.b;
    for (size_t k = from; k < to; ++k) {
      const btPersistentManifold* m = d.getManifoldByIndexInternal(touches[k].manifold);
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        ContactPoint cp;
        cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5);
        Vec3 n = FromBt(pt.m_normalWorldOnB);  // points from body 1 toward body 0
        cp.normal = touches[k].swap ? -n : n;
        cp.separation = pt.getDistance();
        e.contacts.push_back(cp);
        e.impulse += pt.getAppliedImpulse();
      }
    }
    e.relVel = velocityOf(touches[from].a) - velocityOf(touches[from].b);
    events_.push_back(std::move(e));
  };

  // Walk the pairs seen now and the pairs touching before together, both sorted by key: the
  // notices come out sorted by pair, an exit before an enter of the same pair.
  auto it = touching_.begin();
  size_t i = 0;
  while (i < touches.size() || it != touching_.end()) {
    if (it != touching_.end() && (i == touches.size() || it->first < touches[i].key)) {
      exitEvent(it->first, it->second);  // no manifold left
      it = touching_.erase(it);
      continue;
    }
    const PairKey key = touches[i].key;
    size_t end = i;
    bool anyPoint = false, penetrating = false, trigger = false;
    for (; end < touches.size() && touches[end].key == key; ++end) {
      anyPoint = anyPoint || touches[end].anyPoint;
      penetrating = penetrating || touches[end].penetrating;
      trigger = trigger || touches[end].trigger;
    }
    bool was = it != touching_.end() && it->first == key;
    bool touching = was ? anyPoint : penetrating;
    if (was) {
      if (touching && it->second.trigger == trigger) {
        ++it;
        i = end;
        continue;
      }
      exitEvent(it->first, it->second);  // stopped, or changed between trigger and solid
      it = touching_.erase(it);
    }
    if (touching) {
      Pair p{touches[i].a->weak_from_this(), touches[i].b->weak_from_this(), trigger, false,
             false};
      enterEvent(key, p, i, end);
      it = std::next(touching_.emplace_hint(it, key, std::move(p)));
    }
    i = end;
  }
}

void PhysicsWorld::Deliver() {
  if (events_.empty()) return;
  std::vector<Event> batch;
  batch.swap(events_);
  for (const Event& e : batch) {
    if (ending_) return;
    if (!e.enter) {
      if (e.toA) DeliverOne(e, true);
      if (e.toB) DeliverOne(e, false);
      continue;
    }
    // Each side is marked before its handlers run, so that an exit caused meanwhile (one
    // side destroyed) reaches exactly the sides that heard the enter.
    for (bool toA : {true, false}) {
      auto it = touching_.find(e.key);
      if (it == touching_.end()) break;  // the pair ended before this side heard of it
      (toA ? it->second.toldA : it->second.toldB) = true;
      if (!DeliverOne(e, toA)) {
        it = touching_.find(e.key);
        if (it != touching_.end()) (toA ? it->second.toldA : it->second.toldB) = false;
      }
    }
  }
}

bool PhysicsWorld::DeliverOne(const Event& e, bool toA) {
  auto selfC = (toA ? e.a : e.b).lock();
  auto otherC = (toA ? e.b : e.a).lock();
  if (!selfC || selfC->destroyed()) return false;
  if (e.enter && (!otherC || otherC->destroyed())) return false;
  GameObject& self = selfC->gameObject();
  if (self.destroyed()) return false;
  auto holdSelf = self.weak_from_this().lock();  // keeps the object while its handlers run
  std::shared_ptr<GameObject> holdOther;
  Collision col;
  if (otherC) {
    GameObject& other = otherC->gameObject();
    holdOther = other.weak_from_this().lock();
    col.other = &other;
    col.otherTag = other.tag();
    col.otherLayer = other.layer();
  }
  col.contacts = e.contacts;
  if (!toA)
    for (ContactPoint& cp : col.contacts) cp.normal = -cp.normal;
  col.impulse = e.impulse;
  col.relativeVelocity = toA ? e.relVel : -e.relVel;
  std::vector<std::shared_ptr<Component>> comps = self.components();
  for (auto& comp : comps) {
    if (self.destroyed() || ending_) break;
    if (comp->destroyed() || !comp->isActiveAndEnabled()) continue;
    if (e.trigger) {
      e.enter ? comp->OnTriggerEnter(col) : comp->OnTriggerExit(col);
    } else {
      e.enter ? comp->OnCollisionEnter(col) : comp->OnCollisionExit(col);
    }
  }
  return true;
}

void PhysicsWorld::SendExitsFor(Collider& c, bool notify) {
  std::vector<std::pair<PairKey, Pair>> gone;
  for (auto it = touching_.begin(); it != touching_.end();) {
    if (it->first.first == c.id_ || it->first.second == c.id_) {
      gone.emplace_back(it->first, std::move(it->second));
      it = touching_.erase(it);
    } else {
      ++it;
    }
  }
  if (!notify || ending_ || scene_.ended()) return;
  // The leaving collider is still alive here (it is being disabled or destroyed), so the
  // other side hears of it with a valid `other`.
  for (auto& [key, p] : gone) {
    Event e;
    e.key = key;
    e.enter = false;
    e.trigger = p.trigger;
    e.a = p.a;
    e.b = p.b;
    // The leaving side hears it too while it still has active components (a disabled
    // collider on an active object); a deactivated or dying object's components do not.
    if (p.toldA) DeliverOne(e, true);
    if (p.toldB) DeliverOne(e, false);
  }
}

// ---- Queries -----------------------------------------------------------------------------

void PhysicsWorld::PrepareQuery() {
  Build();
  SyncFromTransforms(true);
}

double PhysicsWorld::SurfaceDistance(const Collider& c, Vec3 p) const {
  const btCollisionShape* s = c.shape_.get();
  if (!s) return kInfinity;
  btTransform t;
  if (c.object_) {
    t = c.object_->getWorldTransform();
  } else if (c.body_ && c.body_->body_) {
    t = c.body_->body_->getWorldTransform() *
        btTransform(btQuaternion::getIdentity(), ToBt(c.offset_));
  } else {
    return kInfinity;
  }
  btVector3 local = t.invXform(ToBt(p));
  switch (s->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      return local.length() - static_cast<const btSphereShape*>(s)->getRadius();
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 half = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      btVector3 q = local.absolute() - half;
      btVector3 out(std::max(q.x(), 0.0), std::max(q.y(), 0.0), std::max(q.z(), 0.0));
      return out.length() + std::min(std::max({q.x(), q.y(), q.z()}), 0.0);
    }
    case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
      TriangleDistance cb;
      cb.p = local;
      btVector3 big(kFarDistance * 10, kFarDistance * 10, kFarDistance * 10);
      static_cast<const btConcaveShape*>(s)->processAllTriangles(&cb, -big, big);
      return cb.best;
    }
    default:
      return kInfinity;
  }
}

std::vector<RaycastHit> PhysicsWorld::Cast(Vec3 origin, double radius, Vec3 dir, double maxDist,
                                           uint32_t layerMask, bool hitTriggers,
                                           bool closestOnly) {
  std::vector<RaycastHit> out;
  double len = dir.Length();
  if (!Finite(origin) || !Finite(dir) || !(radius >= 0) || !std::isfinite(radius) ||
      std::isnan(maxDist) || maxDist < 0) {
    Log::Warning("PhysicsWorld: ignoring a cast with bad arguments");
    return out;
  }
  if (!(len > 0)) return out;
  PrepareQuery();
  const Vec3 d = dir / len;
  const double reach = std::min(maxDist, kFarDistance);
  const Vec3 end = origin + d * reach;

  // A hit, before sorting; colliders the cast starts in are skipped.
  struct Found {
    double dist;
    Vec3 point, normal;
    Collider* c;
  };
  struct Filter {
    const PhysicsWorld& w;
    uint32_t mask;
    bool triggers;
    Vec3 origin;
    double radius;
    bool Accept(const btCollisionObject* o) const {
      Collider* c = ColliderOf(o);
      if (!c || !c->world_) return false;
      int layer = ValidLayer(c->gameObject().layer()) ? c->gameObject().layer() : 0;
      if (!(mask >> layer & 1u)) return false;
      return triggers || o->hasContactResponse();
    }
    bool StartsInside(const btCollisionObject* o) const {
      Collider* c = ColliderOf(o);
      if (!c->body_ || c->object_) return w.SurfaceDistance(*c, origin) < radius;
      for (Collider* s : c->body_->solid_)
        if (w.SurfaceDistance(*s, origin) < radius) return true;
      return false;
    }
  };
  // A ray counts as starting inside when its origin is on or in the surface.
  Filter filter{*this, layerMask, hitTriggers, origin, radius > 0 ? radius : 1e-12};
  std::vector<Found> found;

  if (radius == 0) {
    struct RayCb : btCollisionWorld::RayResultCallback {
      const Filter* f;
      std::vector<Found>* found;
      btVector3 from, to;
      bool closestOnly;
      double reach;
      bool needsCollision(btBroadphaseProxy* p) const override {
        return f->Accept(static_cast<const btCollisionObject*>(p->m_clientObject));
      }
      btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
        const btCollisionObject* o = r.m_collisionObject;
        if (f->StartsInside(o)) return m_closestHitFraction;
        btVector3 n = inWorld ? r.m_hitNormalLocal
                              : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        double frac = r.m_hitFraction;
        found->push_back({frac * reach, FromBt(from.lerp(to, frac)), FromBt(n), ColliderOf(o)});
        m_collisionObject = o;
        if (closestOnly) m_closestHitFraction = std::min<double>(m_closestHitFraction, frac);
        return m_closestHitFraction;
      }
    } cb;
    cb.f = &filter;
    cb.found = &found;
    cb.from = ToBt(origin);
    cb.to = ToBt(end);
    cb.closestOnly = closestOnly;
    cb.reach = reach;
    impl_->world.rayTest(cb.from, cb.to, cb);
  } else {
    struct SweepCb : btCollisionWorld::ConvexResultCallback {
      const Filter* f;
      std::vector<Found>* found;
      bool closestOnly;
      double reach;
      bool needsCollision(btBroadphaseProxy* p) const override {
        // Skipping what the sphere starts in here also spares Bullet's costly overlap solver.
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        return f->Accept(o) && !f->StartsInside(o);
      }
      btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        btVector3 n = inWorld ? r.m_hitNormalLocal
                              : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        double frac = r.m_hitFraction;
        found->push_back({frac * reach, FromBt(r.m_hitPointLocal), FromBt(n), ColliderOf(o)});
        if (closestOnly) m_closestHitFraction = std::min<double>(m_closestHitFraction, frac);
        return m_closestHitFraction;
      }
    } cb;
    cb.f = &filter;
    cb.found = &found;
    cb.closestOnly = closestOnly;
    cb.reach = reach;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(end));
    impl_->world.convexSweepTest(&sphere, from, to, cb, 0);
  }

  std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
    return x.dist < y.dist || (x.dist == y.dist && x.c->id_ < y.c->id_);
  });
  std::vector<const Collider*> taken;  // one hit per collider, the nearest
  for (const Found& f : found) {
    if (std::find(taken.begin(), taken.end(), f.c) != taken.end()) continue;
    taken.push_back(f.c);
    RaycastHit h;
    h.point = f.point;
    h.normal = f.normal.Normalized();
    h.distance = f.dist;
    h.center = origin + d * f.dist;
    h.collider = f.c;
    h.gameObject = &f.c->gameObject();
    out.push_back(h);
    if (closestOnly) break;
  }
  return out;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 dir, double maxDist,
                                                uint32_t layerMask, bool hitTriggers) {
  auto hits = Cast(origin, 0, dir, maxDist, layerMask, hitTriggers, true);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 dir, double maxDist,
                                                 uint32_t layerMask, bool hitTriggers) {
  return Cast(origin, 0, dir, maxDist, layerMask, hitTriggers, false);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, double radius, Vec3 dir,
                                                   double maxDist, uint32_t layerMask,
                                                   bool hitTriggers) {
  if (!(radius > 0)) {
    Log::Warning("PhysicsWorld: sphere cast radius must be above 0");
    return std::nullopt;
  }
  auto hits = Cast(origin, radius, dir, maxDist, layerMask, hitTriggers, true);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(Vec3 origin, double radius, Vec3 dir,
                                                    double maxDist, uint32_t layerMask,
                                                    bool hitTriggers) {
  if (!(radius > 0)) {
    Log::Warning("PhysicsWorld: sphere cast radius must be above 0");
    return {};
  }
  return Cast(origin, radius, dir, maxDist, layerMask, hitTriggers, false);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, double radius,
                                                   uint32_t layerMask, bool hitTriggers) {
  std::vector<Collider*> out;
  if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) {
    Log::Warning("PhysicsWorld: ignoring an overlap test with bad arguments");
    return out;
  }
  PrepareQuery();
  struct AabbCb : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* p) override {
      objects.push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
      return true;
    }
  } cb;
  btVector3 r(radius, radius, radius);
  impl_->broadphase.aabbTest(ToBt(center) - r, ToBt(center) + r, cb);
  for (const btCollisionObject* o : cb.objects) {
    Collider* c = ColliderOf(o);
    if (!c || !c->world_) continue;
    int layer = ValidLayer(c->gameObject().layer()) ? c->gameObject().layer() : 0;
    if (!(layerMask >> layer & 1u) || (!hitTriggers && !o->hasContactResponse())) continue;
    std::vector<Collider*> parts{c};
    if (c->body_ && !c->object_) parts = c->body_->solid_;
    for (Collider* part : parts)
      if (SurfaceDistance(*part, center) <= radius) out.push_back(part);
  }
  std::sort(out.begin(), out.end(), [](Collider* x, Collider* y) { return x->id_ < y->id_; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace plat
