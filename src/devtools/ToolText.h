#pragma once
// How the development tools write balls and numbers in their reports.
#include <string>

#include "leveldata/Ball.h"
#include "leveldata/BallType.h"

/// Words and numbers shared by the level runs, the bot and the replay check.
class ToolText {
 public:
  /// "cue", "solid", "stripe", "black" or "none".
  static const char* TypeName(BallType t);
  /// "solid #2 (colour 1)".
  static std::string Describe(const Ball& b);
  /// A double with every digit it needs to read back as the same bits ("%.17g").
  static std::string Exact(double v);
  /// Prints `line` and a line break to standard output at once (flushed).
  static void Say(const std::string& line);
};
