/*
 * Keeps the list of registered colliders and bodies and turns them into Bullet objects as late as
 * possible. Registering, unregistering or changing a part tears down all Bullet objects of its
 * game object and marks the world unbuilt; Build later recreates what is missing. A body's motion
 * is saved on teardown and restored on rebuild, so a shape change does not stop it. Layers become
 * the group and mask bits of each object, and materials travel in its friction, restitution and
 * user indices.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/GameContext.h"
#include "platform/store/Log.h"

// Building: the world itself, its layer table, and the Bullet objects made from the registered
// colliders and bodies. Stepping and contacts are in PhysicsWorldStep.cpp, queries in
// PhysicsWorldQuery.cpp.

namespace plat {

namespace {

// A game's layer table, which new worlds of that game start from.
struct LayerTable {
  LayerTable() { masks.fill(PhysicsWorld::kAllLayers); }
  std::array<uint32_t, PhysicsWorld::kLayerCount> masks;
};
// Returns a reference, so writing through it changes the game's own table. The constructor passes
// its scene's context instead of relying on the current one.
std::array<uint32_t, PhysicsWorld::kLayerCount>& DefaultTable(
    GameContext& context = GameContext::Current()) {
  return context.Get<LayerTable>().masks;
}

// Material combination: friction and restitution sit on each Bullet object, the combine modes
// in its user indices. These are pure functions of the two objects, so one process-wide hook
// serves every world.
PhysicMaterialCombine ModeOf(int index) {
  // Objects that were never given a material hold Bullet's -1 and fall back to Average.
  return index >= 0 && index <= 3 ? static_cast<PhysicMaterialCombine>(index)
                                  : PhysicMaterialCombine::Average;
}
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return PhysicMaterial::Combine(a->getFriction(), ModeOf(a->getUserIndex()), b->getFriction(),
                                 ModeOf(b->getUserIndex()));
}
// The bounce mode sits in the second user index, the friction mode in the first; ApplyMaterial
// writes both.
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return PhysicMaterial::Combine(a->getRestitution(), ModeOf(a->getUserIndex2()),
                                 b->getRestitution(), ModeOf(b->getUserIndex2()));
}
}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), impl_(std::make_unique<Impl>()), layerMasks_(DefaultTable(scene.context())) {
  // Bullet's combine hooks are process-wide; they are pure, so they are installed once.
  static const bool installed = [] {
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
    return true;
  }();
  (void)installed;
  // Tells Bullet's algorithm creation that the pair arrives in reverse, with the box first.
  impl_->boxSphere.m_swapped = true;
  // Bullet looks up an algorithm by the ordered pair of shape types, so both orders need an entry.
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
  // The last argument chooses the moment: true is called before each sub-step, false after it.
  w.setInternalTickCallback(&PhysicsWorld::PreTick, this, true);
  w.setInternalTickCallback(&PhysicsWorld::PostTick, this, false);
}

PhysicsWorld::~PhysicsWorld() {
  // Set first so that Register and Build refuse to work while the world is taken apart.
  ending_ = true;
  TeardownAll();
}

void PhysicsWorld::OnSceneEnd() {
  ending_ = true;
  // The destructor tears down again later and then finds empty lists.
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
    // Without this a component that outlives the world would call into it from its own cleanup.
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
  parts_.clear();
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
  // Both rows are written so the table stays symmetric: for layers 2 and 5, row 2 gets bit 5 and
  // row 5 gets bit 2.
  if (collide) {
    t[a] |= 1u << b;
    t[b] |= 1u << a;
  } else {
    t[a] &= ~(1u << b);
    t[b] &= ~(1u << a);
  }
}

// An invalid layer answers false and is never used as an index.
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
  // Looking at row a is enough, because a and b change together. Nothing is refiltered when the
  // bit already had this value.
  if (layerMasks_[a] != before) RefilterAll();
}

bool PhysicsWorld::LayerCollision(int a, int b) const {
  return ValidLayer(a) && ValidLayer(b) && (layerMasks_[a] >> b & 1u);
}

uint32_t PhysicsWorld::LayerMaskOf(int layer) const {
  // An invalid layer takes the row of layer 0, in line with the group bit AddObject and
  // OnLayerChanged fall back to.
  return ValidLayer(layer) ? layerMasks_[layer] : layerMasks_[0];
}

void PhysicsWorld::AddObject(btCollisionObject* o, int layer) {
  if (!ValidLayer(layer)) {
    Log::Warning("PhysicsWorld: layer " + std::to_string(layer) + " is outside 0-31, using 0");
    layer = 0;
  }
  // One bit per layer, so layer 3 is group 8. The shift is unsigned because layer 31 uses the top
  // bit.
  int group = static_cast<int>(1u << layer);
  int mask = static_cast<int>(LayerMaskOf(layer));
  // Solve contacts only once surfaces touch: a contact solved while still apart stops the
  // approach without restitution, so a ball reaching a cushion slowly would not bounce.
  o->setContactProcessingThreshold(0);
  // upcast gives null for a plain collision object, which is then added for contacts only and not
  // simulated.
  if (auto* rb = btRigidBody::upcast(o)) {
    impl_->world.addRigidBody(rb, group, mask);
  } else {
    impl_->world.addCollisionObject(o, group, mask);
  }
}

void PhysicsWorld::OnLayerChanged(GameObject& obj) {
  int layer = ValidLayer(obj.layer()) ? obj.layer() : 0;
  const Parts* parts = PartsOf(obj);
  if (!parts) return;
  auto refilter = [&](btCollisionObject* o) {
    btBroadphaseProxy* h = o ? o->getBroadphaseHandle() : nullptr;
    // An object that is not in the world has no proxy; it gets its bits from AddObject when it is
    // built.
    if (!h) return;
    h->m_collisionFilterGroup = static_cast<int>(1u << layer);
    h->m_collisionFilterMask = static_cast<int>(LayerMaskOf(layer));
    impl_->world.refreshBroadphaseProxy(o);  // drops the pairs; they are found again if allowed
    impl_->world.FiltersChanged();
  };
  for (Rigidbody* rb : parts->bodies) refilter(rb->body_.get());
  for (Collider* c : parts->colliders) refilter(c->object_.get());
}

// OnLayerChanged handles all parts of an object at once, so an object with several parts is
// visited only the first time it turns up.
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
  if (!o.getBroadphaseHandle()) return;
  impl_->world.updateSingleAabb(&o);
  if (o.isStaticObject()) impl_->world.StaticMoved();  // its place in the box grid changed
}

void PhysicsWorld::SetFastPaths(bool on) { impl_->world.fastPaths = on; }

long PhysicsWorld::aloneSteps() const { return impl_->world.aloneSteps(); }

long PhysicsWorld::islandSteps() const { return impl_->world.islandSteps(); }

void PhysicsWorld::SetGravity(Vec3 g) {
  if (!Finite(g)) {
    Log::Warning("PhysicsWorld: ignoring non-finite gravity");
    return;
  }
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  // Bullet's setGravity passes over bodies flagged BT_DISABLE_WORLD_GRAVITY, as BuildObject flags
  // them, so each body is updated on its own.
  for (Rigidbody* rb : bodies_) rb->ApplyParams();
}

// ---- Registration and building -----------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
  if (ending_ || c.world_) return;
  c.world_ = this;
  // Colliders and bodies draw from the same counter, and a collider that is enabled again gets a
  // new, higher number.
  c.id_ = nextId_++;
  c.built_ = false;
  colliders_.push_back(&c);
  parts_[&c.gameObject()].colliders.push_back(&c);
  // The whole object is torn down, since one more collider can turn a body's single shape into a
  // compound.
  Invalidate(c.gameObject());
}

void PhysicsWorld::Unregister(Collider& c, bool notify) {
  if (c.world_ != this) return;
  // Must run while the collider is still listed in its object's parts, or its Bullet object would
  // stay in the world.
  Teardown(c.gameObject());
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
  if (auto it = parts_.find(&c.gameObject()); it != parts_.end()) {
    std::erase(it->second.colliders, &c);
    // An empty entry is dropped so that the map does not keep the address of an object that may be
    // gone.
    if (it->second.colliders.empty() && it->second.bodies.empty()) parts_.erase(it);
  }
  c.world_ = nullptr;
  // Sent last, when the collider is off the lists and its world pointer is null, so code reached
  // from here finds it unregistered.
  SendExitsFor(c, notify);
}

const PhysicsWorld::Parts* PhysicsWorld::PartsOf(const GameObject& obj) const {
  auto it = parts_.find(&obj);
  return it == parts_.end() ? nullptr : &it->second;
}

// Bodies are listed in order of registration. When the first one is unregistered, the next takes
// its place at the following build.
Rigidbody* PhysicsWorld::FirstBody(GameObject& obj) const {
  const Parts* parts = PartsOf(obj);
  return parts && !parts->bodies.empty() ? parts->bodies.front() : nullptr;
}

void PhysicsWorld::Register(Rigidbody& rb) {
  if (ending_ || rb.world_) return;
  if (FirstBody(rb.gameObject()))
    Log::Warning("PhysicsWorld: '" + rb.gameObject().name() +
                 "' has a second Rigidbody; only the first one moves it");
  rb.world_ = this;
  rb.id_ = nextId_++;
  bodies_.push_back(&rb);
  parts_[&rb.gameObject()].bodies.push_back(&rb);
  Invalidate(rb.gameObject());
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
  if (rb.world_ != this) return;
  // Takes down the object's colliders as well; with no body left they come back as static ones.
  Teardown(rb.gameObject());
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
  if (auto it = parts_.find(&rb.gameObject()); it != parts_.end()) {
    std::erase(it->second.bodies, &rb);
    if (it->second.colliders.empty() && it->second.bodies.empty()) parts_.erase(it);
  }
  rb.world_ = nullptr;
}

void PhysicsWorld::Invalidate(GameObject& obj) { Teardown(obj); }

void PhysicsWorld::Teardown(GameObject& obj) {
  // Raised even when the object has no parts; Build lowers it again.
  unbuilt_ = true;
  const Parts* parts = PartsOf(obj);
  if (!parts) return;
  for (Rigidbody* rb : parts->bodies) {
    if (!rb->body_) continue;
    // Read before the body is freed: position, rotation, velocities and sleep are what the rebuilt
    // body resumes from.
    BodyState s = rb->GetState();
    rb->state_ = s;
    rb->hasPose_ = true;
    // The body goes first, then its own shape, and the colliders' shapes in the loop below, so
    // nothing is left pointing at a freed shape.
    impl_->world.removeRigidBody(rb->body_.get());
    rb->body_.reset();
    rb->ownShape_.reset();
    rb->solid_.clear();
    rb->followers_.clear();
  }
  for (Collider* c : parts->colliders) {
    if (c->object_) impl_->world.removeCollisionObject(c->object_.get());
    c->object_.reset();
    c->shape_.reset();
    c->body_ = nullptr;
    c->built_ = false;
  }
}

void PhysicsWorld::Build() {
  if (ending_ || !unbuilt_) return;
  // Loops by index because building calls out and a registration made there may grow the vector.
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (!colliders_[i]->built_) BuildObject(colliders_[i]->gameObject());
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* rb = bodies_[i];
    // Catches bodies without colliders, which the first loop cannot reach. A second Rigidbody
    // never gets a Bullet body, so without the FirstBody test its object would be rebuilt at each
    // Build.
    if (!rb->body_ && FirstBody(rb->gameObject()) == rb) BuildObject(rb->gameObject());
  }
  // Cleared last, because BuildObject starts with a Teardown that raises the flag.
  unbuilt_ = false;
}

// A static collider or a trigger has its own Bullet object. Solid colliders of a body share the
// body's, which carries the material of the first of them; for the others this does nothing.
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
  const Parts* parts = PartsOf(obj);
  if (!parts) return;
  const std::vector<Collider*> cols = parts->colliders;  // a copy: building calls out

  Transform& tr = obj.transform();
  Vec3 scale = tr.lossyScale();
  Vec3 pos = tr.position();
  Quat rot = tr.rotation();
  btTransform pose(ToBt(rot), ToBt(pos));
  for (Collider* c : cols) {
    c->shape_ = c->MakeShape(scale);
    // A centre of 0.5 at scale 2 lies 1 unit from the origin, still along the object's own axes.
    c->offset_ = {c->center_.x * scale.x, c->center_.y * scale.y, c->center_.z * scale.z};
    // Set even when MakeShape returned null, so an empty mesh is not tried again until something
    // invalidates the object.
    c->built_ = true;
    c->lastPos_ = pos;
    c->lastRot_ = rot;
    c->lastChanges_ = tr.changes();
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
      // Multiplying by the pose turns the offset with the object: offset (1, 0, 0) on an object at
      // (5, 0, 0) turned half way round about up ends at (4, 0, 0).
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
  // One shape without an offset is used directly, which lets a lone sphere remain a sphere to
  // Bullet. Several shapes, or one off centre, need a compound to hold their offsets.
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
  // Turning a centred sphere does not change its collisions, so its solver body can stay at
  // identity while the visible rotation is kept in visual_.
  rb->fixedOrientation_ = single && shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;

  // Pose: the saved state unless code moved the Transform since it was written.
  if (!rb->hasPose_ || !(rb->lastPos_ == pos) || !(rb->lastRot_ == rot)) {
    rb->state_.position = pos;
    rb->state_.rotation = rot;
    rb->hasPose_ = true;
  }
  const BodyState& s = rb->state_;
  // Bullet takes mass 0 as immovable; the kinematic flag set further down marks the body as moved
  // by code.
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
  // Bullet works out a kinematic body's velocity from the difference between these two poses, so
  // they start equal to avoid a false jump on the first step.
  b.setInterpolationWorldTransform(t);
  // The first solid collider stands for the whole body. Null makes PairFilter reject the body.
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
    // For radius 0.5 the sweep starts at 0.25 units of motion per sub-step and uses a sphere of
    // radius 0.45, slightly inside the real one.
    b.setCcdMotionThreshold(r * 0.5);
    b.setCcdSweptSphereRadius(r * 0.9);
  }
  rb->solid_ = solid;
  rb->followers_ = triggers;
  // ApplyMaterial finds the body through body_ and solid_, so both have to be set before the call
  // below.
  for (Collider* c : cols) c->body_ = rb;
  if (!solid.empty()) ApplyMaterial(*solid[0]);
  rb->ApplyParams();
  if (solid.empty()) {
    // Group and mask 0 keep the placeholder sphere from pairing with anything, while the body
    // still moves.
    impl_->world.addRigidBody(&b, 0, 0);
  } else {
    AddObject(&b, layer);
  }
  if (!rb->isKinematic_) {
    b.setLinearVelocity(ToBt(s.velocity));
    b.setAngularVelocity(ToBt(s.angularVelocity));
    // A new Bullet body starts awake, so a saved sleep has to be put back or each shape change
    // would wake the object.
    if (s.sleeping) {
      b.setActivationState(ISLAND_SLEEPING);
      SetFlag(b, kJustAsleep, rb->findContacts_);
    }
  }
  // Triggers stay out of the body's shape and get kinematic objects without contact response, so
  // they detect overlaps but push nothing.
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

}  // namespace plat
