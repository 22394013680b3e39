/*
 * Checks that the current time comes from the system clock unless a source is installed, and that
 * a fake clock takes over only for its own lifetime.
 */
#include "platform/store/Clock.h"

#include <gtest/gtest.h>

#include "platform/store/FakeClock.h"

using plat::Clock;
using plat::DateTime;

namespace {
// value() throws on text that does not parse, so a mistyped time fails the test.
DateTime At(const char* text) { return DateTime::Parse(text).value(); }
}  // namespace

TEST(Clock, DefaultsToTheSystemClock) {
  Clock::ResetSource();
  // Two direct system readings enclose the one under test, so no exact time is needed.
  const DateTime before = Clock::SystemNow();
  const DateTime now = Clock::Now();
  const DateTime after = Clock::SystemNow();
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
  EXPECT_GT(now.Year(), 2020);
}

TEST(Clock, InstalledSourceReplacesNowUntilReset) {
  Clock::SetSource([] { return At("2030-06-01T12:00:00"); });
  EXPECT_EQ(Clock::Now().ToText(), "2030-06-01T12:00:00");
  Clock::ResetSource();
  EXPECT_NE(Clock::Now().Year(), 2030);
  // An empty function is the same as a reset, not a call through an empty target.
  Clock::SetSource(nullptr);
  EXPECT_GT(Clock::Now().Year(), 2020);
}

TEST(FakeClock, AdvancesOnlyWhenToldAndRestoresOnDestruction) {
  {
    plat::FakeClock fake(At("2024-01-01T00:00:00"));
    EXPECT_EQ(Clock::Now(), At("2024-01-01T00:00:00"));
    fake.Advance(300);
    EXPECT_EQ(Clock::Now().ToText(), "2024-01-01T00:05:00");
    // Steps may go backwards and be fractions: 5:00 less half a second is 4:59.5, and the text
    // then shows seven decimals.
    fake.Advance(-0.5);
    EXPECT_EQ(Clock::Now().ToText(), "2024-01-01T00:04:59.5000000");
    fake.Set(DateTime::MinValue());
    EXPECT_EQ(Clock::Now(), DateTime::MinValue());
  }
  // The fake went out of scope above, so this reads the system's time again.
  EXPECT_GT(Clock::Now().Year(), 2020);
}
