#pragma once
// Base of everything attached to a scene object, with the usual lifecycle.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Collision.h"
#include "platform/core/Scheduler.h"

namespace plat {

class GameObject;
class Scene;
class Transform;

/// A behaviour or a piece of data attached to one GameObject. The object owns it.
/// Lifecycle: Awake (once, when added or when the object is first active), OnEnable/OnDisable
/// (each time the component becomes active or inactive in the hierarchy), Start (once, before
/// its first Update), Update/LateUpdate (every frame), FixedUpdate (every fixed step),
/// OnDestroy (once, when the object or the component is destroyed).
class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;

  /// Enabled flag of the component itself; it runs only when also active in the hierarchy.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  /// True when enabled and its object is active in the hierarchy.
  bool isActiveAndEnabled() const;
  /// True once OnDestroy has run (the component may still be referenced by a handle).
  bool destroyed() const { return destroyed_; }

  // Delayed calls and routines owned by this component's object, run by Engine::Current()
  // (without an engine they log and do nothing).
  void Invoke(std::string name, double delay, std::function<void()> fn);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  /// Which per-frame callbacks a component type overrides (the scene calls only those).
  enum Phase : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllPhases = 7 };
  /// The phases of type T: a callback it cannot be shown not to override counts as overridden.
  template <class T>
  static constexpr uint8_t PhasesOf() {
    uint8_t m = 0;
    if constexpr (!requires { &T::FixedUpdate; }) m |= kFixedUpdate;
    else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
      m |= kFixedUpdate;
    if constexpr (!requires { &T::Update; }) m |= kUpdate;
    else if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kUpdate;
    if constexpr (!requires { &T::LateUpdate; }) m |= kLateUpdate;
    else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
      m |= kLateUpdate;
    return m;
  }

  // Physics notices (sent by the physics module once per physics sub-step change).
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(const Collision&) {}
  virtual void OnTriggerExit(const Collision&) {}

 private:
  friend class GameObject;
  friend class Scene;
  /// Runs one lifecycle callback; an exception is logged with the object's path and the phase.
  static void Call(Component& c, void (Component::*fn)(), const char* phase);
  GameObject* owner_ = nullptr;
  uint8_t phases_ = kAllPhases;
  // Set once the component leaves its object: a component still held by a handle keeps its
  // (destroyed) object alive, so gameObject() stays valid.
  std::shared_ptr<GameObject> ownerKeep_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
};

}  // namespace plat
