#pragma once
// Pictures of how the game looks, for judging the art: the table in every cloth, lines on a
// green and a blue cloth while aiming and in flight, the spin window, a result window and the
// title, each at a phone's and a large phone's size.
#include <string>
#include <vector>

/// Writes the look sheet as PNG files into `dir/<width>x<height>/`.
class LookSheet {
 public:
  /// Returns the pictures written; empty (with a log line) when nothing could be written.
  static std::vector<std::string> WritePictures(const std::string& dir);
};
