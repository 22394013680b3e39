#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
#include <cstdint>

#include "platform/core/Math.h"

namespace plat {

class GameObject;

/// Local position, rotation and scale, with world-space accessors that follow the parents.
/// World position and rotation are kept once worked out, until this object, one of its parents
/// or its place in the tree changes (the same numbers, worked out once).
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Invalidate();
  }
  void SetLocalRotation(Quat q) {
    localRotation_ = q;
    Invalidate();
  }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Invalidate();
  }

  /// World position, rotation and (lossy) scale through every parent.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);

  /// Converts a point or direction between this object's space and world space.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const;

  /// The object's forward (+z), right (+x) and up (+y) axes in world space.
  Vec3 forward() const { return rotation().Rotate({0, 0, 1}); }
  Vec3 right() const { return rotation().Rotate({1, 0, 0}); }
  Vec3 up() const { return rotation().Rotate({0, 1, 0}); }

  GameObject& gameObject() const { return owner_; }

  /// Forgets the kept world pose of this object and every descendant (the tree changed).
  void Invalidate();
  /// How often the world pose may have changed so far (this object's, a parent's, or its place
  /// in the tree): the same count means the same pose.
  uint64_t changes() const { return changes_; }

 private:
  GameObject& owner_;
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
  mutable bool positionKept_ = false, rotationKept_ = false;
  uint64_t changes_ = 0;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
};

}  // namespace plat
