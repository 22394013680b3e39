/*
 * Pins down plat::Random from several sides: exact outputs for fixed seeds, the bounds and spread
 * of its integer and real ranges, and the global and named streams. Most tests build their own
 * seeded generator, so the same numbers come out on each run and a failure repeats. The stream
 * test at the end works on static state instead, so it sets the global seed itself before drawing.
 */
#include "platform/store/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

using plat::Random;

TEST(Random, MatchesTheReferencePcg32Output) {
  // First outputs of the reference PCG32 implementation for seed 42, sequence 54.
  Random r(42, 54);
  const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                               0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (uint32_t e : expected) EXPECT_EQ(r.NextU32(), e);
}

TEST(Random, GoldenRangeValuesForAFixedSeed) {
  // Fixed results of the range mapping: a change here changes every seeded replay.
  Random r(2024);
  std::vector<int> ints;
  for (int i = 0; i < 8; ++i) ints.push_back(r.Range(0, 10));
  EXPECT_EQ(ints, (std::vector<int>{0, 2, 5, 1, 3, 8, 8, 7}));
  // A fresh generator for each mapping makes every expected value depend on the start of the
  // stream alone. Both results sit about 0.6427 of the way along their range: -1 + 2 * 0.6427 is
  // about 0.2854.
  Random f(2024);
  EXPECT_EQ(f.Range(-1.0f, 1.0f), 0.285389036f);
  Random d(2024);
  EXPECT_EQ(d.Value01(), 0.64269450498997671);
}

TEST(Random, SameSeedSameSequenceOtherSeedOrStreamDiffers) {
  // Takes the generator by value, so drawing sixteen numbers leaves the caller's one where it was.
  auto draw = [](Random r) {
    std::vector<uint32_t> v;
    for (int i = 0; i < 16; ++i) v.push_back(r.NextU32());
    return v;
  };
  EXPECT_EQ(draw(Random(7)), draw(Random(7)));
  EXPECT_NE(draw(Random(7)), draw(Random(8)));
  EXPECT_NE(draw(Random(7, 1)), draw(Random(7, 2)));
  Random a(99);
  // Moves the generator off its start, so the comparison below holds only if Seed rewinds it.
  a.NextU32();
  a.Seed(99);
  EXPECT_EQ(draw(a), draw(Random(99)));
  // A copy continues from the same position.
  Random b(5);
  b.NextU32();
  Random c = b;
  EXPECT_EQ(b.NextU32(), c.NextU32());
}

TEST(Random, IntegerRangeExcludesTheUpperBound) {
  struct Case {
    int min, max;
  };
  const std::vector<Case> cases = {{0, 1}, {0, 3}, {-5, 5}, {-3, -1}, {100, 107}};
  for (const auto& c : cases) {
    Random r(11);
    std::set<int> seen;
    // The widest case has 10 values, so each is expected about 500 times and a missing one means
    // it cannot be drawn.
    for (int i = 0; i < 5000; ++i) {
      const int v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    // Every allowed value comes out, the lower bound included.
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min << ".." << c.max;
  }
}

TEST(Random, IntegerRangeEdgeCases) {
  Random r(3);
  EXPECT_EQ(r.Range(4, 4), 4);
  EXPECT_EQ(r.Range(9, 2), 9);  // max <= min gives min
  EXPECT_EQ(r.Range(INT_MAX, INT_MIN), INT_MAX);
  // The widest range neither overflows nor draws INT_MAX.
  bool negative = false, positive = false;
  // The span here is 2^32 - 1, which does not fit in an int. About half the draws should be
  // negative, so a thousand show both signs.
  for (int i = 0; i < 1000; ++i) {
    const int v = r.Range(INT_MIN, INT_MAX);
    ASSERT_NE(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, IntegerRangeIsUniform) {
  // Three buckets of a span that does not divide 2^32: each near a third.
  Random r(123);
  int counts[3] = {0, 0, 0};
  const int n = 300'000;
  for (int i = 0; i < n; ++i) ++counts[r.Range(0, 3)];
  // About 100000 per bucket, give or take 3000. The standard deviation is near 258, so chance
  // alone does not reach that limit.
  for (int c : counts) EXPECT_NEAR(c, n / 3, n / 100);
}

TEST(Random, FloatRangeReachesBothBounds) {
  Random r(1);
  bool low = false, high = false;
  // An exact bound is rare among float draws, so up to 2^27 are allowed; the loop ends as soon as
  // both were seen.
  for (int i = 0; i < (1 << 27) && !(low && high); ++i) {
    const float v = r.Range(2.5f, 7.5f);
    ASSERT_GE(v, 2.5f);
    ASSERT_LE(v, 7.5f);
    low |= v == 2.5f;
    high |= v == 7.5f;
  }
  EXPECT_TRUE(low);
  EXPECT_TRUE(high);
}

TEST(Random, RealRangesStayInsideTheirBounds) {
  struct Case {
    double min, max;
  };
  // The reversed pair {5, -5} only has to stay between its ends. In the last case max - min would
  // be 2e308, which overflows a double to infinity.
  const std::vector<Case> cases = {{0, 1}, {-3, 3}, {1e-9, 2e-9}, {5, -5}, {-1e308, 1e308}};
  for (const auto& c : cases) {
    Random r(17);
    const double lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    for (int i = 0; i < 2000; ++i) {
      const double d = r.Range(c.min, c.max);
      ASSERT_GE(d, lo) << c.min << ".." << c.max;
      ASSERT_LE(d, hi) << c.min << ".." << c.max;
      if (hi > 3e38) continue;  // beyond float range
      const float f = r.Range(static_cast<float>(c.min), static_cast<float>(c.max));
      // The bounds are rounded to float just as the arguments were; 1e-9 has no exact float, so
      // comparing with the double could fail by rounding.
      ASSERT_GE(f, static_cast<float>(lo));
      ASSERT_LE(f, static_cast<float>(hi));
    }
  }
  Random r(4);
  // Unusable bounds give min rather than NaN.
  const double inf = std::numeric_limits<double>::infinity();
  // NaN equals nothing, so these equality checks also rule it out.
  EXPECT_EQ(r.Range(-inf, inf), -inf);
  EXPECT_EQ(r.Range(1.0, std::nan("")), 1.0);
  EXPECT_EQ(r.Range(-1.0f, std::numeric_limits<float>::infinity()), -1.0f);
  EXPECT_EQ(r.Range(2.75f, 2.75f), 2.75f);
  EXPECT_EQ(r.Range(-8.5, -8.5), -8.5);
  for (int i = 0; i < 1000; ++i) {
    const double u = r.Value01();
    ASSERT_GE(u, 0.0);
    ASSERT_LE(u, 1.0);
  }
}

TEST(Random, GlobalAndNamedStreamsFollowTheGlobalSeed) {
  Random::SeedGlobal(77);
  EXPECT_EQ(Random::GlobalSeed(), 77u);
  Random copy(77);
  EXPECT_EQ(Random::Global().NextU32(), copy.NextU32());

  const uint32_t aiFirst = Random::Named("ai").NextU32();
  const uint32_t fxFirst = Random::Named("fx").NextU32();
  EXPECT_NE(aiFirst, fxFirst);
  // Draws on one stream do not shift another.
  for (int i = 0; i < 10; ++i) Random::Global().NextU32();
  // Drawn after an fx draw and ten global ones. The replay below takes its second ai value with
  // neither in between and must still get the same number.
  const uint32_t aiSecond = Random::Named("ai").NextU32();

  Random::SeedGlobal(77);  // a new run with the same seed repeats every stream
  EXPECT_EQ(Random::Named("ai").NextU32(), aiFirst);
  EXPECT_EQ(Random::Named("ai").NextU32(), aiSecond);
  EXPECT_EQ(Random::Named("fx").NextU32(), fxFirst);
  Random::SeedGlobal(78);
  EXPECT_NE(Random::Named("ai").NextU32(), aiFirst);
}
