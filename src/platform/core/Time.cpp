#include "platform/core/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/store/Log.h"

namespace plat {

namespace {
using Steady = std::chrono::steady_clock;
Steady::time_point& StartPoint() {
  static Steady::time_point start = Steady::now();
  return start;
}
}  // namespace

double Time::deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }

void Time::SetFixedDeltaTime(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    Log::Warning("Time: fixed step must be positive, ignored: " + std::to_string(seconds));
    return;
  }
  fixedTimeBase_ = fixedTime_;
  fixedStepBase_ = fixedStepCount_;
  fixedDeltaTime_ = seconds;
}

void Time::SetMaximumDeltaTime(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    Log::Warning("Time: maximum frame time must be positive, ignored: " + std::to_string(seconds));
    return;
  }
  maximumDeltaTime_ = seconds;
}

void Time::SetTimeScale(double scale) {
  if (!std::isfinite(scale) || scale < 0) {
    Log::Warning("Time: time scale must be zero or more, ignored: " + std::to_string(scale));
    return;
  }
  timeScale_ = scale;
}

double Time::realtimeSinceStartup() {
  return std::chrono::duration<double>(Steady::now() - StartPoint()).count();
}

void Time::Reset() {
  deltaTime_ = unscaledDeltaTime_ = 0;
  fixedDeltaTime_ = 1.0 / 60.0;
  maximumDeltaTime_ = 1.0 / 3.0;
  timeScale_ = 1;
  time_ = unscaledTime_ = fixedTime_ = fixedTimeBase_ = 0;
  fixedStepBase_ = frameCount_ = fixedStepCount_ = 0;
  targetFrameRate_ = -1;
  inFixedStep_ = false;
  StartPoint() = Steady::now();
}

void Time::BeginFrame(double unscaledSeconds) {
  double dt = std::isfinite(unscaledSeconds) ? std::clamp(unscaledSeconds, 0.0, maximumDeltaTime_)
                                             : 0.0;
  ++frameCount_;
  unscaledDeltaTime_ = dt;
  deltaTime_ = dt * timeScale_;
  time_ += deltaTime_;
  unscaledTime_ += dt;
}

void Time::BeginFixedStep() {
  ++fixedStepCount_;
  fixedTime_ = fixedTimeBase_ + double(fixedStepCount_ - fixedStepBase_) * fixedDeltaTime_;
  inFixedStep_ = true;
}

}  // namespace plat
