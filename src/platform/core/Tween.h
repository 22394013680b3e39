#pragma once
// A handle to one running tween: set its delay, curve and completion, or kill it.
#include <functional>
#include <memory>

#include "platform/core/Easing.h"

namespace plat {

class GameObject;

/// The state of one tween, shared by its handles and the TweenSystem.
struct TweenState {
  std::weak_ptr<GameObject> owner;
  bool hasOwner = false;
  double duration = 0;
  double delay = 0;
  double elapsed = 0;  // seconds since creation (delay included)
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  int64_t createdFrame = 0;
  bool started = false;
  bool finished = false;  // completed or killed
  std::function<void()> begin;           // captures the start value (after the delay)
  std::function<void(double)> apply;     // sets the value for an eased progress 0..1
  std::function<void()> onComplete;
};

/// Handle to a tween made by TweenSystem. Copies refer to the same tween; an empty handle
/// (no engine, bad arguments) accepts every call and does nothing.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenState> s) : s_(std::move(s)) {}

  /// Waits `seconds` before starting; the start value is read when the delay is over.
  Tween& SetDelay(double seconds);
  Tween& SetEase(Ease ease);
  /// Runs on unscaled time, so it keeps moving at time scale 0.
  Tween& SetUnscaled(bool on = true);
  /// Called once when the tween reaches its end (also on Kill(true)), not when killed.
  Tween& OnComplete(std::function<void()> fn);
  /// Stops the tween; with `complete` it first jumps to the end value and calls OnComplete.
  void Kill(bool complete = false);
  /// True until the tween completes, is killed, or its owner is gone.
  bool IsActive() const;
  explicit operator bool() const { return s_ != nullptr; }

 private:
  std::shared_ptr<TweenState> s_;
};

}  // namespace plat
