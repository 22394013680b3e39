/*
 * Holds the settings common to all colliders and ties registration with the physics world to the
 * component's enabling and disabling. The world pointer is set only while registered, so each call
 * to the world tests it first, and repeated calls do nothing.
 */
#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace plat {

Collider::Collider() : material_(DefaultMaterial()) {}

Collider::~Collider() {
  // Destroyed without OnDisable: leave the world quietly, the object is half gone.
  if (world_) world_->Unregister(*this, false);
}

const std::shared_ptr<PhysicMaterial>& Collider::DefaultMaterial() {
  // One instance serves the whole process, so editing its values affects each collider that has no
  // material of its own.
  static const std::shared_ptr<PhysicMaterial> kDefault = [] {
    auto m = std::make_shared<PhysicMaterial>();
    m->name = "Default";
    return m;
  }();
  return kDefault;
}

void Collider::SetIsTrigger(bool on) {
  if (on == isTrigger_) return;
  isTrigger_ = on;
  ShapeChanged();
}

void Collider::SetCenter(Vec3 c) {
  if (c == center_) return;
  center_ = c;
  ShapeChanged();
}

void Collider::SetMaterial(std::shared_ptr<PhysicMaterial> m) {
  // Needs no ShapeChanged, since the material is not part of the shape.
  material_ = m ? std::move(m) : DefaultMaterial();
}

void Collider::ShapeChanged() {
  if (world_) world_->Invalidate(gameObject());
}

void Collider::OnEnable() {
  if (!world_) scene().System<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Unregister(*this);
}

void Collider::OnDestroy() {
  if (world_) world_->Unregister(*this);
}

}  // namespace plat
