/*
 * Fires delayed calls and resumes suspended coroutines in the frame and fixed-step phases. A
 * started routine runs at once; when it awaits, the awaiter fills a RoutineWait, and
 * SuspendCurrentRoutine stores it with the suspended coroutine in the entry current_ points to. A
 * later RunRoutines pass tests that wait and resumes the stored coroutine. Cancelling and stopping
 * only set flags; Cleanup erases the flagged items once depth_ is back to zero, so the lists never
 * shrink while a pass walks them.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/store/Log.h"

namespace plat {

// ownerKey is only compared as an address, never dereferenced, so it may outlive the object;
// whether the owner lives is asked through the weak pointer.
struct Scheduler::Call {
  std::weak_ptr<GameObject> owner;
  GameObject* ownerKey = nullptr;
  std::string name;
  double due = 0;
  double rate = 0;  // > 0: repeating
  uint64_t seq = 0;
  std::function<void()> fn;
  bool done = false;
};

struct Scheduler::Entry {
  uint64_t id = 0;
  std::weak_ptr<GameObject> owner;
  GameObject* ownerKey = nullptr;
  uint64_t deactivations = 0;  // owner's count when started
  Routine root;
  std::coroutine_handle<> leaf;  // the innermost suspended coroutine of the chain
  RoutineWait wait;
  bool finished = false;  // returned, threw, or stopped
};

namespace {
// Summed frame times drift by rounding (30 × 1/60 < 0.5); this much early counts as on time.
constexpr double kTimeSlack = 1e-9;
}  // namespace

namespace detail {

void SuspendCurrentRoutine(std::coroutine_handle<> leaf, RoutineWait wait) {
  if (!Scheduler::current_) {
    Log::Error("Routine: a wait was awaited outside a started routine; it will never resume");
    return;
  }
  // Resume emptied leaf just before running the coroutine, so a filled leaf tells it that a known
  // awaiter suspended.
  Scheduler::current_->leaf = leaf;
  Scheduler::current_->wait = std::move(wait);
}

// Rounds up, so a wait is not cut short: 0.51 s at 1/60 s is 30.6 steps and gives 31. Zero,
// negative and non-finite times give 0.
int64_t FixedStepsFor(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  double steps = seconds / Time::fixedDeltaTime();
  double nearest = std::round(steps);
  // 0.5 s at 1/60 s is 30 steps even when the division lands a hair above 30.
  if (std::abs(steps - nearest) < 1e-9 * std::max(1.0, nearest)) return int64_t(nearest);
  return int64_t(std::ceil(steps));
}

}  // namespace detail

void WaitFrame::await_suspend(std::coroutine_handle<> h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Frame;
  // RunRoutines asks for a later frame than this one, so the routine resumes in the next frame at
  // the earliest.
  w.frame = Time::frameCount();
  w.unscaled = unscaled;
  detail::SuspendCurrentRoutine(h, std::move(w));
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Seconds;
  w.frame = Time::frameCount();
  // Negative and non-finite waits become zero, which still costs one frame because of w.frame.
  w.until = Time::time() + (std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0);
  detail::SuspendCurrentRoutine(h, std::move(w));
}

void WaitSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Realtime;
  w.frame = Time::frameCount();
  w.until = Time::unscaledTime() + (std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0);
  detail::SuspendCurrentRoutine(h, std::move(w));
}

void WaitFixedSteps::await_suspend(std::coroutine_handle<> h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::FixedSteps;
  // An absolute target: with 12 steps run and 3 asked for, the wait is over once the count reaches
  // 15.
  w.fixedStep = Time::fixedStepCount() + steps;
  detail::SuspendCurrentRoutine(h, std::move(w));
}

void WaitFixedSeconds::await_suspend(std::coroutine_handle<> h) const {
  // The step count is fixed here from the current step length; a later SetFixedDeltaTime does not
  // change it.
  WaitFixedSteps{detail::FixedStepsFor(seconds)}.await_suspend(h);
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.frame = Time::frameCount();
  w.predicate = predicate;
  detail::SuspendCurrentRoutine(h, std::move(w));
}

// Shared by all Schedulers and null outside Resume, which is how an await outside a started
// routine is noticed.
Scheduler::Entry* Scheduler::current_ = nullptr;

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { Clear(); }

// hasOwner tells "owned by nobody" from "owner gone", since the weak pointer locks to null in both
// cases.
bool Scheduler::OwnerAlive(const std::weak_ptr<GameObject>& owner, bool hasOwner) {
  if (!hasOwner) return true;
  auto o = owner.lock();
  return o && !o->destroyed();
}

// ---- delayed calls ----

void Scheduler::Invoke(GameObject* owner, std::string name, double delay,
                       std::function<void()> fn) {
  InvokeRepeating(owner, std::move(name), delay, 0, std::move(fn));
}

void Scheduler::InvokeRepeating(GameObject* owner, std::string name, double delay, double rate,
                                std::function<void()> fn) {
  if (!fn) return;
  if (owner && owner->destroyed()) return;  // would never fire
  if (!std::isfinite(delay) || delay < 0) delay = 0;
  // A rate of 0 marks a single call, which Invoke relies on; a negative or non-finite rate
  // therefore fires once.
  if (!std::isfinite(rate) || rate < 0) rate = 0;
  auto c = std::make_unique<Call>();
  if (owner) c->owner = owner->weak_from_this();
  c->ownerKey = owner;
  c->name = std::move(name);
  c->due = Time::time() + delay;
  c->rate = rate;
  c->seq = nextCallSeq_++;
  c->fn = std::move(fn);
  calls_.push_back(std::move(c));
}

void Scheduler::CancelInvoke(GameObject* owner, const std::string& name) {
  for (auto& c : calls_)
    if (c->ownerKey == owner && c->name == name) c->done = true;
  Cleanup();
}

void Scheduler::CancelInvoke(GameObject* owner) {
  for (auto& c : calls_)
    if (c->ownerKey == owner) c->done = true;
  Cleanup();
}

bool Scheduler::IsInvoking(GameObject* owner, const std::string& name) const {
  for (auto& c : calls_)
    if (!c->done && c->ownerKey == owner && c->name == name && OwnerAlive(c->owner, owner))
      return true;
  return false;
}

// Relies on RunFrame holding depth_ above zero: the raw pointers in due stay valid because Cleanup
// erases nothing meanwhile, and growth of calls_ moves only the unique_ptrs. Calls due at the same
// time fire in the order they were scheduled.
void Scheduler::RunInvokes() {
  // Calls added while firing wait for the next frame; due ones fire in time order.
  std::vector<Call*> due;
  for (auto& c : calls_)
    if (!c->done && c->due <= Time::time() + kTimeSlack) due.push_back(c.get());
  std::sort(due.begin(), due.end(), [](Call* a, Call* b) {
    return a->due != b->due ? a->due < b->due : a->seq < b->seq;
  });
  for (Call* c : due) {
    if (c->done) continue;  // cancelled by an earlier call
    if (!OwnerAlive(c->owner, c->ownerKey != nullptr)) {
      c->done = true;
      continue;
    }
    if (c->rate > 0) {
      // Counts from the planned time, not from now, so the rhythm does not drift. A late call
      // catches up one firing per frame: due 1.0, rate 0.1 and time 1.35 fires now and moves to
      // 1.1, which is due again next frame.
      c->due += c->rate;
    } else {
      // Set before fn runs, so IsInvoking is already false inside it, and a throwing call is not
      // tried again.
      c->done = true;
    }
    try {
      c->fn();
    } catch (const std::exception& e) {
      Log::Error("Delayed call " + c->name + " failed: " + e.what());
    } catch (...) {
      Log::Error("Delayed call " + c->name + " failed");
    }
  }
}

// ---- routines ----

RoutineHandle Scheduler::StartRoutine(GameObject* owner, Routine routine) {
  if (routine.done()) return {};
  if (owner && (owner->destroyed() || !owner->activeInHierarchy())) {
    Log::Warning("StartRoutine: " + owner->path() + " is inactive or destroyed; not started");
    return {};
  }
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  if (owner) {
    e->owner = owner->weak_from_this();
    e->deactivations = owner->deactivationCount();
  }
  e->ownerKey = owner;
  e->leaf = routine.h_;
  e->root = std::move(routine);
  Entry& ref = *e;
  routines_.push_back(std::move(e));
  Resume(ref);
  // Worked out before Cleanup, which may destroy the entry ref points to.
  RoutineHandle handle = ref.finished ? RoutineHandle{} : RoutineHandle{ref.id};
  Cleanup();
  return handle;
}

// A routine that stops itself runs on to its next suspension; its frame is destroyed by a later
// Cleanup. An empty handle matches nothing, as ids start at 1.
void Scheduler::StopRoutine(RoutineHandle handle) {
  for (auto& e : routines_)
    if (e->id == handle.id) e->finished = true;
  Cleanup();
}

void Scheduler::StopAllRoutines(GameObject* owner) {
  for (auto& e : routines_)
    if (e->ownerKey == owner) e->finished = true;
  Cleanup();
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  for (auto& e : routines_)
    if (e->id == handle.id) return !e->finished && OwnerKeepsRoutine(*e);
  return false;
}

size_t Scheduler::RoutineCount() const {
  size_t n = 0;
  for (auto& e : routines_) n += !e->finished && OwnerKeepsRoutine(*e);
  return n;
}

// Comparing the deactivation counts catches an owner that was switched off and on again between
// two passes: it is active now, but the routine still ends.
bool Scheduler::OwnerKeepsRoutine(const Entry& e) const {
  if (!e.ownerKey) return true;
  auto o = e.owner.lock();
  return o && !o->destroyed() && o->activeInHierarchy() &&
         o->deactivationCount() == e.deactivations;
}

void Scheduler::Resume(Entry& e) {
  // Saved and restored because a routine may start another one, which is resumed inside this call.
  Entry* outer = current_;
  current_ = &e;
  ++depth_;
  auto leaf = std::exchange(e.leaf, {});
  e.wait = {};
  leaf.resume();
  --depth_;
  current_ = outer;
  if (e.root.done()) {
    e.finished = true;
    // The exception is logged here and goes no further, so one failing routine does not stop the
    // pass for the others.
    if (auto err = e.root.h_.promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& ex) {
        Log::Error(std::string("Routine failed: ") + ex.what());
      } catch (...) {
        Log::Error("Routine failed with an unknown exception");
      }
    }
  } else if (!e.leaf) {
    Log::Error("Routine suspended on an unknown awaiter; stopped");
    e.finished = true;
  }
}

void Scheduler::RunRoutines(bool fixedPhase) {
  size_t n = routines_.size();  // routines started now wait for their own first wait
  for (size_t i = 0; i < n; ++i) {
    // Indexing survives growth of routines_ when a resumed routine starts another; the Entry
    // itself stays where it is.
    Entry& e = *routines_[i];
    if (e.finished) continue;
    if (!OwnerKeepsRoutine(e)) {
      e.finished = true;
      continue;
    }
    const RoutineWait& w = e.wait;
    bool ready = false;
    using K = RoutineWait::Kind;
    if (fixedPhase) {
      ready = w.kind == K::FixedSteps && Time::fixedStepCount() >= w.fixedStep;
    } else if (w.frame < Time::frameCount() &&
               (Time::timeScale() > 0 || w.unscaled || w.kind == K::Realtime)) {
      // Time scale 0 freezes every wait except realtime ones.
      switch (w.kind) {
        case K::Frame: ready = true; break;
        case K::Seconds: ready = Time::time() + kTimeSlack >= w.until; break;
        case K::Realtime: ready = Time::unscaledTime() + kTimeSlack >= w.until; break;
        case K::Until:
          try {
            ready = w.predicate();
          } catch (const std::exception& ex) {
            Log::Error(std::string("Routine wait condition failed: ") + ex.what());
            // Without this the condition would be tested, and could throw and log, again in every
            // frame.
            e.finished = true;
          }
          break;
        // Fixed-step waits end up here in the frame phase and stay suspended until the fixed one.
        default: break;
      }
    }
    if (ready) Resume(e);
  }
}

// Calls go first, so a routine waiting on a condition already sees what they changed this frame.
void Scheduler::RunFrame() {
  ++depth_;
  RunInvokes();
  RunRoutines(false);
  --depth_;
  Cleanup();
}

void Scheduler::RunFixedStep() {
  ++depth_;
  RunRoutines(true);
  --depth_;
  Cleanup();
}

// From inside a pass this only flags everything; the passes skip flagged items, and the outermost
// one erases them.
void Scheduler::Clear() {
  for (auto& c : calls_) c->done = true;
  for (auto& e : routines_) e->finished = true;
  Cleanup();
}

void Scheduler::Cleanup() {
  if (depth_ > 0) return;
  ++depth_;  // destroying a frame runs destructors that may call back in
  // Finished entries are moved out and the null slots erased before any of their frames is
  // destroyed, so a destructor that calls back walks a list without null pointers.
  std::vector<std::unique_ptr<Entry>> dead;
  for (auto& e : routines_)
    if (e->finished) dead.push_back(std::move(e));
  std::erase(routines_, nullptr);
  std::erase_if(calls_, [](auto& c) { return c->done; });
  dead.clear();
  --depth_;
}

}  // namespace plat
