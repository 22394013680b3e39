/*
 * Stores a checked list of triangle corners and bakes it, with the object's scale, into a static
 * Bullet mesh. Bullet's mesh shape only points at its triangle data, so a small subclass keeps the
 * two together under one owner.
 */
#include "platform/physics/MeshCollider.h"

#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "platform/store/Log.h"

namespace plat {

namespace {
// Holds the triangle data before the shape that refers to it is constructed.
struct MeshHolder {
  std::unique_ptr<btTriangleMesh> mesh = std::make_unique<btTriangleMesh>();
};

// A static triangle-mesh shape that owns its triangles.
class OwningMeshShape : private MeshHolder, public btBvhTriangleMeshShape {
 public:
  // Bases are built in order and destroyed in reverse, so the triangles exist before Bullet builds
  // its tree from them and outlive the shape.
  explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> m)
      : MeshHolder{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};
}  // namespace

void MeshCollider::SetTriangles(std::vector<Vec3> corners) {
  if (corners.size() % 3 != 0) {
    Log::Warning("MeshCollider: " + std::to_string(corners.size()) +
                 " corners is not a whole number of triangles; mesh unchanged");
    return;
  }
  // All corners are checked before the move, so a rejected list leaves the old mesh whole.
  for (const Vec3& v : corners) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      Log::Warning("MeshCollider: non-finite corner; mesh unchanged");
      return;
    }
  }
  corners_ = std::move(corners);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vec3 scale) const {
  // A null shape makes the world skip this collider when it builds the object.
  if (corners_.empty()) return nullptr;
  auto mesh = std::make_unique<btTriangleMesh>();
  auto at = [&](size_t i) {
    const Vec3& v = corners_[i];
    return btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z);
  };
  for (size_t i = 0; i + 2 < corners_.size(); i += 3) mesh->addTriangle(at(i), at(i + 1), at(i + 2));
  return std::make_unique<OwningMeshShape>(std::move(mesh));
}

}  // namespace plat
