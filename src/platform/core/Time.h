#pragma once
// Frame and simulation clocks of the running game, advanced by the Engine.
#include <cstdint>

namespace plat {

/// The running game's clocks (kept in GameContext::Current()). The Engine writes them once per
/// frame and once per fixed step; game code only reads them (and sets the time scale, the
/// fixed step and the target frame rate).
class Time {
 public:
  /// Seconds of the current frame, scaled by timeScale; inside a fixed step, the fixed step.
  static double deltaTime();
  /// Seconds of the current frame, ignoring timeScale (still clamped to maximumDeltaTime).
  static double unscaledDeltaTime();
  /// Length of one simulation step (default 1/60 s).
  static double fixedDeltaTime();
  static void SetFixedDeltaTime(double seconds);
  /// Longest frame the Engine accepts; longer frames are clamped (default 1/3 s).
  static double maximumDeltaTime();
  static void SetMaximumDeltaTime(double seconds);
  /// Multiplier of game time; 0 pauses fixed steps, routines, tweens and delayed calls.
  static double timeScale();
  static void SetTimeScale(double scale);
  /// Scaled seconds since start (sum of deltaTime).
  static double time();
  /// Unscaled seconds since start (sum of unscaledDeltaTime).
  static double unscaledTime();
  /// Simulation seconds: every fixed step run so far times its length.
  static double fixedTime();
  /// Frames ticked so far (the current frame's number during a Tick).
  static int64_t frameCount();
  /// Fixed steps run so far.
  static int64_t fixedStepCount();
  /// Frames per second the window loop aims for; headless runs ignore it.
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  /// Wall-clock seconds since the process started (or since the last Reset).
  static double realtimeSinceStartup();
  /// True while the Engine runs a fixed step.
  static bool inFixedStep();

  /// Back to the start state (tests, a fresh Engine).
  static void Reset();

 private:
  friend class Engine;
  static void BeginFrame(double unscaledSeconds);
  static void BeginFixedStep();
  static void EndFixedStep();
};

}  // namespace plat
