#pragma once
// Delayed calls and staged routines, both tied to an owner object.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Routine.h"

namespace plat {

class GameObject;

/// Names one started routine; empty when the routine finished during StartRoutine.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

/// Runs delayed calls and routines for the Engine. Delayed calls use scaled time. A call whose
/// owner is destroyed never fires (an object marked by Scene::Destroy lives, and keeps its calls
/// and routines, until the end of that frame); an inactive owner's calls still fire (they belong
/// to the object, not to its activity). Routines stop (their frames are destroyed) when their
/// owner is destroyed or deactivated. A null owner means "owned by nobody": it always runs.
/// Time scale 0 freezes delayed calls and every routine wait except WaitSecondsRealtime and
/// unscaled frames.
class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Calls `fn` once `delay` scaled seconds from now (a delay of 0 fires in this frame's
  /// delayed-call phase, or the next one when asked from inside it).
  void Invoke(GameObject* owner, std::string name, double delay, std::function<void()> fn);
  /// Like Invoke, then again every `rate` seconds until cancelled (rate > 0).
  void InvokeRepeating(GameObject* owner, std::string name, double delay, double rate,
                       std::function<void()> fn);
  /// Cancels the owner's pending calls with this name, or all of the owner's calls.
  void CancelInvoke(GameObject* owner, const std::string& name);
  void CancelInvoke(GameObject* owner);
  /// True when the owner has a pending call with this name.
  bool IsInvoking(GameObject* owner, const std::string& name) const;

  /// Starts `routine` now, running it up to its first wait. An owner that is destroyed or
  /// inactive refuses the routine (logged) and the handle is empty.
  RoutineHandle StartRoutine(GameObject* owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines(GameObject* owner);
  /// True while the routine has not finished nor been stopped.
  bool IsRunning(RoutineHandle handle) const;
  /// Routines still running (stopped ones excluded).
  size_t RoutineCount() const;

  /// Frame phase: due delayed calls, then routines waiting on frames or seconds.
  void RunFrame();
  /// Fixed-step phase: routines waiting on fixed steps.
  void RunFixedStep();
  /// Drops every call and routine.
  void Clear();

 private:
  friend void detail::SuspendCurrentRoutine(std::coroutine_handle<>, RoutineWait);
  struct Call;
  struct Entry;
  static bool OwnerAlive(const std::weak_ptr<GameObject>& owner, bool hasOwner);
  bool OwnerKeepsRoutine(const Entry& e) const;
  void Resume(Entry& e);
  void RunInvokes();
  void RunRoutines(bool fixedPhase);
  void Cleanup();

  static Entry* current_;  // the routine being resumed; wait awaiters record into it
  std::vector<std::unique_ptr<Call>> calls_;
  std::vector<std::unique_ptr<Entry>> routines_;
  uint64_t nextId_ = 1;
  uint64_t nextCallSeq_ = 1;
  int depth_ = 0;  // > 0 while a pass or a routine runs: removals wait for Cleanup
};

}  // namespace plat
