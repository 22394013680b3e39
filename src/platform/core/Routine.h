#pragma once
// Staged routines: C++20 coroutines that wait frames, seconds or fixed steps between steps.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace plat {

/// A routine body: a coroutine returning Routine. It does nothing until handed to
/// Scheduler::StartRoutine (or awaited by another routine); then it runs up to its first wait.
/// Inside, `co_await WaitFrame{}`, `WaitSeconds{s}`, `WaitSecondsRealtime{s}`,
/// `WaitFixedSteps{n}`, `WaitFixedSeconds{s}`, `WaitUntil{pred}`, or another Routine.
/// Write bodies as member or free functions taking their arguments by value: a coroutine
/// lambda's captures live in the lambda object, which must outlive the routine.
class Routine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    /// Hands control back to the awaiting routine when there is one.
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  /// True when the body has returned (or thrown), or when this holds no coroutine.
  bool done() const { return !h_ || h_.done(); }

  // Awaiting a routine runs it to completion inside the awaiting one; its exception propagates.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    return h_;
  }
  void await_resume() const {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
  }

 private:
  friend class Scheduler;
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

/// What a suspended routine waits for; filled by the wait awaiters below.
struct RoutineWait {
  enum class Kind { None, Frame, Seconds, Realtime, FixedSteps, Until };
  Kind kind = Kind::None;
  int64_t frame = 0;      ///< Frame: resume on a frame after this one
  double until = 0;       ///< Seconds / Realtime: resume once the clock reaches this
  int64_t fixedStep = 0;  ///< FixedSteps: resume once this many fixed steps have run in total
  bool unscaled = false;  ///< also resumes at time scale 0 (Realtime waits always do)
  std::function<bool()> predicate;  ///< Until: resume on the first frame it returns true
};

namespace detail {
/// Records the wait of the routine the scheduler is running now (see Scheduler.cpp).
void SuspendCurrentRoutine(std::coroutine_handle<> leaf, RoutineWait wait);
/// Whole fixed steps covering `seconds` at the current fixed step, counted exactly.
int64_t FixedStepsFor(double seconds);
}  // namespace detail

/// Resumes on the next frame; at time scale 0 it waits for time to run again, unless
/// `unscaled` (menus that animate while the game is paused).
struct WaitFrame {
  bool unscaled = false;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

/// Resumes once `seconds` of scaled frame time have passed (never in the same frame).
struct WaitSeconds {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

/// Resumes once `seconds` of unscaled frame time have passed; runs at time scale 0.
struct WaitSecondsRealtime {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

/// Resumes in the fixed-step phase after `steps` more fixed steps; 0 or less continues at once.
struct WaitFixedSteps {
  int64_t steps = 1;
  bool await_ready() const noexcept { return steps <= 0; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

/// Simulation-time wait: the whole fixed steps that make up `seconds` (rounded up), so the
/// outcome never depends on the frame rate.
struct WaitFixedSeconds {
  double seconds = 0;
  bool await_ready() const noexcept { return detail::FixedStepsFor(seconds) <= 0; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

/// Checks `predicate` every frame (first on the next frame; not while time scale is 0) and
/// resumes when it is true.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate || predicate(); }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

}  // namespace plat
