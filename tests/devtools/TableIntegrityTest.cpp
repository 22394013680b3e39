// Random full-power shots on the table: balls never pass through each other or the cushions,
// every value stays finite, and everything comes to rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "devtools/IntegrityShot.h"

TEST(TableIntegrityTest, RandomFullPowerShotsStayPhysical) {
  // Contacts are solved once balls touch, so two balls may overlap by what they close in one
  // sub-step (about 0.25 units at full power) before they are pushed apart; a ball passing
  // through another would come far closer. The same holds for cushions. Every sub-step is
  // checked.
  double closest = 1e9, deepest = 0, slowest = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    IntegrityShot::Result r = IntegrityShot::Run(seed, 6, 60);
    ASSERT_EQ(r.problem, "") << "seed " << seed;
    closest = std::min(closest, r.closest);
    deepest = std::max(deepest, r.deepest);
    slowest = std::max(slowest, r.rest);
  }
  std::printf("closest %.4f deepest %.4f slowest rest %.2f s\n", closest, deepest, slowest);
}

TEST(TableIntegrityTest, ShotsCheckedPerFixedStepAsTheGameStepsStaySound) {
  for (uint32_t seed = 1000; seed < 1040; ++seed)
    ASSERT_EQ(IntegrityShot::Run(seed, 10, 60, true).problem, "") << "seed " << seed;
}

TEST(TableIntegrityTest, TheSameSeedFiresTheSameShot) {
  IntegrityShot::Result a = IntegrityShot::Run(7, 6, 60), b = IntegrityShot::Run(7, 6, 60);
  EXPECT_EQ(a.closest, b.closest);
  EXPECT_EQ(a.rest, b.rest);
  EXPECT_EQ(a.pocketed, b.pocketed);
}
