#pragma once
// Pictures of every interface widget in its states, for looking at the toolkit's look.
#include <string>
#include <vector>

/// Writes the widget gallery as PNG files into a folder (made when missing).
class Gallery {
 public:
  /// Returns the files written; empty (with a log line) when the folder or the renderer
  /// cannot be made.
  static std::vector<std::string> WritePictures(const std::string& dir);
};
