// How balls behave on the table: contacts, cushions, cloth friction, spin and rest.
#include <gtest/gtest.h>

#include <cmath>

#include "tableplay/TableFixture.h"

using plat::Vec3;

namespace {

double Speed(plat::GameObject* ball) { return TableWorld::Body(ball)->velocity().Length(); }

// A cue ball shot along +z at an object ball; where the cue ball goes after the contact.
enum class After { NearlyStops, ComesBack, Follows };
struct ContactCase {
  const char* name;
  double height;  // strike point above the centre
  double gap;     // distance between the two centres before the shot
  After after;
};

}  // namespace

TEST(PoolFeelTest, CueBallAfterHittingAnObjectBallFullOn) {
  const ContactCase cases[] = {
      // A touch of draw cancels the topspin the cloth gives on the way: the cue ball slides in.
      {"stun", -0.02, 3, After::NearlyStops},
      {"draw", -0.3, 4, After::ComesBack},
      {"follow", 0.3, 4, After::Follows},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableWorld w;
    auto* cue = w.AddBall({0, 0, -10}, TagMgr::MainBall, LayerMgr::MainBall);
    auto* object = w.AddBall({0, 0, -10 + c.gap});
    TableWorld::Strike(cue, {0, 0, 1}, 40, c.height);
    double before = 0;
    int steps = 0;
    while (Speed(object) == 0 && steps++ < 120) {
      before = Speed(cue);
      w.Step();
    }
    ASSERT_GT(Speed(object), 0) << "the object ball was never hit";
    double contactZ = TableWorld::Body(cue)->position().z;
    EXPECT_GE(Speed(object), 0.93 * before) << "object ball speed " << Speed(object)
                                            << " from cue ball speed " << before;
    EXPECT_NEAR(TableWorld::Body(object)->velocity().x, 0, 1e-6);
    if (c.after == After::NearlyStops) {
      EXPECT_LT(Speed(cue), 0.07 * before);
      w.Step(30);
      EXPECT_NEAR(TableWorld::Body(cue)->position().z, contactZ, 0.3);
    } else {
      w.Step(60);
      double moved = TableWorld::Body(cue)->position().z - contactZ;
      double vz = TableWorld::Body(cue)->velocity().z;
      if (c.after == After::ComesBack) {
        EXPECT_LT(moved, -1.0);
        EXPECT_LT(vz, 0);
      } else {
        EXPECT_GT(moved, 1.0);
        EXPECT_GT(vz, 0);
      }
    }
  }
}

TEST(PoolFeelTest, SquareCushionBounceKeepsMostOfTheSpeed) {
  struct Case {
    const char* name;
    Vec3 start, dir;
    double speed;
  };
  const double W = TableTemplate::kHalfWidth, L = TableTemplate::kHalfLength;
  const Case cases[] = {
      {"far short cushion, medium", {0, 0, L - 6}, {0, 0, 1}, 20},
      {"near short cushion, fast", {3, 0, -L + 8}, {0, 0, -1}, 60},
      {"right long cushion, soft", {W - 4, 0, 10}, {1, 0, 0}, 8},
      {"left long cushion, fast", {-W + 6, 0, -12}, {-1, 0, 0}, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableWorld w;
    auto* ball = w.AddBall(c.start);
    // Already rolling, as a ball usually is when it reaches a cushion.
    plat::Rigidbody* rb = TableWorld::Body(ball);
    rb->SetVelocity(c.dir * c.speed);
    rb->SetAngularVelocity(Vec3{0, 1, 0}.Cross(c.dir) * (c.speed / PoolPhysics::kBallRadius));
    double before = 0;
    int steps = 0;
    while (rb->velocity().Dot(c.dir) > 0 && steps++ < 300) {
      before = rb->velocity().Length();
      w.Step();
    }
    ASSERT_LT(rb->velocity().Dot(c.dir), 0) << "never bounced";
    // The nose keeps 0.8 of the speed; the cloth then takes its share of the same fixed step
    // from the topspin the ball brings back (most at low speed).
    double kept = -rb->velocity().Dot(c.dir) / before;
    EXPECT_GE(kept, 0.7);
    EXPECT_LE(kept, 0.85);
    EXPECT_EQ(rb->position().y, 0) << "the ball left the cloth";
    Vec3 side = rb->velocity() - c.dir * rb->velocity().Dot(c.dir);
    EXPECT_LT(side.Length(), 1e-6) << "a square hit came back at an angle";
  }
}

TEST(PoolFeelTest, RestingBallsStayPutForTenSeconds) {
  TableWorld w;
  const double W = TableTemplate::kHalfWidth, L = TableTemplate::kHalfLength;
  // Loose balls, two touching each other, one against a cushion and one in a pocket mouth.
  std::vector<Vec3> spots = {{0, 0, 0},          {1, 0, 0},      {-5, 0, 12},
                             {W - 0.5, 0, -6},   {0, 0, L - 0.5}, {-W + 0.5, 0, 0}};
  for (auto p : spots) w.AddBall(p);
  w.Step(600);
  for (size_t i = 0; i < spots.size(); ++i) {
    Vec3 d = TableWorld::Body(w.balls[i])->position() - spots[i];
    EXPECT_LT(d.Length(), 1e-9) << "ball " << i;
  }
}

TEST(PoolFeelTest, ASlidingBallEndsRollingAtTheExpectedSpeed) {
  // Without rolling resistance the cloth only turns slip into rolling: the speed along the
  // shot then follows from keeping the angular momentum about the contact point,
  // v = (5 v0 + 2 R w0) / 7 (w0 > 0 topspin).
  struct Case {
    const char* name;
    double v0, w0;
  };
  const Case cases[] = {
      {"centre strike", 30, 0},
      {"natural roll", 30, 60},
      {"backspin", 30, -80},
      {"more backspin than speed", 10, -60},
  };
  auto saved = PoolPhysics::cloth;
  PoolPhysics::cloth.rollingResistance = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableWorld w(false);
    auto* ball = w.AddBall({0, 0, 0});
    plat::Rigidbody* rb = TableWorld::Body(ball);
    rb->SetVelocity({0, 0, c.v0});
    rb->SetAngularVelocity({c.w0, 0, 0});
    w.Step(120);
    double R = PoolPhysics::kBallRadius;
    double expected = (5 * c.v0 + 2 * R * c.w0) / 7;
    EXPECT_NEAR(rb->velocity().z, expected, 1e-9);
    EXPECT_NEAR(rb->angularVelocity().x * R, rb->velocity().z, 1e-9) << "not rolling";
    EXPECT_EQ(rb->velocity().x, 0);
  }
  PoolPhysics::cloth = saved;
}

TEST(PoolFeelTest, RollingBallSlowsAndStopsExactly) {
  TableWorld w(false);
  auto* ball = w.AddBall({0, 0, 0});
  plat::Rigidbody* rb = TableWorld::Body(ball);
  rb->SetVelocity({6, 0, 0});
  rb->SetAngularVelocity({0, 3, -12});  // rolling along +x, with side spin
  double decel = PoolPhysics::cloth.rollingResistance * PoolPhysics::kGravity;
  w.Step(30);
  EXPECT_NEAR(rb->velocity().x, 6 - decel * 0.5, 1e-9);
  w.Step(600);
  EXPECT_EQ(rb->velocity(), Vec3{});
  EXPECT_EQ(rb->angularVelocity(), Vec3{});
  // Travelled v² / 2a.
  EXPECT_NEAR(rb->position().x, 36 / (2 * decel), 0.06);
}

TEST(PoolFeelTest, FullPowerShotBouncesOffTheCushionWithoutPassingIt) {
  TableWorld w;
  auto* cue = w.AddBall({3, 0, -15}, TagMgr::MainBall, LayerMgr::MainBall);
  TableWorld::Strike(cue, {0, 0, 1}, 85);
  EXPECT_DOUBLE_EQ(Speed(cue), 85);  // mass 1: the impulse is the speed
  plat::Rect in = TableTemplate::TableInSize();
  for (int i = 0; i < 60; ++i) {
    w.Step();
    Vec3 p = TableWorld::Body(cue)->position();
    ASSERT_GE(p.x, in.x - 1e-3);
    ASSERT_LE(p.x, in.x + in.width + 1e-3);
    ASSERT_GE(p.z, in.y - in.height - 1e-3);
    ASSERT_LE(p.z, in.y + 0.2) << "passed into the cushion";
  }
}

TEST(PoolFeelTest, SideSpinThrowsASquareCushionHitToTheSide) {
  // Spin about the vertical axis rubs the cushion nose and sends the ball off at an angle;
  // the opposite spin throws it the other way, and no spin keeps it square.
  const struct {
    double spin, side;  // side: expected sign of the x velocity after the bounce
  } cases[] = {{40, -1}, {-40, 1}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spin);
    TableWorld w;
    auto* ball = w.AddBall({0, 0, TableTemplate::kHalfLength - 4});
    plat::Rigidbody* rb = TableWorld::Body(ball);
    rb->SetVelocity({0, 0, 15});
    rb->SetAngularVelocity({15 / PoolPhysics::kBallRadius, c.spin, 0});
    int steps = 0;
    while (rb->velocity().z > 0 && steps++ < 120) w.Step();
    ASSERT_LT(rb->velocity().z, 0);
    double vx = rb->velocity().x;
    if (c.side == 0) EXPECT_NEAR(vx, 0, 1e-9);
    else EXPECT_GT(vx * c.side, 0.5) << "vx " << vx;
  }
}
