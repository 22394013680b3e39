#pragma once
// Pictures of every interface widget in its states, for looking at the toolkit's look.
#include <string>
#include <vector>

/// Writes the widget gallery as PNG files into a folder (made when missing) and the effects
/// gallery into its sub-folder "effects".
class Gallery {
 public:
  /// Returns the widget pictures written, then the effects folder when it got pictures; empty
  /// (with a log line) when the folder or the renderer cannot be made.
  static std::vector<std::string> WritePictures(const std::string& dir);
};
