// Checked assumptions: fatal where aborting is on, one log line and a safe false otherwise.
#include <gtest/gtest.h>

#include "platform/store/Assert.h"
#include "support/LogCapture.h"

namespace {

// Runs `fn` with aborting off, then restores the tests' setting.
template <class Fn>
void WithoutAborting(Fn fn) {
  plat::Assert::SetAborts(false);
  fn();
  plat::Assert::SetAborts(true);
}

}  // namespace

TEST(AssertTest, TestsAbortOnAFailedCheck) {
  EXPECT_TRUE(plat::Assert::Aborts());
  int calls = 0;
  EXPECT_TRUE(VC_ASSERT(++calls == 1, "evaluated once"));
  EXPECT_EQ(calls, 1);
  EXPECT_DEATH(VC_ASSERT(calls == 2, "the count is two"),
               "assertion failed: calls == 2 .*AssertTest.cpp:[0-9]+.: the count is two");
}

TEST(AssertTest, ReleaseBuildsLogAndGoOn) {
  testing_support::LogCapture log;
  WithoutAborting([&] {
    int* p = nullptr;
    bool reached = false;
    auto use = [&] {
      if (!VC_ASSERT(p != nullptr, "a ball to move")) return;
      reached = true;
    };
    use();
    EXPECT_FALSE(reached);
    EXPECT_TRUE(VC_ASSERT(p == nullptr, ""));
  });
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Has({"assertion failed: p != nullptr", "AssertTest.cpp:", ": a ball to move"}));
}
