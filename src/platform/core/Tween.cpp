/*
 * Changes and ends a tween through state shared by its handles, so a call on one copy shows in all
 * of them.
 */
#include "platform/core/Tween.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/store/Log.h"

namespace plat {

namespace {
bool OwnerAlive(const TweenState& s) {
  if (!s.hasOwner) return true;
  auto o = s.owner.lock();
  return o && !o->destroyed();
}
}  // namespace

Tween& Tween::SetDelay(double seconds) {
  // Once the tween has started, a new delay is ignored.
  if (s_ && !s_->started) s_->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (s_) s_->ease = ease;
  return *this;
}

Tween& Tween::SetUnscaled(bool on) {
  if (s_) s_->unscaled = on;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (s_) s_->onComplete = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  if (!s_ || s_->finished) return;
  // Set before the callbacks, so a Kill from inside onComplete returns at once.
  s_->finished = true;
  if (!complete || !OwnerAlive(*s_)) return;
  try {
    // A tween killed during its delay has not read its start value yet; begin does so before apply
    // needs it.
    if (!s_->started) {
      s_->started = true;
      if (s_->begin) s_->begin();
    }
    s_->apply(1.0);
    if (s_->onComplete) s_->onComplete();
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween completion failed: ") + e.what());
  }
}

bool Tween::IsActive() const { return s_ && !s_->finished && OwnerAlive(*s_); }

}  // namespace plat
