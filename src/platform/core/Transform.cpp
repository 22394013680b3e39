/*
 * Works out world poses by walking up the parents and converts points between local and world
 * space. Position and rotation are kept after the first read; the setters store local values and
 * then call Invalidate, which makes the whole subtree work them out again.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace plat {

namespace {
Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// Component-wise division; a zero scale axis maps to zero instead of infinity.
Vec3 Div(Vec3 a, Vec3 b) {
  auto d = [](double p, double q) { return q == 0 ? 0.0 : p / q; };
  return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
const Transform* ParentOf(const GameObject& o) {
  return o.parent() ? &o.parent()->transform() : nullptr;
}
}  // namespace

Vec3 Transform::position() const {
  if (!positionKept_) {
    const Transform* p = ParentOf(owner_);
    worldPosition_ = p ? p->TransformPoint(localPosition_) : localPosition_;
    positionKept_ = true;
  }
  return worldPosition_;
}

Quat Transform::rotation() const {
  if (!rotationKept_) {
    const Transform* p = ParentOf(owner_);
    // Normalized so that rounding does not build up along a deep chain of parents.
    worldRotation_ = p ? (p->rotation() * localRotation_).Normalized() : localRotation_;
    rotationKept_ = true;
  }
  return worldRotation_;
}

// Visits the whole subtree even where nothing is kept, because changes_ must rise for every
// descendant too.
void Transform::Invalidate() {
  positionKept_ = rotationKept_ = false;
  ++changes_;
  for (auto& child : owner_.children()) child->transform().Invalidate();
}

// Multiplies axis by axis and ignores rotations, so skew under a rotated parent is not expressed.
Vec3 Transform::lossyScale() const {
  const Transform* p = ParentOf(owner_);
  return p ? Mul(p->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = ParentOf(owner_);
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
  Invalidate();
}

void Transform::SetRotation(Quat world) {
  const Transform* p = ParentOf(owner_);
  localRotation_ = p ? (p->rotation().Conjugate() * world).Normalized() : world;
  Invalidate();
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, then rotate, then move: point (1,0,0) with scale 2, no rotation and position (5,0,0)
  // gives (7,0,0).
  Vec3 inParent = localPosition_ + localRotation_.Rotate(Mul(localScale_, local));
  const Transform* p = ParentOf(owner_);
  return p ? p->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* p = ParentOf(owner_);
  // The parents are undone first, the reverse of TransformPoint.
  Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
  return Div(localRotation_.Conjugate().Rotate(inParent - localPosition_), localScale_);
}

Vec3 Transform::TransformDirection(Vec3 local) const { return rotation().Rotate(local); }

}  // namespace plat
