#pragma once
// A box collider.
#include "platform/physics/Collider.h"

namespace plat {

/// An axis-aligned box (in the object's space) of full edge lengths `size` around the centre.
class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }
  /// Sets the edge lengths; a non-positive edge is logged and the size left unchanged.
  void SetSize(Vec3 s);
  bool sharpEdges() const { return sharpEdges_; }
  /// Sharp edges: the box has no rounding margin, so a sphere meets its edges exactly there.
  void SetSharpEdges(bool on);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;

 private:
  Vec3 size_{1, 1, 1};
  bool sharpEdges_ = false;
};

}  // namespace plat
