#pragma once
// A triangle-mesh collider for static geometry.
#include <vector>

#include "platform/physics/Collider.h"

namespace plat {

/// A surface made of triangles in the object's local space. Only static meshes are supported:
/// on an object with a moving Rigidbody the mesh is logged and left out of the body.
/// Spheres rolling over a mesh can catch on inner edges; prefer boxes for flat beds.
class MeshCollider : public Collider {
 public:
  /// Sets the triangles: three corners per triangle. A count that is not a multiple of three,
  /// or a non-finite corner, is logged and the mesh left unchanged.
  void SetTriangles(std::vector<Vec3> corners);
  const std::vector<Vec3>& triangles() const { return corners_; }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;

 private:
  std::vector<Vec3> corners_;
};

}  // namespace plat
