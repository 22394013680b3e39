#pragma once
// A node of a scene: name, tag, layer, active flag, transform, children and components.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace plat {

class Scene;

/// A scene object. Objects are owned by their scene (roots) or their parent (children) and
/// are reached through raw pointers for the duration of a call, or through `std::weak_ptr`
/// handles (`handle()`) by anything that may outlive them: a handle of a destroyed object is
/// expired, so a routine or delayed call that holds one simply does nothing.
class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  int layer() const { return layer_; }
  /// Sets the layer; the physics module re-filters this object's colliders.
  void SetLayer(int layer);

  /// The object's own flag, and whether it and every parent are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  /// Activates or deactivates; components get OnEnable/OnDisable as the hierarchy changes.
  void SetActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }
  /// Weak handle for routines, delayed calls and caches that may outlive the object.
  std::weak_ptr<GameObject> handle() { return weak_from_this(); }

  GameObject* parent() const { return parent_; }
  /// Re-parents the object (nullptr: a root of its scene), keeping its local transform.
  void SetParent(GameObject* parent);
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  /// Direct child by name, or nullptr.
  GameObject* FindChild(const std::string& name) const;
  /// Descendant by a slash path relative to this object ("Pockets/LeftTop"), or nullptr.
  GameObject* Find(const std::string& path) const;
  /// Slash path from the scene root ("Mgrs/GameMgr").
  std::string path() const;

  /// Adds a component constructed with `args`; Awake (and OnEnable) run at once when active.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    c->phases_ = Component::PhasesOf<T>();
    Attach(std::move(c));
    return raw;
  }
  /// First component of type T (or derived from it), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  /// Weak handle to the first component of type T.
  template <class T>
  std::weak_ptr<T> GetComponentHandle() const {
    for (auto& c : components_)
      if (auto t = std::dynamic_pointer_cast<T>(c); t && !c->destroyed()) return t;
    return {};
  }
  /// Components of type T on this object and its descendants (inactive ones when asked).
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    auto v = GetComponentsInChildren<T>(includeInactive);
    return v.empty() ? nullptr : v.front();
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  /// True once Destroy has taken effect (the object is detached and its components are gone).
  bool destroyed() const { return destroyed_; }
  /// True from the moment Destroy is asked for until it takes effect (or after it has).
  bool destroying() const { return pendingDestroy_ || destroyed_; }
  /// How many times the object has gone from active to inactive in the hierarchy; routines
  /// compare it to stop when their owner was deactivated between two resumes.
  uint64_t deactivationCount() const { return deactivations_; }

 private:
  friend class Scene;
  friend class Component;
  void Attach(std::shared_ptr<Component> c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  // Lifecycle plumbing used by Scene.
  /// This object's active-in-hierarchy just became `active`: runs Awake/OnEnable or OnDisable
  /// for its components, then for the children whose own flag is on.
  void PropagateActive(bool active);
  /// OnDisable then OnDestroy for the subtree, detaches it; handles expire once unreferenced.
  void DestroyNow();
  /// Runs OnDisable / OnDestroy for one component and removes it.
  void DestroyComponentNow(Component& c);
  // Teardown of the subtree without detaching from the parent.
  void DisableTree();
  void DestroyTree();

  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool pendingDestroy_ = false;
  bool tearingDown_ = false;
  uint64_t deactivations_ = 0;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace plat
