#pragma once
// A hand-driven clock for tests: installs itself as Clock's source while alive.
#include <memory>

#include "platform/store/Clock.h"

namespace plat {

/// While a FakeClock exists, Clock::Now() returns its time; it moves only when told to.
/// Destroying it restores the system clock.
class FakeClock {
 public:
  explicit FakeClock(DateTime start);
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  DateTime Now() const { return *now_; }
  void Set(DateTime t) { *now_ = t; }
  /// Moves the time forward (or back, for a negative value) by a number of seconds.
  void Advance(double seconds) { *now_ = now_->AddSeconds(seconds); }

 private:
  // Shared with the installed source so the source never refers to a dead object.
  std::shared_ptr<DateTime> now_;
};

}  // namespace plat
