/*
 * Pins down DateTime as a count of 100-ns ticks from the start of year 1 to the end of year 9999.
 * The tests go from raw ticks through calendar fields, text and arithmetic to conversion from Unix
 * time. Many of them compare ToText output, so a change in the text form shows up far beyond the
 * round-trip test. Arithmetic is expected to clamp at the ends of the range, while FromParts and
 * Parse refuse bad input by returning no value.
 */
#include "platform/store/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using plat::DateTime;

namespace {

// Builds a value from parts known to be valid. It uses EXPECT rather than ASSERT because ASSERT
// returns without a value and so works only in void functions; after a failure the caller goes on
// with the default value, tick 0.
DateTime Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int64_t frac = 0) {
  auto t = DateTime::FromParts(y, mo, d, h, mi, s, frac);
  EXPECT_TRUE(t.has_value()) << y << "-" << mo << "-" << d;
  return t.value_or(DateTime());
}

}  // namespace

TEST(DateTime, MinAndMaxValues) {
  EXPECT_EQ(DateTime().Ticks(), 0);
  EXPECT_EQ(DateTime::MinValue(), DateTime());
  EXPECT_EQ(DateTime::MinValue().ToText(), "0001-01-01T00:00:00");
  EXPECT_EQ(DateTime::MaxValue().ToText(), "9999-12-31T23:59:59.9999999");
  EXPECT_EQ(DateTime::MaxValue(), Make(9999, 12, 31, 23, 59, 59, 9'999'999));
  EXPECT_LT(DateTime::MinValue(), DateTime::MaxValue());
}

TEST(DateTime, TicksMatchTheCommonEpochs) {
  // Tick counts of well-known moments in the 100-ns-since-year-1 convention.
  EXPECT_EQ(Make(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
  // 10,957 days after 1970: 10,957 * 86,400 s * 10,000,000 ticks is 9,466,848,000,000,000, the
  // difference between the two counts.
  EXPECT_EQ(Make(2000, 1, 1).Ticks(), 630'822'816'000'000'000);
}

TEST(DateTime, CalendarFieldsAcrossMonthAndLeapDays) {
  struct Case {
    DateTime start;
    double days;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {Make(2024, 2, 28), 1, "2024-02-29T00:00:00"},
      {Make(2024, 2, 28), 2, "2024-03-01T00:00:00"},
      {Make(1900, 2, 28), 1, "1900-03-01T00:00:00"},  // century, not a leap year
      {Make(2000, 2, 28), 1, "2000-02-29T00:00:00"},  // divisible by 400: leap year
      {Make(2023, 12, 31, 23, 59, 59), 1.0 / 86'400, "2024-01-01T00:00:00"},
      {Make(1, 1, 1), 365, "0002-01-01T00:00:00"},
      {Make(2024, 3, 1), -1, "2024-02-29T00:00:00"},
      {Make(2024, 1, 1, 12), 0.25, "2024-01-01T18:00:00"},
  };
  // Days are fractional, so the product must land on a whole tick: 1.0 / 86'400 of a day has to
  // give exactly one second, or 23:59:59 would not roll over to a clean midnight. Likewise 0.25 is
  // six hours, 12:00 to 18:00.
  for (const auto& c : cases) EXPECT_EQ(c.start.AddDays(c.days).ToText(), c.expected);

  const DateTime t = Make(2024, 7, 9, 13, 45, 30, 1'234'567);
  EXPECT_EQ(t.Year(), 2024);
  EXPECT_EQ(t.Month(), 7);
  EXPECT_EQ(t.Day(), 9);
  EXPECT_EQ(t.Hour(), 13);
  EXPECT_EQ(t.Minute(), 45);
  EXPECT_EQ(t.Second(), 30);
  EXPECT_EQ(t.FractionTicks(), 1'234'567);
}

TEST(DateTime, FromPartsRefusesImpossibleDates) {
  struct Case {
    int y, mo, d, h, mi, s;
    int64_t frac;
  };
  // Each row breaks a single field, so a missing check shows up alone. The fraction must stay
  // below 10,000,000 ticks, which is a full second, and second 60 is refused, so there are no leap
  // seconds.
  const std::vector<Case> bad = {
      {0, 1, 1, 0, 0, 0, 0},          {10000, 1, 1, 0, 0, 0, 0},   {2024, 0, 1, 0, 0, 0, 0},
      {2024, 13, 1, 0, 0, 0, 0},      {2023, 2, 29, 0, 0, 0, 0},   {2024, 4, 31, 0, 0, 0, 0},
      {2024, 1, 0, 0, 0, 0, 0},       {2024, 1, 1, 24, 0, 0, 0},   {2024, 1, 1, 0, 60, 0, 0},
      {2024, 1, 1, 0, 0, 60, 0},      {2024, 1, 1, 0, 0, 0, -1},   {2024, 1, 1, 0, 0, 0, 10'000'000},
  };
  for (const auto& c : bad)
    EXPECT_FALSE(DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, c.frac))
        << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
}

TEST(DateTime, TextRoundTrips) {
  // These texts are already in the form ToText writes: no fraction when it is zero, otherwise
  // exactly seven digits. Shorter fractions parse too but would not come back unchanged.
  for (const char* text : {"0001-01-01T00:00:00", "9999-12-31T23:59:59.9999999",
                           "2024-02-29T13:05:09", "2023-12-31T23:59:59.1234567",
                           "1970-01-01T00:00:00.0000001"}) {
    auto t = DateTime::Parse(text);
    ASSERT_TRUE(t) << text;
    EXPECT_EQ(t->ToText(), text);
  }
}

TEST(DateTime, ParseAcceptsShortFractionsAndIgnoresZoneSuffix) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // A short fraction is scaled to seven digits: .5 means 5,000,000 ticks, not 5. The zone suffix
  // is checked and dropped without shifting the time, so 03:04:05.25+08:00 stays at 03:04:05.25.
  const std::vector<Case> cases = {
      {"2024-01-02T03:04:05.5", "2024-01-02T03:04:05.5000000"},
      {"2024-01-02T03:04:05.000", "2024-01-02T03:04:05"},
      {"2024-01-02T03:04:05Z", "2024-01-02T03:04:05"},
      {"2024-01-02T03:04:05.25+08:00", "2024-01-02T03:04:05.2500000"},
      {"2024-01-02T03:04:05-03:30", "2024-01-02T03:04:05"},
  };
  for (const auto& c : cases) {
    auto t = DateTime::Parse(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(t->ToText(), c.expected) << c.text;
  }
}

TEST(DateTime, ParseRefusesMalformedText) {
  // Widths and separators are strict. An eighth fraction digit is refused rather than rounded, an
  // offset needs the hh:mm form with a possible hour, and full-width digits do not count as
  // digits.
  for (const char* text : {"", "2024", "2024-01-01", "2024-01-01 00:00:00", "2024-1-01T00:00:00",
                           "2024-01-01T0:00:00", "2024-13-01T00:00:00", "2023-02-29T00:00:00",
                           "0000-01-01T00:00:00", "2024-01-01T24:00:00", "2024-01-01T00:60:00",
                           "2024-01-01T00:00:00.", "2024-01-01T00:00:00.12345678",
                           "2024-01-01T00:00:00x", "2024-01-01T00:00:00Zx", "2024-01-01T00:00:00+08",
                           "2024-01-01T00:00:00+0800", "2024-01-01T00:00:00+25:00",
                           "２０２４-01-01T00:00:00", "-024-01-01T00:00:00"}) {
    EXPECT_FALSE(DateTime::Parse(text)) << text;
  }
}

TEST(DateTime, DifferenceIsSignedSymmetricAndPrecise) {
  const DateTime a = Make(2024, 1, 1, 0, 0, 0);
  const DateTime b = Make(2024, 1, 1, 0, 5, 0, 5'000'000);
  // The result is the second argument minus the first: 5 minutes plus 5,000,000 ticks is 300.5 s.
  EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(a, b), 300.5);
  EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(b, a), -300.5);
  EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(a, a), 0.0);
  // The widest span keeps its sub-second part's sign right and its size.
  const double span = DateTime::SecondsBetween(DateTime::MinValue(), DateTime::MaxValue());
  // 3,652,059 days * 86,400 s. The true span is one tick less, which a double of this size cannot
  // show, hence the tolerance.
  EXPECT_NEAR(span, 315'537'897'600.0, 1.0);
  EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(DateTime::MaxValue(), DateTime::MinValue()), -span);
}

TEST(DateTime, AddingSaturatesAtTheEndsOfTheRange) {
  EXPECT_EQ(DateTime::MaxValue().AddSeconds(1), DateTime::MaxValue());
  EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
  // 1e30 seconds does not fit a 64-bit tick count, so the clamp has to come before the conversion
  // to an integer; converting an out-of-range double is undefined.
  EXPECT_EQ(DateTime::MinValue().AddSeconds(1e30), DateTime::MaxValue());
  EXPECT_EQ(DateTime::MaxValue().AddDays(-1e30), DateTime::MinValue());
  EXPECT_EQ(DateTime::MinValue().AddTicks(INT64_MIN), DateTime::MinValue());
  // INT64_MAX lies beyond the last valid tick, so it must clamp even though 0 + INT64_MAX does not
  // overflow.
  EXPECT_EQ(DateTime::MinValue().AddTicks(INT64_MAX), DateTime::MaxValue());
  const DateTime t = Make(2024, 5, 5);
  // NaN compares false with both limits, so a range check alone would not catch it; the value
  // stays unchanged.
  EXPECT_EQ(t.AddSeconds(std::nan("")), t);
  EXPECT_EQ(DateTime::FromTicks(-5), DateTime::MinValue());
  EXPECT_EQ(DateTime::FromTicks(INT64_MAX), DateTime::MaxValue());
}

TEST(DateTime, AddSecondsKeepsTickPrecision) {
  const DateTime t = Make(2024, 5, 5, 10, 0, 0);
  // 0.0000001 s is one tick, and it must not be lost to rounding in the conversion from double.
  EXPECT_EQ(t.AddSeconds(0.0000001).Ticks() - t.Ticks(), 1);
  EXPECT_EQ(t.AddSeconds(-1.5).ToText(), "2024-05-05T09:59:58.5000000");
}

TEST(DateTime, UnixSecondsBecomeLocalTime) {
  const char* old = std::getenv("TZ");
  // Copied before TZ changes, since setenv may invalidate the pointer from getenv.
  const std::string saved = old ? old : "";
  // POSIX zone strings need no time-zone database.
  setenv("TZ", "UTC0", 1);
  // Makes the C library read the changed TZ; local-time conversion may otherwise go on using the
  // previous zone.
  tzset();
  EXPECT_EQ(DateTime::FromUnixSecondsLocal(0).ToText(), "1970-01-01T00:00:00");
  // The second argument is extra ticks: 5 ticks are 0.0000005 s.
  EXPECT_EQ(DateTime::FromUnixSecondsLocal(1'700'000'000, 5).ToText(),
            "2023-11-14T22:13:20.0000005");
  setenv("TZ", "CST-8", 1);  // eight hours east of UTC
  tzset();
  EXPECT_EQ(DateTime::FromUnixSecondsLocal(0).ToText(), "1970-01-01T08:00:00");
  // Unset and empty are different states for TZ, so an unset variable is removed again rather than
  // set to "".
  if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}
