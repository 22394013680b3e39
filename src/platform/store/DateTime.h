#pragma once
// A calendar moment in local time, counted in 100-ns ticks since 0001-01-01T00:00:00.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

/// Value type for a local date and time from 0001-01-01T00:00:00 to 9999-12-31T23:59:59.9999999
/// (proleptic Gregorian calendar, no time zone). Default-constructed it is MinValue().
class DateTime {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  /// Ticks of 9999-12-31T23:59:59.9999999.
  static constexpr int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;

  constexpr DateTime() = default;

  /// The earliest moment (year 1, January 1, midnight); also the "no date" value of records.
  static constexpr DateTime MinValue() { return DateTime(); }
  /// The last representable moment.
  static constexpr DateTime MaxValue() { return FromTicksUnchecked(kMaxTicks); }
  /// From a tick count; values outside [0, kMaxTicks] are clamped.
  static DateTime FromTicks(int64_t ticks);
  /// From calendar parts; nullopt when a part is out of range (month 13, February 30, ...).
  /// `fractionTicks` is the part of the second in 100-ns ticks (0..9'999'999).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0,
                                           int minute = 0, int second = 0,
                                           int64_t fractionTicks = 0);
  /// From seconds since 1970-01-01T00:00:00 UTC, converted to the machine's local time.
  static DateTime FromUnixSecondsLocal(int64_t seconds, int64_t fractionTicks = 0);

  int64_t Ticks() const { return ticks_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  /// The part of the second, in ticks (0..9'999'999).
  int64_t FractionTicks() const { return ticks_ % kTicksPerSecond; }

  /// Moves by a number of seconds or days (may be negative); the result is clamped to the range.
  DateTime AddSeconds(double seconds) const;
  DateTime AddDays(double days) const;
  DateTime AddTicks(int64_t ticks) const;

  /// (later - earlier) in seconds; negative when `later` is before `earlier`.
  static double SecondsBetween(DateTime earlier, DateTime later);

  /// "yyyy-MM-ddTHH:mm:ss", plus ".fffffff" (seven digits) when the second has a fraction.
  std::string ToText() const;
  /// Reads "yyyy-MM-ddTHH:mm:ss" with an optional fraction of 1 to 7 digits. A trailing "Z" or
  /// "+HH:MM"/"-HH:MM" is accepted and ignored: the stored wall-clock time is kept as written.
  /// Anything else (wrong shape, out-of-range part, trailing text) gives nullopt.
  static std::optional<DateTime> Parse(std::string_view text);

  friend constexpr auto operator<=>(DateTime, DateTime) = default;

 private:
  static constexpr DateTime FromTicksUnchecked(int64_t t) {
    DateTime d;
    d.ticks_ = t;
    return d;
  }
  struct Civil {
    int year, month, day;
  };
  Civil ToCivil() const;

  int64_t ticks_ = 0;
};

}  // namespace plat
