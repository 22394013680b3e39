/*
 * Turns balls and doubles into report text and prints report lines.
 */
#include "devtools/ToolText.h"

#include <cstdio>

const char* ToolText::TypeName(BallType t) {
  switch (t) {
    case BallType::Main: return "cue";
    case BallType::Pure: return "solid";
    case BallType::Flower: return "stripe";
    case BallType::Black8: return "black";
    default: return "none";
  }
}

std::string ToolText::Describe(const Ball& b) {
  return std::string(TypeName(b.Type)) + " #" + std::to_string(b.ID) + " (colour " +
         std::to_string(int(b.Color)) + ")";
}

void ToolText::Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string ToolText::Exact(double v) {
  // The longest result has a sign, 17 digits, a point and a five-character exponent such as e+308:
  // 24 characters plus the terminator.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}
