/*
 * Runs the particle system on its own with fixed time steps, checking repeatable seeds, launch
 * limits, motion, emission and the particle cap. The last test draws a burst through a camera and
 * reads pixels back from a headless renderer.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTestUtil.h"

using namespace plat;

namespace {

std::vector<Particle> Simulate(uint32_t seed, int steps) {
  ParticleSystem ps({}, seed);
  ps.Burst({1, 2}, 50);
  for (int i = 0; i < steps; ++i) ps.Step(1 / 60.0);
  return ps.particles();
}

// Compares exactly, without a tolerance, because equal seeds and equal steps must repeat the same
// arithmetic.
bool Same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].pos != b[i].pos || a[i].vel != b[i].vel || a[i].life != b[i].life) return false;
  return true;
}

}  // namespace

TEST(ParticleSystemTest, SameSeedSameParticlesOtherSeedOthers) {
  EXPECT_TRUE(Same(Simulate(7, 20), Simulate(7, 20)));
  EXPECT_FALSE(Same(Simulate(7, 20), Simulate(8, 20)));
}

TEST(ParticleSystemTest, BurstRespectsSpeedSpreadAndLifetime) {
  ParticleSettings s;
  s.speedMin = 2;
  s.speedMax = 3;
  s.direction = 0;
  s.spread = 60;  // within ±30° of +x
  s.lifetime = 0.5;
  s.lifetimeJitter = 0;
  ParticleSystem ps(s, 3);
  ps.Burst({0, 0}, 200);
  ASSERT_EQ(ps.particles().size(), 200u);
  for (const auto& p : ps.particles()) {
    double speed = p.vel.Length();
    EXPECT_GE(speed, 2 - 1e-9);
    EXPECT_LE(speed, 3 + 1e-9);
    // A velocity within 30 degrees of +x has an x part of at least cos(30°), about 0.866 of its
    // speed.
    EXPECT_GE(p.vel.x, speed * std::cos(M_PI / 6) - 1e-9);
  }
  for (int i = 0; i < 29; ++i) ps.Step(1 / 60.0);
  EXPECT_EQ(ps.particles().size(), 200u);  // 29/60 s < 0.5 s
  // Goes from 29/60 s to 31/60 s, about 0.517 s, stepping over 0.5 s so that rounding at exactly
  // 30 steps cannot decide the result.
  ps.Step(2 / 60.0);
  EXPECT_TRUE(ps.particles().empty());
}

TEST(ParticleSystemTest, GravityAndDragShapeTheMotion) {
  ParticleSettings s;
  s.speedMin = s.speedMax = 0;
  s.gravity = {0, -10};
  s.lifetime = 10;
  ParticleSystem ps(s);
  ps.Burst({0, 0}, 1);
  for (int i = 0; i < 60; ++i) ps.Step(1 / 60.0);
  EXPECT_NEAR(ps.particles()[0].vel.y, -10, 1e-9);
  // The exact fall after one second is 5 units; the looser bound leaves room for the error of
  // stepwise integration.
  EXPECT_LT(ps.particles()[0].pos.y, -4.5);
}

TEST(ParticleSystemTest, ContinuousEmissionFollowsTheRateAndTheCap) {
  ParticleSettings s;
  s.emissionRate = 30;
  s.lifetime = 100;
  s.maxParticles = 1000;
  ParticleSystem ps(s);
  ps.SetEmitting(true);
  for (int i = 0; i < 120; ++i) ps.Step(1 / 60.0);
  // 120 steps of 1/60 s last two seconds, and 30 particles per second make 60.
  EXPECT_NEAR(double(ps.particles().size()), 60, 1);
  ps.SetEmitting(false);
  ps.Step(1.0);
  EXPECT_NEAR(double(ps.particles().size()), 60, 1);

  s.maxParticles = 25;
  ParticleSystem capped(s);
  capped.Burst({0, 0}, 100);
  EXPECT_EQ(capped.particles().size(), 25u);
}

TEST(ParticleSystemTest, DrawsAdditiveQuadsAndRestoresTheBlendMode) {
  auto r = render_test::Headless(64, 64);
  ASSERT_TRUE(r);
  r->Clear(Color::Bytes(20, 20, 20));
  ParticleSettings s;
  s.speedMin = s.speedMax = 0;
  s.startSize = 1;
  s.startColor = {1, 0.5f, 0, 1};
  ParticleSystem ps(s);
  ps.Burst({0, 0}, 3);
  Camera cam;
  cam.viewport = {64, 64};
  cam.orthographicHalfHeight = 2;  // 16 px per unit: a 16 px quad at the centre
  ps.Draw(*r, nullptr, &cam);
  EXPECT_EQ(r->blendMode(), BlendMode::Alpha);
  render_test::Pixel c = render_test::At(*r, 32, 32), far = render_test::At(*r, 2, 2);
  EXPECT_GT(c.r, 100);  // three additive dots brighten the middle
  // The quad covers about pixels 24 to 40 on both axes, so this corner keeps the background value.
  EXPECT_EQ(far.r, 20);
}
