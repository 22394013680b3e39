/*
 * Keeps one set of clocks per game context and moves them forward. BeginFrame clamps the frame
 * time, scales it and adds it to the running sums; BeginFixedStep counts a step and derives
 * fixedTime from the count. Between BeginFixedStep and EndFixedStep, deltaTime reports the step
 * length instead of the frame's.
 */
#include "platform/core/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/store/GameContext.h"
#include "platform/store/Log.h"

namespace plat {

namespace {
using Steady = std::chrono::steady_clock;

// One game's clocks.
struct Clocks {
  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  double fixedDeltaTime = 1.0 / 60.0;
  double maximumDeltaTime = 1.0 / 3.0;
  double timeScale = 1;
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  // fixedTime is steps × step; these remember where the step length last changed.
  double fixedTimeBase = 0;
  int64_t fixedStepBase = 0;
  int64_t frameCount = 0;
  int64_t fixedStepCount = 0;
  int targetFrameRate = -1;
  bool inFixedStep = false;
  Steady::time_point start = Steady::now();
};

Clocks& C() { return GameContext::Current().Get<Clocks>(); }
}  // namespace

double Time::deltaTime() {
  const Clocks& c = C();
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
double Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
double Time::fixedDeltaTime() { return C().fixedDeltaTime; }
double Time::maximumDeltaTime() { return C().maximumDeltaTime; }
double Time::timeScale() { return C().timeScale; }
double Time::time() { return C().time; }
double Time::unscaledTime() { return C().unscaledTime; }
double Time::fixedTime() { return C().fixedTime; }
int64_t Time::frameCount() { return C().frameCount; }
int64_t Time::fixedStepCount() { return C().fixedStepCount; }
int Time::targetFrameRate() { return C().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { C().targetFrameRate = fps; }
bool Time::inFixedStep() { return C().inFixedStep; }
void Time::EndFixedStep() { C().inFixedStep = false; }

void Time::SetFixedDeltaTime(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    Log::Warning("Time: fixed step must be positive, ignored: " + std::to_string(seconds));
    return;
  }
  Clocks& c = C();
  // Steps already run keep their old length. After 60 steps of 1/60 s fixedTime is 1.0; with a new
  // step of 0.02 the next one gives 1.02, where count times step alone would jump to 1.22.
  c.fixedTimeBase = c.fixedTime;
  c.fixedStepBase = c.fixedStepCount;
  c.fixedDeltaTime = seconds;
}

void Time::SetMaximumDeltaTime(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    Log::Warning("Time: maximum frame time must be positive, ignored: " + std::to_string(seconds));
    return;
  }
  C().maximumDeltaTime = seconds;
}

void Time::SetTimeScale(double scale) {
  if (!std::isfinite(scale) || scale < 0) {
    Log::Warning("Time: time scale must be zero or more, ignored: " + std::to_string(scale));
    return;
  }
  C().timeScale = scale;
}

// Reads the steady clock directly, so neither the time scale nor the frame clamp affects it.
double Time::realtimeSinceStartup() {
  return std::chrono::duration<double>(Steady::now() - C().start).count();
}

// Also restores the default step, scale, frame limit and target rate, and restarts the wall clock.
void Time::Reset() { C() = Clocks{}; }

void Time::BeginFrame(double unscaledSeconds) {
  Clocks& c = C();
  // With the default limit a 2 s frame counts as 1/3 s, and at time scale 0.5 deltaTime becomes
  // 1/6 s. Negative and non-finite input counts as 0, but the frame is still numbered.
  double dt = std::isfinite(unscaledSeconds) ? std::clamp(unscaledSeconds, 0.0, c.maximumDeltaTime)
                                             : 0.0;
  ++c.frameCount;
  c.unscaledDeltaTime = dt;
  c.deltaTime = dt * c.timeScale;
  c.time += c.deltaTime;
  c.unscaledTime += dt;
}

void Time::BeginFixedStep() {
  Clocks& c = C();
  ++c.fixedStepCount;
  // Multiplying the count avoids the rounding error that adding the step each time would pile up.
  c.fixedTime = c.fixedTimeBase + double(c.fixedStepCount - c.fixedStepBase) * c.fixedDeltaTime;
  c.inFixedStep = true;
}

}  // namespace plat
