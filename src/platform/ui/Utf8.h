#pragma once
// Moving through UTF-8 text by whole characters.
#include <cstddef>
#include <string>

namespace plat {

/// Character-boundary helpers for UTF-8 byte strings (invalid bytes count as characters).
class Utf8 {
 public:
  static bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
  /// Offset of the character boundary after / before `at`.
  static size_t Next(const std::string& s, size_t at) {
    if (at >= s.size()) return s.size();
    ++at;
    while (at < s.size() && IsContinuation(s[at])) ++at;
    return at;
  }
  static size_t Prev(const std::string& s, size_t at) {
    if (at == 0) return 0;
    at = std::min(at, s.size()) - 1;
    while (at > 0 && IsContinuation(s[at])) --at;
    return at;
  }
  /// Number of characters.
  static size_t Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += !IsContinuation(c);
    return n;
  }
  /// Moves `at` back onto a character boundary.
  static size_t Snap(const std::string& s, size_t at) {
    at = std::min(at, s.size());
    while (at > 0 && at < s.size() && IsContinuation(s[at])) --at;
    return at;
  }
};

}  // namespace plat
