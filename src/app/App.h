#pragma once
// The program: picks the data folder, opens the screen and runs the frame loop.
#include <string>

#include "app/CommandLine.h"

/// Runs velvetcue with parsed options; returns the process exit code.
class App {
 public:
  /// Fixed frame time of headless runs.
  static constexpr double kHeadlessFrameTime = 1.0 / 60.0;
  static constexpr int kTargetFps = 60;
  /// A window at rest (nothing moving, no input for this long) ticks every kRestWaitMs and
  /// redraws only after an event, or every kRestRedrawSeconds.
  static constexpr double kRestAfterSeconds = 0.5;
  static constexpr int kRestWaitMs = 100;
  static constexpr double kRestRedrawSeconds = 1.0;
  /// A hidden window checks for events this often and draws nothing.
  static constexpr int kHiddenWaitMs = 250;
  /// With --verbose, the window loop reports its frame rate this often.
  static constexpr double kStatsSeconds = 5;

  explicit App(AppOptions options) : o_(std::move(options)) {}
  int Run();

 private:
  int RunLoop();
  AppOptions o_;
};
