#pragma once
// Where "now" comes from: the machine's local time, or a source a test installs.
#include <functional>

#include "platform/store/DateTime.h"

namespace plat {

/// Process-wide source of the current local date-time. Game code asks Clock::Now() instead of
/// the system so tests can fix or advance time.
class Clock {
 public:
  using Source = std::function<DateTime()>;

  /// The current local date-time from the installed source (the system clock by default).
  static DateTime Now();
  /// The machine's local time, bypassing any installed source.
  static DateTime SystemNow();
  /// Replaces the source of Now(); an empty function restores the system clock.
  static void SetSource(Source source);
  /// Restores the system clock.
  static void ResetSource();
};

}  // namespace plat
