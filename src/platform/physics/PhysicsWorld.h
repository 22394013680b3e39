#pragma once
// The rigid-body world of one scene: stepping, layers, contact notices and queries (built in
// PhysicsWorld.cpp, stepped in PhysicsWorldStep.cpp, queried in PhysicsWorldQuery.cpp).
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Collision.h"
#include "platform/core/Math.h"
#include "platform/core/SceneSystem.h"
#include "platform/physics/RaycastHit.h"

class btCollisionObject;
class btDynamicsWorld;

namespace plat {

class Collider;
class Component;
class GameObject;
class Rigidbody;
class Scene;

/// One Bullet world (double precision) per scene, reached with `scene.System<PhysicsWorld>()`.
///
/// FixedStep(dt) runs `subSteps` sub-steps of exactly dt / subSteps each (no interpolation, no
/// accumulated remainder), so the same start gives the same result bit for bit. After every
/// sub-step the Transforms of moving bodies are updated and contact and trigger notices are
/// delivered, outside the solver, so handlers may destroy objects, change layers or add impulses.
///
/// Contacts use a hysteresis: a pair starts touching when one of its points has distance <= 0
/// and stops when it has no points left, so a rolling ball does not flicker on the bed.
///
/// Layers 0-31: two colliders meet when the collision table allows their layer pair. Each world
/// copies the process-wide default table when created.
class PhysicsWorld : public SceneSystem {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr uint32_t kAllLayers = 0xffffffffu;
  static constexpr double kInfinity = std::numeric_limits<double>::infinity();

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Scene& scene() const { return scene_; }

  /// Sub-steps per fixed step (1/240 s sub-steps at a 1/60 s fixed step by default). Values
  /// below 1 are treated as 1.
  int subSteps = 4;

  /// Shortcuts in stepping that give Bullet's results bit for bit (on by default; tests and
  /// benchmarks turn them off to compare).
  void SetFastPaths(bool on);
  /// Sub-steps that took the shortcut for at most one awake body (for tests and benchmarks).
  long aloneSteps() const;
  /// Sub-steps whose islands were built over the moving objects alone (tests and benchmarks).
  long islandSteps() const;

  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 g);

  /// Advances the world by dt seconds (also for scenes stepped by hand).
  void FixedStep(double dt) override;
  void OnLayerChanged(GameObject& obj) override;
  void OnSceneEnd() override;

  // Layer collision table.
  static void SetDefaultLayerCollision(int a, int b, bool collide);
  static bool DefaultLayerCollision(int a, int b);
  /// Every layer pair collides again in the default table.
  static void ResetDefaultLayerCollision();
  void SetLayerCollision(int a, int b, bool collide);
  bool LayerCollision(int a, int b) const;

  // Queries. Directions need not be unit length (a zero direction finds nothing); a query
  // never reports a collider it starts inside. Results are sorted by distance, ties by
  // creation order. `hitTriggers` defaults to true like the mainstream engine.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 dir, double maxDist = kInfinity,
                                    uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 dir, double maxDist = kInfinity,
                                     uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  /// Sweeps a sphere; hit.point is the contact point, hit.center the sphere's centre there.
  std::optional<RaycastHit> SphereCast(Vec3 origin, double radius, Vec3 dir,
                                       double maxDist = kInfinity,
                                       uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  std::vector<RaycastHit> SphereCastAll(Vec3 origin, double radius, Vec3 dir,
                                        double maxDist = kInfinity,
                                        uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  /// Colliders touching or inside the sphere, in creation order.
  std::vector<Collider*> OverlapSphere(Vec3 center, double radius,
                                       uint32_t layerMask = kAllLayers, bool hitTriggers = true);

  /// Number of colliders and bodies registered (for tools and tests).
  size_t colliderCount() const { return colliders_.size(); }
  size_t bodyCount() const { return bodies_.size(); }

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;
  struct Event;
  struct Pair {
    std::weak_ptr<Component> a, b;  // the two colliders, lower id first
    bool trigger = false;
    bool toldA = false, toldB = false;  // that side heard the enter notice (an exit is owed)
  };
  using PairKey = std::pair<uint64_t, uint64_t>;

  // Registration by the components.
  void Register(Collider& c);
  void Unregister(Collider& c, bool notify = true);
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  /// Removes the Bullet objects of `obj`; they are rebuilt before the next step or query.
  void Invalidate(GameObject& obj);

  void Build();                       // builds every registered piece not yet built
  void BuildObject(GameObject& obj);
  Rigidbody* FirstBody(GameObject& obj) const;
  void Teardown(GameObject& obj);
  void AddObject(btCollisionObject* o, int layer);
  void RefreshAabb(btCollisionObject& o);
  uint32_t LayerMaskOf(int layer) const;
  void SyncFromTransforms(bool statics);  // code moved something: teleport it
  void SyncToTransforms();
  void ApplyMaterial(Collider& c);
  void RefilterAll();

  static void PreTick(btDynamicsWorld* w, double h);
  static void PostTick(btDynamicsWorld* w, double h);
  void OnPreTick(double h);
  void OnPostTick(double h);
  void CollectContacts();
  void Deliver();
  bool DeliverOne(const Event& e, bool toA);
  void SendExitsFor(Collider& c, bool notify);
  void Teleport(Rigidbody& rb, Vec3 p, Quat q);
  void TeardownAll();

  // Queries.
  void PrepareQuery();
  std::vector<RaycastHit> Cast(Vec3 origin, double radius, Vec3 dir, double maxDist,
                               uint32_t layerMask, bool hitTriggers, bool closestOnly);
  /// Distance from a point to the collider's surface (<= 0 inside).
  double SurfaceDistance(const Collider& c, Vec3 p) const;

  Scene& scene_;
  std::unique_ptr<Impl> impl_;
  Vec3 gravity_{0, -9.81, 0};
  std::array<uint32_t, kLayerCount> layerMasks_;
  uint64_t nextId_ = 1;
  std::vector<Collider*> colliders_;  // registration order
  std::vector<Rigidbody*> bodies_;
  /// The registered bodies and colliders of one object, each in registration order.
  struct Parts {
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
  };
  /// Whose parts: building or tearing one object down never walks every collider.
  std::unordered_map<const GameObject*, Parts> parts_;
  /// The parts of `obj` (none when it has none registered).
  const Parts* PartsOf(const GameObject& obj) const;
  std::map<PairKey, Pair> touching_;
  std::vector<Event> events_;
  bool unbuilt_ = false;  // something was registered or torn down since the last Build
  bool ending_ = false;
};

}  // namespace plat
