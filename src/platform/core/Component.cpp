/*
 * Switches components on and off and forwards their delayed calls and routines to the current
 * engine's scheduler, filed under the owning object. OnEnable and OnDisable are paired through
 * enabledCalled_, which GameObject's activation and teardown code shares, so neither side repeats
 * a callback the other has sent. Callbacks go through Call, so one that throws does not stop the
 * loop that runs it.
 */
#include "platform/core/Component.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/store/Log.h"

namespace plat {

Transform& Component::transform() const { return owner_->transform(); }

Scene& Component::scene() const { return owner_->scene(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!owner_ || destroyed_) return;
  owner_->scene().NoteStructureChanged();
  // While the component is not awake or its object is inactive, only enabled_ changes here;
  // GameObject::PropagateActive sends OnEnable later.
  if (on && awoken_ && !enabledCalled_ && owner_->activeInHierarchy()) {
    enabledCalled_ = true;
    Call(*this, &Component::OnEnable, "OnEnable");
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    Call(*this, &Component::OnDisable, "OnDisable");
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

namespace {
Scheduler* CurrentScheduler(const Component& c, const char* what) {
  if (c.destroyed()) return nullptr;  // a gone component owns nothing any more
  Engine* e = Engine::Current();
  if (!e) Log::Error(std::string(what) + ": no engine is running");
  return e ? &e->scheduler() : nullptr;
}
}  // namespace

void Component::Invoke(std::string name, double delay, std::function<void()> fn) {
  if (auto* s = CurrentScheduler(*this, "Invoke"))
    s->Invoke(owner_, std::move(name), delay, std::move(fn));
}

void Component::CancelInvoke(const std::string& name) {
  if (auto* s = CurrentScheduler(*this, "CancelInvoke")) s->CancelInvoke(owner_, name);
}

void Component::CancelInvoke() {
  // Only the object is passed, so the scheduler cannot tell this component's calls from those of
  // its siblings.
  if (auto* s = CurrentScheduler(*this, "CancelInvoke")) s->CancelInvoke(owner_);
}

bool Component::IsInvoking(const std::string& name) const {
  // Asks the engine directly instead of using CurrentScheduler, so a query without an engine
  // answers false and logs nothing.
  Engine* e = Engine::Current();
  return e && !destroyed_ && e->scheduler().IsInvoking(owner_, name);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  auto* s = CurrentScheduler(*this, "StartRoutine");
  return s ? s->StartRoutine(owner_, std::move(routine)) : RoutineHandle{};
}

void Component::StopRoutine(RoutineHandle handle) {
  if (auto* s = CurrentScheduler(*this, "StopRoutine")) s->StopRoutine(handle);
}

void Component::StopAllRoutines() {
  if (auto* s = CurrentScheduler(*this, "StopAllRoutines")) s->StopAllRoutines(owner_);
}

// An exception ends only this callback. The flags set by the callers stand, so a callback that
// threw counts as having run and is not retried.
void Component::Call(Component& c, void (Component::*fn)(), const char* phase) {
  try {
    (c.*fn)();
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in ") + phase + " of " +
               (c.owner_ ? c.owner_->path() : std::string("?")) + ": " + e.what());
  } catch (...) {
    Log::Error(std::string("Unknown exception in ") + phase + " of " +
               (c.owner_ ? c.owner_->path() : std::string("?")));
  }
}

}  // namespace plat
