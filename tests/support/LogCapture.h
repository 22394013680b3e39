#pragma once
// Collects log lines for the lifetime of a test.
#include <string>
#include <vector>

#include "platform/store/Log.h"

namespace testing_support {

/// Subscribes to the log while alive and keeps every line; echo is muted meanwhile.
class LogCapture {
 public:
  LogCapture() {
    plat::Log::SetEcho(false);
    id_ = plat::Log::Subscribe([this](plat::LogLevel, const std::string& m) { lines.push_back(m); });
  }
  ~LogCapture() {
    plat::Log::Unsubscribe(id_);
    plat::Log::SetEcho(true);
  }
  /// True when some line contains every one of the given fragments.
  bool Has(std::initializer_list<std::string> parts) const {
    for (auto& l : lines) {
      bool all = true;
      for (auto& p : parts) all = all && l.find(p) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
  std::vector<std::string> lines;

 private:
  int id_ = 0;
};

}  // namespace testing_support
