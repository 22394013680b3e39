#include "tableplay/ClothTextures.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

// Any table id a configuration may hold gets a felt shade near 1 (the largest ones overflowed
// the noise seeds before, which the sanitized run reports).
TEST(ClothTexturesTest, EveryIdGivesAShadeNearOne) {
  for (int id : {-5, 0, 1, 5, 6, 1'000'000, INT_MAX - 100, INT_MAX}) {
    SCOPED_TRACE(id);
    for (uint32_t p : {0u, 7u, 511u}) {
      double shade = ClothTextures::Shade(id, 0.3, 0.6, p, p + 3);
      EXPECT_TRUE(std::isfinite(shade));
      EXPECT_NEAR(shade, 1.0, 0.2);
    }
  }
}
