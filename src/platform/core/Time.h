#pragma once
// Frame and simulation clocks of the running game, advanced by the Engine.
#include <cstdint>

namespace plat {

/// Process-wide time state. The Engine writes it once per frame and once per fixed step; game
/// code only reads it (and sets the time scale, the fixed step and the target frame rate).
class Time {
 public:
  /// Seconds of the current frame, scaled by timeScale; inside a fixed step, the fixed step.
  static double deltaTime();
  /// Seconds of the current frame, ignoring timeScale (still clamped to maximumDeltaTime).
  static double unscaledDeltaTime() { return unscaledDeltaTime_; }
  /// Length of one simulation step (default 1/60 s).
  static double fixedDeltaTime() { return fixedDeltaTime_; }
  static void SetFixedDeltaTime(double seconds);
  /// Longest frame the Engine accepts; longer frames are clamped (default 1/3 s).
  static double maximumDeltaTime() { return maximumDeltaTime_; }
  static void SetMaximumDeltaTime(double seconds);
  /// Multiplier of game time; 0 pauses fixed steps, routines, tweens and delayed calls.
  static double timeScale() { return timeScale_; }
  static void SetTimeScale(double scale);
  /// Scaled seconds since start (sum of deltaTime).
  static double time() { return time_; }
  /// Unscaled seconds since start (sum of unscaledDeltaTime).
  static double unscaledTime() { return unscaledTime_; }
  /// Simulation seconds: every fixed step run so far times its length.
  static double fixedTime() { return fixedTime_; }
  /// Frames ticked so far (the current frame's number during a Tick).
  static int64_t frameCount() { return frameCount_; }
  /// Fixed steps run so far.
  static int64_t fixedStepCount() { return fixedStepCount_; }
  /// Frames per second the window loop aims for; headless runs ignore it.
  static int targetFrameRate() { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  /// Wall-clock seconds since the process started (or since the last Reset).
  static double realtimeSinceStartup();
  /// True while the Engine runs a fixed step.
  static bool inFixedStep() { return inFixedStep_; }

  /// Back to the start state (tests, a fresh Engine).
  static void Reset();

 private:
  friend class Engine;
  static void BeginFrame(double unscaledSeconds);
  static void BeginFixedStep();
  static void EndFixedStep() { inFixedStep_ = false; }

  static inline double deltaTime_ = 0;
  static inline double unscaledDeltaTime_ = 0;
  static inline double fixedDeltaTime_ = 1.0 / 60.0;
  static inline double maximumDeltaTime_ = 1.0 / 3.0;
  static inline double timeScale_ = 1;
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline double fixedTime_ = 0;
  // fixedTime is steps × step; these remember where the step length last changed.
  static inline double fixedTimeBase_ = 0;
  static inline int64_t fixedStepBase_ = 0;
  static inline int64_t frameCount_ = 0;
  static inline int64_t fixedStepCount_ = 0;
  static inline int targetFrameRate_ = -1;
  static inline bool inFixedStep_ = false;
};

}  // namespace plat
