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

  explicit App(AppOptions options) : o_(std::move(options)) {}
  int Run();

 private:
  int RunLoop();
  AppOptions o_;
};
