#pragma once
// Base of the shapes that take part in physics: solid surfaces or trigger zones.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicMaterial.h"

class btCollisionObject;
class btCollisionShape;

namespace plat {

class PhysicsWorld;
class Rigidbody;

/// A collision shape on a scene object. Without a Rigidbody on the same object it is static
/// (it follows its Transform when moved by code); with one, it moves with that body. A trigger
/// reports OnTriggerEnter/Exit instead of pushing anything. Shape changes take effect at the
/// next physics step or query.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on);
  /// Offset of the shape from the object's origin, in the object's local space.
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 c);
  /// The surface material; a shared default (friction 0.6, no bounce) when none was set.
  const std::shared_ptr<PhysicMaterial>& material() const { return material_; }
  /// Shares `m` with this collider; nullptr restores the default.
  void SetMaterial(std::shared_ptr<PhysicMaterial> m);
  /// The Rigidbody moving this collider, or nullptr when it is static (as of the last step).
  Rigidbody* attachedRigidbody() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The default material used by colliders without their own.
  static const std::shared_ptr<PhysicMaterial>& DefaultMaterial();

 protected:
  Collider();
  /// Builds the Bullet shape with the object's scale applied (world size = size × scale).
  virtual std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const = 0;
  /// Tells the world the shape changed; it is rebuilt before the next step or query.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;  // set while registered with a world
  uint64_t id_ = 0;                // registration number, orders pairs and results
  bool isTrigger_ = false;
  Vec3 center_;
  std::shared_ptr<PhysicMaterial> material_;
  // Bullet state, owned here and managed by the world.
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // own object: static, or a trigger following a body
  Rigidbody* body_ = nullptr;                  // body this collider is part of or follows
  Vec3 offset_;                                // centre scaled, relative to the body or object
  bool built_ = false;
  Vec3 lastPos_;  // Transform pose when last synced, to notice code moving a static collider
  Quat lastRot_;
  uint64_t lastChanges_ = ~uint64_t(0);  // the Transform's changes() then
};

}  // namespace plat
