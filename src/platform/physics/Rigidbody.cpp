/*
 * Holds a body's settings and state and passes them to Bullet. While no Bullet body exists,
 * `state_` or the Transform answers the getters; once the world has built one, pose, velocities
 * and sleep are read from it, and setters write both. Forces and torques gather in pending vectors
 * that PhysicsWorld::FixedStep applies in every sub-step and clears at the end, while impulses
 * change the velocity at once. Pose setters go through SetState, which ends in WriteTransform so
 * that the Transform agrees with the body. Enabling registers the body with the scene's
 * PhysicsWorld; disabling, destroying or destructing it unregisters it.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Log.h"

namespace plat {

namespace {
bool Finite(double v) { return std::isfinite(v); }
bool Finite(Vec3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // The world steps through raw Rigidbody pointers, so a body still registered has to leave before
  // its memory goes.
  if (world_) world_->Unregister(*this);
}

void Rigidbody::OnEnable() {
  if (!world_) scene().System<PhysicsWorld>().Register(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Unregister(*this);
}

void Rigidbody::OnDestroy() {
  if (world_) world_->Unregister(*this);
}

void Rigidbody::StructureChanged() {
  if (world_) world_->Invalidate(gameObject());
}

void Rigidbody::SetMass(double m) {
  // The negated comparison is also true for NaN, which `m <= 0` would let through; Finite then
  // refuses infinity.
  if (!(m > 0) || !Finite(m)) {
    Log::Warning("Rigidbody: ignoring mass " + std::to_string(m));
    return;
  }
  mass_ = m;
  // The inertia tensor depends on the mass, so both are pushed again together.
  ApplyParams();
}

void Rigidbody::SetDrag(double d) {
  if (!(d >= 0) || !Finite(d)) {
    Log::Warning("Rigidbody: ignoring drag " + std::to_string(d));
    return;
  }
  // Nothing is pushed to Bullet: OnPreTick reads the field at each sub-step. With drag 0.5 and h =
  // 0.02 the velocity is multiplied by 1 / 1.01, about 0.990.
  drag_ = d;
}

void Rigidbody::SetAngularDrag(double d) {
  if (!(d >= 0) || !Finite(d)) {
    Log::Warning("Rigidbody: ignoring angular drag " + std::to_string(d));
    return;
  }
  angularDrag_ = d;
}

void Rigidbody::SetMaxAngularVelocity(double w) {
  // Infinity is accepted and means no cap, since no squared speed exceeds it in CapAngular.
  if (!(w >= 0) || std::isnan(w)) {
    Log::Warning("Rigidbody: ignoring max angular velocity " + std::to_string(w));
    return;
  }
  maxAngularVelocity_ = w;
}

void Rigidbody::SetIsKinematic(bool on) {
  if (on == isKinematic_) return;
  isKinematic_ = on;
  // A waiting target means a glide for a kinematic body but a jump for a dynamic one, so it is not
  // carried across the switch.
  moveTarget_.reset();
  StructureChanged();
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  ApplyParams();
}

void Rigidbody::SetConstraints(int flags) {
  constraints_ = flags & RigidbodyConstraints::FreezeAll;
  ApplyParams();
  // Writing the velocities back sends them through Masked, which zeroes the components just
  // frozen; whatever speed remains wakes a dynamic body.
  SetVelocity(velocity());
  SetAngularVelocity(angularVelocity());
}

// Shift 0 tests the position flags 2, 4 and 8; shift 3 brings the rotation flags 16, 32 and 64
// down to the same bits. FreezeRotationY is 32, and 32 >> 3 = 4, so y becomes 0.
Vec3 Rigidbody::Masked(Vec3 v, int shift) const {
  int f = constraints_ >> shift;
  return {f & 2 ? 0.0 : v.x, f & 4 ? 0.0 : v.y, f & 8 ? 0.0 : v.z};
}

void Rigidbody::ApplyParams() {
  if (!body_) return;
  btRigidBody& b = *body_;
  if (!isKinematic_) {
    btVector3 inertia(0, 0, 0);
    b.getCollisionShape()->calculateLocalInertia(mass_, inertia);
    b.setMassProps(mass_, inertia);
    b.updateInertiaTensor();
  }
  // Bullet turns this acceleration into a force using the body's current mass, so it must come
  // after setMassProps.
  Vec3 g = useGravity_ && world_ ? world_->gravity() : Vec3{};
  b.setGravity(ToBt(g));
  // Masking a vector of ones gives Bullet's per-axis factors: FreezePositionY yields (1, 0, 1), so
  // the solver cannot move the body along y.
  b.setLinearFactor(ToBt(Masked({1, 1, 1}, 0)));
  b.setAngularFactor(ToBt(Masked({1, 1, 1}, 3)));
  b.setSleepingThresholds(sleepLinear_, sleepAngular_);
  b.setDamping(0, 0);  // drag is applied by the world each sub-step
}

Vec3 Rigidbody::velocity() const {
  return body_ ? FromBt(body_->getLinearVelocity()) : state_.velocity;
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (!Finite(v)) {
    Log::Warning("Rigidbody: ignoring non-finite velocity");
    return;
  }
  v = Masked(v, 0);
  state_.velocity = v;
  // A body not built yet wakes too, as a built one does (a copied sleeping state, then a shot).
  if (v.SqrLength() > 0 && !isKinematic_) state_.sleeping = false;
  if (body_ && !isKinematic_) {
    // Bullet does not wake a sleeping body when its velocity is set, so this does; a zero velocity
    // leaves a sleeper asleep.
    if (v.SqrLength() > 0) body_->activate(true);
    body_->setLinearVelocity(ToBt(v));
  }
}

Vec3 Rigidbody::angularVelocity() const {
  return body_ ? FromBt(body_->getAngularVelocity()) : state_.angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (!Finite(w)) {
    Log::Warning("Rigidbody: ignoring non-finite angular velocity");
    return;
  }
  w = Masked(w, 3);
  state_.angularVelocity = w;
  if (w.SqrLength() > 0 && !isKinematic_) state_.sleeping = false;
  if (body_ && !isKinematic_) {
    if (w.SqrLength() > 0) body_->activate(true);
    body_->setAngularVelocity(ToBt(w));
  }
}

Vec3 Rigidbody::position() const {
  if (body_) return FromBt(body_->getWorldTransform().getOrigin());
  return hasPose_ ? state_.position : transform().position();
}

Quat Rigidbody::rotation() const {
  // The solver holds a sphere body at the identity orientation, so its shown rotation comes from
  // `visual_`.
  if (body_) return fixedOrientation_ ? visual_ : FromBt(body_->getWorldTransform().getRotation());
  return hasPose_ ? state_.rotation : transform().rotation();
}

void Rigidbody::SetPosition(Vec3 p) {
  if (!Finite(p)) {
    Log::Warning("Rigidbody: ignoring non-finite position");
    return;
  }
  // Going through the full state keeps velocities and sleep, but SetState also drops pending
  // forces and any move target.
  BodyState s = GetState();
  s.position = p;
  s.sleeping = IsSleeping();
  SetState(s);
}

void Rigidbody::SetRotation(Quat q) {
  BodyState s = GetState();
  s.rotation = q.Normalized();
  SetState(s);
}

void Rigidbody::MovePosition(Vec3 p) {
  if (!Finite(p)) {
    Log::Warning("Rigidbody: ignoring non-finite move target");
    return;
  }
  moveFrom_ = position();
  // Only the last target set before a step counts. A kinematic body going from x = 0 to 1 in four
  // sub-steps passes 0.25, 0.5 and 0.75.
  moveTarget_ = p;
}

bool Rigidbody::IsSleeping() const {
  if (!body_) return state_.sleeping;
  return body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep(bool findContacts) {
  state_.velocity = {};
  state_.angularVelocity = {};
  state_.sleeping = true;
  findContacts_ = findContacts;
  if (!body_ || isKinematic_) return;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->clearForces();
  body_->setActivationState(ISLAND_SLEEPING);
  // OnPostTick clears this flag, so the contact search lasts for one sub-step.
  SetFlag(*body_, kJustAsleep, findContacts);
  // Otherwise the next step would still apply forces gathered before the body was put to rest.
  pendingForce_ = {};
  pendingTorque_ = {};
}

void Rigidbody::WakeUp() {
  state_.sleeping = false;
  findContacts_ = true;
  if (body_ && !isKinematic_) body_->activate(true);
}

void Rigidbody::SetSleepThresholds(double linear, double angular) {
  if (!(linear >= 0) || !(angular >= 0)) {
    Log::Warning("Rigidbody: ignoring negative sleep thresholds");
    return;
  }
  sleepLinear_ = linear;
  sleepAngular_ = angular;
  ApplyParams();
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  // Acting at the body's own position makes the arm zero, so no torque arises.
  AddForceAtPosition(f, position(), mode);
}

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode mode) {
  if (!Finite(f) || !Finite(worldPoint)) {
    Log::Warning("Rigidbody: ignoring non-finite force");
    return;
  }
  if (isKinematic_) return;
  Vec3 arm = worldPoint - position();
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      // Scaling by mass cancels the solver's division by it: acceleration 3 on mass 2 gives force
      // 6, and 6 / 2 is 3 again.
      Vec3 force = mode == ForceMode::Force ? f : f * mass_;
      pendingForce_ += force;
      pendingTorque_ += arm.Cross(force);
      WakeUp();
      return;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      Vec3 j = mode == ForceMode::Impulse ? f : f * mass_;
      // Waking comes first because applyImpulse changes the velocities without activating the
      // body.
      WakeUp();
      if (!body_ && world_) world_->Build();  // a body added this frame takes the impulse too
      if (body_) {
        body_->applyImpulse(ToBt(j), ToBt(arm));
        return;
      }
      state_.velocity += Masked(j / mass_, 0);  // not in a world: keep the linear part
      return;
    }
  }
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
  if (!Finite(t)) {
    Log::Warning("Rigidbody: ignoring non-finite torque");
    return;
  }
  if (isKinematic_) return;
  WakeUp();
  switch (mode) {
    case ForceMode::Force: pendingTorque_ += t; return;
    case ForceMode::Acceleration: pendingTorque_ += t * mass_; return;
    case ForceMode::Impulse:
      if (!body_ && world_) world_->Build();
      if (body_) body_->applyTorqueImpulse(ToBt(t));
      return;
    case ForceMode::VelocityChange:
      // Adds to the current spin directly, so inertia plays no part; frozen axes are masked on the
      // way.
      SetAngularVelocity(angularVelocity() + t);
      return;
  }
}

BodyState Rigidbody::GetState() const {
  BodyState s;
  s.position = position();
  s.rotation = rotation();
  s.velocity = velocity();
  s.angularVelocity = angularVelocity();
  s.sleeping = IsSleeping();
  return s;
}

void Rigidbody::SetState(const BodyState& s) {
  if (!Finite(s.position) || !Finite(s.velocity) || !Finite(s.angularVelocity)) {
    Log::Warning("Rigidbody: ignoring non-finite state");
    return;
  }
  state_ = s;
  findContacts_ = true;
  // Re-normalise only a rotation that is off: a state read with GetState copies back exactly.
  double len2 = s.rotation.Dot(s.rotation);
  state_.rotation = std::abs(len2 - 1) > 1e-12 ? s.rotation.Normalized() : s.rotation;
  state_.velocity = Masked(s.velocity, 0);
  state_.angularVelocity = Masked(s.angularVelocity, 3);
  // From here on a body not yet built takes its pose from `state_`, not from the Transform.
  hasPose_ = true;
  moveTarget_.reset();
  pendingForce_ = {};
  pendingTorque_ = {};
  if (body_) {
    btTransform t;
    t.setOrigin(ToBt(state_.position));
    if (fixedOrientation_) {
      visual_ = state_.rotation;
      t.setRotation(btQuaternion::getIdentity());
    } else {
      t.setRotation(ToBt(state_.rotation));
    }
    body_->setCenterOfMassTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms;
    // setting both makes this a jump that pushes nothing.
    body_->setInterpolationWorldTransform(t);
    body_->clearForces();
    if (!isKinematic_) {
      body_->setLinearVelocity(ToBt(state_.velocity));
      body_->setAngularVelocity(ToBt(state_.angularVelocity));
      body_->setInterpolationLinearVelocity(ToBt(state_.velocity));
      body_->setInterpolationAngularVelocity(ToBt(state_.angularVelocity));
      if (state_.sleeping) {
        body_->setActivationState(ISLAND_SLEEPING);
        SetFlag(*body_, kJustAsleep, true);
      } else {
        body_->forceActivationState(ACTIVE_TAG);
        // Restarts the resting time, so the body does not fall asleep early on time counted before
        // the state was set.
        body_->setDeactivationTime(0);
      }
    }
    // Setting the transform does not move the bounding box that pair finding goes by.
    if (world_) world_->RefreshAabb(*body_);
  }
  WriteTransform();
}

void Rigidbody::WriteTransform() {
  Transform& t = transform();
  const Vec3 p = position();
  const Quat q = rotation();
  // The same pose, bit for bit, over a Transform unchanged since: writing it again would give
  // the same numbers (a resting ball is written after every step).
  if (t.changes() == writtenChanges_ && std::memcmp(&p, &writtenPos_, sizeof p) == 0 &&
      std::memcmp(&q, &writtenRot_, sizeof q) == 0)
    return;
  t.SetPosition(p);
  t.SetRotation(q);
  // Read back instead of copied from `p`: SyncFromTransforms compares exactly with what the
  // Transform returns, and any rounding there would look like outside code moving the object and
  // cause a teleport.
  lastPos_ = t.position();
  lastRot_ = t.rotation();
  writtenPos_ = p;
  writtenRot_ = q;
  // Taken after both writes so that it counts them; a later change by other code then differs and
  // defeats the early return.
  writtenChanges_ = t.changes();
}

}  // namespace plat
