#pragma once
// A scene: a tree of objects, its per-scene systems and the caches that die with it.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SceneSystem.h"
#include "platform/store/GameContext.h"

namespace plat {

/// A tree of GameObjects with its systems (physics world, …). Several scenes may be loaded at
/// once; the Engine steps every loaded scene except those marked `manualStep` (the trajectory
/// preview's scene, stepped by hand).
class Scene {
 public:
  /// A scene of the game running now (its context is GameContext::Current()).
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  /// The game this scene belongs to: its level, profile, events, time and random streams.
  GameContext& context() const { return *context_; }

  /// Creates an active object under `parent` (nullptr: a root).
  GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
  /// Object by slash path from the roots ("Mgrs/GameMgr"), or nullptr. Inactive objects are found.
  GameObject* Find(const std::string& path) const;
  const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
  /// Every object with the tag, active ones only.
  std::vector<GameObject*> FindWithTag(const std::string& tag) const;

  /// Destroys at the end of the current frame (or at once with `DestroyImmediate`). The object,
  /// its children and components get OnDisable/OnDestroy; handles to them expire.
  void Destroy(GameObject* obj);
  void DestroyImmediate(GameObject* obj);
  void Destroy(Component* c);
  void DestroyImmediate(Component* c);
  /// Runs the end-of-frame destructions now (the Engine calls it after LateUpdate).
  void FlushDestroyed();

  /// The scene's system of type T, created on first use.
  template <class T>
  T& System() {
    auto key = std::type_index(typeid(T));
    auto it = systems_.find(key);
    if (it == systems_.end()) {
      auto sys = std::make_unique<T>(*this);
      T* raw = sys.get();
      systems_.emplace(key, std::move(sys));
      systemOrder_.push_back(raw);
      return *raw;
    }
    return static_cast<T&>(*it->second);
  }
  template <class T>
  T* FindSystem() const {
    auto it = systems_.find(std::type_index(typeid(T)));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  const std::vector<SceneSystem*>& systems() const { return systemOrder_; }

  /// Cached lookups (a manager's static Instance) that are reset when this scene ends.
  void OnEnd(std::function<void()> reset) { endCallbacks_.push_back(std::move(reset)); }

  /// When true the Engine does not step this scene; its owner calls FixedStep by hand.
  bool manualStep = false;

  // Frame phases, called by the Engine (or by hand for a manual scene).
  void FixedStep(double dt);   ///< systems, then every FixedUpdate
  void Update();               ///< Start for new components, then every Update
  void LateUpdate();
  /// Ends the scene: destroys every object, ends systems, runs the OnEnd resets.
  void End();
  bool ended() const { return ended_; }

  /// Visits every object depth-first (inactive ones included); `fn` must not change the tree.
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;

  /// Counts changes of what runs each frame: objects made, moved, (de)activated or destroyed,
  /// components added, enabled, disabled or destroyed. The phase lists are rebuilt after one.
  void NoteStructureChanged() { ++structureVersion_; }
  /// The count of such changes so far (a list of components is stale once it moved on).
  uint64_t structureVersion() const { return structureVersion_; }

 private:
  friend class GameObject;
  void NotifyLayerChanged(GameObject& obj);
  void NotifyActiveChanged(GameObject& obj, bool active);
  void NotifyDestroyed(GameObject& obj);
  /// Live, active-and-enabled components in tree order, as handles (callbacks may change the tree).
  struct Entry {
    std::weak_ptr<GameObject> obj;
    std::weak_ptr<Component> comp;
  };
  std::vector<Entry> Snapshot() const;
  /// Runs `fn` on each entry still alive and active-and-enabled (and started).
  void RunPhase(const std::vector<Entry>& entries, void (Component::*fn)(), const char* phase);
  void RunStarts(const std::vector<Entry>& entries);
  /// Brings the phase lists up to date with the tree (a walk only after a change).
  void RefreshPhases();
  /// Refreshes the lists, then (Start first when asked) runs `fn` on a copy of `list`.
  void RunListed(const std::vector<Entry>& list, void (Component::*fn)(), const char* phase,
                 bool withStarts);

  // The active-and-enabled components in tree order that override each phase, and those
  // not started yet, as of `phasesVersion_`.
  std::vector<Entry> fixedList_, updateList_, lateList_, startList_;
  uint64_t structureVersion_ = 1, phasesVersion_ = 0;
  std::vector<Entry> runScratch_, startScratch_;
  int running_ = 0;

  std::string name_;
  GameContext* context_;  // outlives the scene (held by the engine, or the primary context)
  std::vector<std::shared_ptr<GameObject>> roots_;
  std::vector<std::weak_ptr<GameObject>> pendingDestroy_;
  std::vector<std::weak_ptr<Component>> pendingComponentDestroy_;
  std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> systemOrder_;
  std::vector<std::function<void()>> endCallbacks_;
  bool ended_ = false;
};

}  // namespace plat
