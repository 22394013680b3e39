#pragma once
// A moving physics body driven by the world, with the controls of the mainstream engine.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class btCollisionShape;
class btRigidBody;

namespace plat {

class Collider;
class PhysicsWorld;

/// How AddForce interprets its vector.
enum class ForceMode {
  Force = 0,          ///< newtons, spread over the next fixed step (Δv = F·dt/m)
  Impulse = 1,        ///< instantaneous change of momentum (Δv = J/m)
  VelocityChange = 2, ///< instantaneous change of velocity, whatever the mass
  Acceleration = 5,   ///< like Force but independent of mass
};

/// Axes a body may not move along or turn about: bit flags combined with |, numbered like the
/// mainstream engine (`RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation`).
struct RigidbodyConstraints {
  enum : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
  };
};

/// The full dynamic state of a body, to copy a live world into another one.
struct BodyState {
  Vec3 position;
  Quat rotation;  ///< what the Transform shows (the visual orientation for spheres)
  Vec3 velocity;
  Vec3 angularVelocity;
  bool sleeping = false;
  bool operator==(const BodyState&) const = default;
};

/// A body moved by the physics world, made of the colliders on the same object (no collider:
/// it still falls, but touches nothing).
///
/// Drag: every sub-step of length h multiplies the velocity by 1 / (1 + drag·h) and the angular
/// velocity by 1 / (1 + angularDrag·h), before gravity and contacts. The angular velocity is
/// then capped at maxAngularVelocity (before and after each sub-step).
///
/// Orientation of spheres: a body whose only solid shape is a centred sphere keeps the identity
/// orientation inside the solver, so its starting rotation can never change where it goes. Its
/// Transform shows a separate visual orientation integrated from the angular velocity.
///
/// Setting the Transform (or SetPosition/SetRotation) teleports the body at the next step;
/// velocities are kept.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  double mass() const { return mass_; }
  /// Mass in kilograms; values of 0 or less are logged and ignored.
  void SetMass(double m);
  double drag() const { return drag_; }
  void SetDrag(double d);
  double angularDrag() const { return angularDrag_; }
  void SetAngularDrag(double d);
  /// Cap on the angular speed (rad/s); 7 by default like the mainstream engine.
  double maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(double w);
  /// A kinematic body is moved by code only (Transform, MovePosition) and pushes dynamic ones.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool on);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  int constraints() const { return constraints_; }
  /// Freezes axes (RigidbodyConstraints flags); frozen velocity components become 0.
  void SetConstraints(int flags);

  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  Vec3 position() const;
  /// The orientation the Transform shows (visual orientation for spheres).
  Quat rotation() const;
  /// Teleports the body (and its Transform) at once.
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  /// Kinematic: moves to `p` over the next fixed step, pushing what is in the way.
  /// Dynamic: teleports there at the next step.
  void MovePosition(Vec3 p);

  bool IsSleeping() const;
  /// Puts the body to rest at once: velocities become 0 until something wakes it. Its contacts
  /// are found once more at the next sub-step, as if it had fallen asleep there by itself;
  /// with `findContacts` false they are not (until a later Sleep() or something wakes it).
  void Sleep(bool findContacts = true);
  void WakeUp();
  /// The body falls asleep by itself after resting below both speeds for 2 s.
  void SetSleepThresholds(double linear, double angular);
  /// A sphere body's Transform turns with its spin (on by default). Off, the shown orientation
  /// keeps the rotation last set: for bodies nobody sees (the preview's copies); the physics
  /// never reads it, so where the body goes is the same either way.
  bool showsTurn() const { return showsTurn_; }
  void SetShowsTurn(bool on) { showsTurn_ = on; }
  double sleepLinearThreshold() const { return sleepLinear_; }
  double sleepAngularThreshold() const { return sleepAngular_; }

  /// Adds a force or impulse through the centre of mass; wakes the body first.
  void AddForce(Vec3 f, ForceMode mode = ForceMode::Force);
  /// Adds a force or impulse at a world point, which also turns the body; wakes it first.
  void AddForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  /// Adds a torque (or angular impulse / change, by mode); wakes the body first.
  void AddTorque(Vec3 t, ForceMode mode = ForceMode::Force);

  /// Reads and sets the full state (pose, velocities, sleep), for copying into another world.
  BodyState GetState() const;
  void SetState(const BodyState& s);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  void StructureChanged();  // rebuild before the next step
  void ApplyParams();       // pushes mass, gravity, factors, thresholds into the Bullet body
  void WriteTransform();    // shows the body pose on the Transform
  Vec3 Masked(Vec3 v, int shift) const;  // zeroes frozen axes

  PhysicsWorld* world_ = nullptr;
  uint64_t id_ = 0;
  double mass_ = 1;
  double drag_ = 0;
  double angularDrag_ = 0.05;
  double maxAngularVelocity_ = 7;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  int constraints_ = RigidbodyConstraints::None;
  double sleepLinear_ = 0.1;
  double sleepAngular_ = 0.1;

  BodyState state_;     // authoritative while no Bullet body exists
  bool hasPose_ = false;  // state_ pose is set (else it is taken from the Transform)
  bool findContacts_ = true;  // a body built asleep looks for its contacts once
  Vec3 pendingForce_;   // Force/Acceleration input for the next fixed step
  Vec3 pendingTorque_;
  std::optional<Vec3> moveTarget_;
  Vec3 moveFrom_;

  // Bullet state, owned here and managed by the world.
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCollisionShape> ownShape_;  // compound or placeholder shape
  std::vector<Collider*> solid_;                // colliders making up the body
  std::vector<Collider*> followers_;            // trigger colliders following the body
  bool fixedOrientation_ = false;
  bool showsTurn_ = true;
  Quat visual_;          // visual orientation of a sphere body
  Vec3 preStepVelocity_; // velocity before the current sub-step (relative velocity of contacts)
  Vec3 lastPos_;         // Transform pose when last written, to notice code moving the object
  Quat lastRot_;
  // The body's own pose last written to the Transform, and the Transform's changes() after.
  Vec3 writtenPos_;
  Quat writtenRot_;
  uint64_t writtenChanges_ = ~uint64_t(0);
};

}  // namespace plat
