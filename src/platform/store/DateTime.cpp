/*
 * Converts between calendar parts, Unix seconds, text and a single tick count, which is the
 * value's whole state. The factories reject or clamp what is out of range, and the getters rely on
 * that when they divide. Parse and FromUnixSecondsLocal both end in FromParts, which gets a day
 * index from DaysFromCivil; ToCivil undoes that step whenever the year, month or day is asked for.
 * AddDays goes through AddSeconds to AddTicks, which saturates at both ends.
 */
#include "platform/store/DateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace plat {
namespace {

// Days from 1970-01-01 to 0001-01-01 counted the other way round.
constexpr int64_t kUnixEpochDay = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end of its year.
  y -= m <= 2;
  // An era is 400 years, after which the calendar repeats; the - 399 makes the division round down
  // for negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the March-based year, from 0: March 1 gives (153 * 0 + 2) / 5 + 0 = 0, and January 1
  // gives (153 * 10 + 2) / 5 + 0 = 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146,097 is the number of days in an era. For 1970-01-01 the era is 4 and doe is 135,080, so
  // 584,388 + 135,080 - 719,468 = 0.
  return era * 146'097 + doe - 719'468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

int64_t Clamp(int64_t t) { return t < 0 ? 0 : (t > DateTime::kMaxTicks ? DateTime::kMaxTicks : t); }

// Reads exactly `n` decimal digits at `pos`; advances `pos`.
bool Digits(std::string_view s, size_t& pos, size_t n, int& out) {
  if (pos + n > s.size()) return false;
  int v = 0;
  for (size_t i = 0; i < n; ++i) {
    char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  pos += n;
  return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

DateTime DateTime::FromTicks(int64_t ticks) { return FromTicksUnchecked(Clamp(ticks)); }

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second, int64_t fractionTicks) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  // DaysInMonth indexes its table with month - 1, so the month must have passed the check above
  // first.
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  if (fractionTicks < 0 || fractionTicks >= kTicksPerSecond) return std::nullopt;
  // Shifts the origin to year 1: 0001-01-01 gives -719,162 + 719,162 = 0, which makes it tick 0.
  const int64_t dayIndex = DaysFromCivil(year, month, day) + kUnixEpochDay;
  const int64_t secs = dayIndex * 86'400 + hour * 3600 + minute * 60 + second;
  return FromTicksUnchecked(secs * kTicksPerSecond + fractionTicks);
}

DateTime DateTime::FromUnixSecondsLocal(int64_t seconds, int64_t fractionTicks) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // A time the system cannot convert, or one whose year falls outside 1..9999, ends as MinValue()
  // instead of an error. A leap second, reported as 60, is folded into second 59 because FromParts
  // would refuse it.
  if (!localtime_r(&t, &tm)) return MinValue();
  auto d = FromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                     tm.tm_sec > 59 ? 59 : tm.tm_sec, fractionTicks);
  return d ? *d : MinValue();
}

DateTime::Civil DateTime::ToCivil() const {
  // Inverse of DaysFromCivil (H. Hinnant's civil_from_days).
  const int64_t z = ticks_ / kTicksPerDay - kUnixEpochDay + 719'468;
  // Ticks are not negative, so z is at least 306 and the negative branch is not taken for a valid
  // value.
  const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const int64_t doe = z - era * 146'097;
  // Takes out the leap days gathered so far before dividing by 365, so the last day of a leap year
  // does not spill into the next one.
  const int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month counted from March as 0. Tick 0 has doy 306, so mp = 1532 / 153 = 10, which becomes
  // month 1 and moves the year from 0 to 1.
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return {y, m, d};
}

int DateTime::Year() const { return ToCivil().year; }
int DateTime::Month() const { return ToCivil().month; }
int DateTime::Day() const { return ToCivil().day; }
int DateTime::Hour() const { return static_cast<int>(ticks_ % kTicksPerDay / (3600 * kTicksPerSecond)); }
int DateTime::Minute() const { return static_cast<int>(ticks_ / (60 * kTicksPerSecond) % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }

DateTime DateTime::AddTicks(int64_t ticks) const {
  // Saturate instead of overflowing: both operands are far inside int64 after the checks.
  if (ticks > kMaxTicks) return MaxValue();
  // The sum of two counts within kMaxTicks stays below about 6.4e18, which int64 holds, and
  // FromTicks then clamps it.
  if (ticks < -kMaxTicks) return MinValue();
  return FromTicks(ticks_ + ticks);
}

DateTime DateTime::AddSeconds(double seconds) const {
  // NaN would pass both range checks below and make the cast to int64 undefined, so it leaves the
  // value unchanged.
  if (std::isnan(seconds)) return *this;
  const double t = std::round(seconds * static_cast<double>(kTicksPerSecond));
  // Compared as doubles before the cast, which also catches infinities; kMaxTicks itself rounds up
  // to the next even step as a double, hence >= and not >.
  if (t >= static_cast<double>(kMaxTicks)) return MaxValue();
  if (t <= -static_cast<double>(kMaxTicks)) return MinValue();
  return AddTicks(static_cast<int64_t>(t));
}

DateTime DateTime::AddDays(double days) const { return AddSeconds(days * 86'400.0); }

double DateTime::SecondsBetween(DateTime earlier, DateTime later) {
  // Whole seconds and the fraction apart, so large spans keep their tick precision.
  const int64_t diff = later.ticks_ - earlier.ticks_;
  // Division and remainder both truncate toward zero, so their signs agree: -15,000,000 ticks give
  // -1 + -0.5 = -1.5.
  return static_cast<double>(diff / kTicksPerSecond) +
         static_cast<double>(diff % kTicksPerSecond) / kTicksPerSecond;
}

std::string DateTime::ToText() const {
  const Civil c = ToCivil();
  char buf[40];
  int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day,
                        Hour(), Minute(), Second());
  if (FractionTicks() != 0)
    std::snprintf(buf + n, sizeof buf - n, ".%07lld", static_cast<long long>(FractionTicks()));
  return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view s) {
  size_t p = 0;
  int y, mo, d, h, mi, se;
  if (!Digits(s, p, 4, y) || !Expect(s, p, '-') || !Digits(s, p, 2, mo) || !Expect(s, p, '-') ||
      !Digits(s, p, 2, d) || !Expect(s, p, 'T') || !Digits(s, p, 2, h) || !Expect(s, p, ':') ||
      !Digits(s, p, 2, mi) || !Expect(s, p, ':') || !Digits(s, p, 2, se))
    return std::nullopt;
  int64_t frac = 0;
  if (p < s.size() && s[p] == '.') {
    ++p;
    int digits = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
      // An eighth digit would be finer than one tick, so the text is refused instead of rounded.
      if (++digits > 7) return std::nullopt;
      frac = frac * 10 + (s[p++] - '0');
    }
    if (digits == 0) return std::nullopt;
    // Scales a short fraction up to ticks: ".25" is read as 25 and becomes 2,500,000 after five
    // steps.
    for (; digits < 7; ++digits) frac *= 10;
  }
  if (p < s.size() && s[p] == 'Z') {
    ++p;
  } else if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
    ++p;
    int oh, om;
    if (!Digits(s, p, 2, oh) || !Expect(s, p, ':') || !Digits(s, p, 2, om) || oh > 23 || om > 59)
      return std::nullopt;
  }
  // Text left over after the optional zone makes the whole string invalid; the ranges of the date
  // and time are left to FromParts.
  if (p != s.size()) return std::nullopt;
  return FromParts(y, mo, d, h, mi, se, frac);
}

}  // namespace plat
