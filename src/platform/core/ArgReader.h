#pragma once
// Walks a command line option by option.
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

/// Reads options one at a time. An option's value may follow it ("--level 3") or be joined
/// with "=" ("--level=3"); `TakeValue` hands out the joined value first, then the following
/// arguments. Also the number and list readers of option values.
class ArgReader {
 public:
  explicit ArgReader(std::vector<std::string> args) : args_(std::move(args)) {}

  /// Moves to the next option; false after the last one.
  bool Next() {
    if (++pos_ >= args_.size()) return false;
    raw = name = args_[pos_];
    value.clear();
    inlineValue = inlineTaken_ = false;
    if (auto eq = raw.find('='); raw.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = raw.substr(0, eq);
      value = raw.substr(eq + 1);
      inlineValue = true;
    }
    return true;
  }
  /// Puts the option's next value into `value`; false when the command line has none left.
  bool TakeValue() {
    if (inlineValue && !inlineTaken_) return inlineTaken_ = true;
    if (pos_ + 1 >= args_.size()) return false;
    value = args_[++pos_];
    return true;
  }

  std::string raw;           ///< the argument as given
  std::string name;          ///< the option, without a joined value
  std::string value;         ///< the last value taken
  bool inlineValue = false;  ///< the option came with "=value"

  /// A finite decimal number and nothing else.
  static std::optional<double> Number(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
  }
  /// A whole decimal number within [lo, hi] and nothing else (no sign for unsigned types).
  template <class T>
  static std::optional<T> Whole(const std::string& s, T lo, T hi) {
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
  }
  /// The pieces of `s` between `sep` characters (empty pieces kept).
  static std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out(1);
    for (char c : s) {
      if (c == sep) out.emplace_back();
      else out.back() += c;
    }
    return out;
  }

 private:
  std::vector<std::string> args_;  ///< its own copy: a temporary list may be passed
  size_t pos_ = static_cast<size_t>(-1);
  bool inlineTaken_ = false;
};

}  // namespace plat
