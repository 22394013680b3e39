#pragma once
// A per-scene service stepped by the scene (the physics world is one).

namespace plat {

class GameObject;

/// A service owned by one scene and driven by it: stepped once per fixed step before the
/// components' FixedUpdate, told when an object's layer changes or it is destroyed.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  /// One fixed simulation step of `dt` seconds.
  virtual void FixedStep(double dt) {}
  /// An object changed layer; colliders re-filter.
  virtual void OnLayerChanged(GameObject&) {}
  /// An object became active or inactive in the hierarchy.
  virtual void OnActiveChanged(GameObject&, bool active) {}
  /// An object is being destroyed (its components have had OnDestroy).
  virtual void OnObjectDestroyed(GameObject&) {}
  /// The scene is ending; release everything.
  virtual void OnSceneEnd() {}
};

}  // namespace plat
