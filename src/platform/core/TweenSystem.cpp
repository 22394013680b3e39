/*
 * Turns a target value and a duration into a setter call per frame. Each factory method packs its
 * work into two closures, one that captures the start value and one that writes a blended value,
 * and passes them to Add, which queues a shared state. Update ages each state, runs the first
 * closure once after the delay, then the second with the eased fraction until the end. Finished
 * states are only flagged at first and erased when the outermost Update ends, so callbacks can add
 * or clear tweens while the loop runs.
 */
#include "platform/core/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/store/Log.h"

namespace plat {

namespace {
// Summed frame times drift by rounding (10 × 0.1 < 1); this much short counts as the end.
constexpr double kTimeSlack = 1e-9;

// An expired weak pointer looks the same as one that was never set, so hasOwner tells a tween
// without an owner from one whose owner is gone.
bool OwnerAlive(const TweenState& s) {
  if (!s.hasOwner) return true;
  auto o = s.owner.lock();
  return o && !o->destroyed();
}
// Linear blend that lands exactly on `to` at the end.
template <class T>
T Blend(const T& from, const T& to, double p) {
  return p >= 1 ? to : from + (to - from) * p;
}
}  // namespace

Tween TweenSystem::Add(GameObject* owner, double duration, std::function<void()> begin,
                       std::function<void(double)> apply) {
  if (owner && owner->destroyed()) return {};
  auto s = std::make_shared<TweenState>();
  if (owner) {
    s->owner = owner->weak_from_this();
    s->hasOwner = true;
  }
  // A zero, negative or non-finite duration becomes 0. Update then ends the tween on its first run
  // past the delay and never divides by it.
  s->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
  // Update skips states made in the current frame, so a new tween is not charged for a frame time
  // that began before it existed.
  s->createdFrame = Time::frameCount();
  s->begin = std::move(begin);
  s->apply = std::move(apply);
  tweens_.push_back(s);
  return Tween(std::move(s));
}

Tween TweenSystem::Float(GameObject* owner, Getter get, Setter set, double to, double duration) {
  if (!get || !set) {
    Log::Warning("Tween: a float tween needs a getter and a setter");
    return {};
  }
  // Shared by both closures: the first fills it when the tween starts, the second reads it. The
  // start value is therefore the one found after the delay, not at this call.
  auto from = std::make_shared<double>(0);
  return Add(
      owner, duration, [from, get] { *from = get(); },
      [from, set, to](double p) { set(Blend(*from, to, p)); });
}

Tween TweenSystem::Fade(GameObject* owner, Getter get, Setter set, double to, double duration) {
  return Float(owner, std::move(get), std::move(set), std::clamp(to, 0.0, 1.0), duration);
}

namespace {
// Reaches the owner's transform at each step; the tween only runs while the owner lives.
template <class F>
std::function<void(double)> OnTransform(std::weak_ptr<GameObject> w, F f) {
  // Holding only a weak pointer keeps a queued tween from prolonging the object's life.
  return [w, f](double p) {
    if (auto o = w.lock()) f(o->transform(), p);
  };
}
}  // namespace

Tween TweenSystem::Move(GameObject& obj, Vec3 to, double duration) {
  auto from = std::make_shared<Vec3>();
  auto w = obj.weak_from_this();
  return Add(
      &obj, duration, [from, w] { if (auto o = w.lock()) *from = o->transform().position(); },
      OnTransform(w, [from, to](Transform& t, double p) { t.SetPosition(Blend(*from, to, p)); }));
}

Tween TweenSystem::LocalMove(GameObject& obj, Vec3 to, double duration) {
  auto from = std::make_shared<Vec3>();
  auto w = obj.weak_from_this();
  return Add(
      &obj, duration, [from, w] { if (auto o = w.lock()) *from = o->transform().localPosition(); },
      OnTransform(w, [from, to](Transform& t, double p) {
        t.SetLocalPosition(Blend(*from, to, p));
      }));
}

Tween TweenSystem::Scale(GameObject& obj, Vec3 to, double duration) {
  auto from = std::make_shared<Vec3>();
  auto w = obj.weak_from_this();
  return Add(
      &obj, duration, [from, w] { if (auto o = w.lock()) *from = o->transform().localScale(); },
      OnTransform(w, [from, to](Transform& t, double p) { t.SetLocalScale(Blend(*from, to, p)); }));
}

// Blends the angle as a plain number, so a start of 30 and a target of 390 passes 210 half way and
// makes a full turn.
Tween TweenSystem::RotateYaw(GameObject& obj, double degrees, double duration) {
  auto from = std::make_shared<double>(0);
  auto w = obj.weak_from_this();
  return Add(
      &obj, duration,
      [from, w] { if (auto o = w.lock()) *from = o->transform().localRotation().YawDegrees(); },
      OnTransform(w, [from, degrees](Transform& t, double p) {
        t.SetLocalRotation(Quat::Yaw(Blend(*from, degrees, p)));
      }));
}

Tween TweenSystem::Rotate(GameObject& obj, Quat to, double duration) {
  auto from = std::make_shared<Quat>();
  auto w = obj.weak_from_this();
  // The last step writes `to` itself, so it has to be of unit length already.
  to = to.Normalized();
  return Add(
      &obj, duration, [from, w] { if (auto o = w.lock()) *from = o->transform().localRotation(); },
      OnTransform(w, [from, to](Transform& t, double p) {
        t.SetLocalRotation(p >= 1 ? to : Quat::Slerp(*from, to, p));
      }));
}

void TweenSystem::KillAll(GameObject* owner, bool complete) {
  auto list = tweens_;  // completions may add tweens
  for (auto& s : list) {
    // Tested inside the loop because completing an earlier tween may have finished a later one in
    // the copied list.
    if (s->finished || !s->hasOwner) continue;
    auto o = s->owner.lock();
    if (o.get() == owner) Tween(s).Kill(complete);
  }
}

size_t TweenSystem::ActiveCount() const {
  // The owner is tested too, since Update flags a tween with a dead owner only on its next pass.
  return std::count_if(tweens_.begin(), tweens_.end(),
                       [](auto& s) { return !s->finished && OwnerAlive(*s); });
}

void TweenSystem::Update() {
  ++depth_;
  size_t n = tweens_.size();  // tweens made by completions start next frame
  for (size_t i = 0; i < n; ++i) {
    // A copy of the pointer, not a reference: a callback that adds a tween may reallocate the
    // vector.
    auto s = tweens_[i];
    if (s->finished || s->createdFrame == Time::frameCount()) continue;
    if (!OwnerAlive(*s)) {
      s->finished = true;
      continue;
    }
    s->elapsed += s->unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (s->elapsed + kTimeSlack < s->delay) continue;
    try {
      if (!s->started) {
        s->started = true;
        if (s->begin) s->begin();
      }
      // Elapsed time includes the delay. With delay 0.5, duration 2 and elapsed 1, run is 0.5 and
      // t is 0.25.
      double run = s->elapsed - s->delay;
      bool end = run + kTimeSlack >= s->duration;
      double t = end ? 1.0 : run / s->duration;
      s->apply(end ? 1.0 : Easing::Evaluate(s->ease, t));
      // The setter may have ended this tween, for example through Clear, and then it must not
      // complete as well. The flag is set before the callback so that a KillAll made there skips
      // this tween.
      if (end && !s->finished) {
        s->finished = true;
        if (s->onComplete) s->onComplete();
      }
    } catch (const std::exception& e) {
      // A throwing callback ends its own tween only; the loop goes on with the others.
      Log::Error(std::string("Tween failed: ") + e.what());
      s->finished = true;
    }
  }
  --depth_;
  if (depth_ == 0) std::erase_if(tweens_, [](auto& s) { return s->finished; });
}

void TweenSystem::Clear() {
  for (auto& s : tweens_) s->finished = true;
  // Inside an Update the vector must keep its length, because the loop indexes up to the size it
  // took at the start.
  if (depth_ == 0) tweens_.clear();
}

}  // namespace plat
