// Where the cue strikes: 0.032 below the spin point, which is what gives a centred shot its
// slight roll and lets a raised spin point strike dead centre.
#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "tableplay/GameMgrFixture.h"

namespace {

using tableplay_test::TableRun;

TEST(ClubsCtlStrike, StrikePointSitsJustBelowTheSpinPoint) {
  struct Case {
    const char* name;
    plat::Vec2 spin;
    int rollSign;  // sign of the angular velocity about x for a shot along +z
  };
  const Case cases[] = {
      {"centred spin point strikes below the centre", {0, 0}, -1},
      {"raised by the offset strikes dead centre", {0, 0.032}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableRun run;
    ASSERT_TRUE(run.Load(1));
    run.clubs().SetPowDire({0, 0, 1}, false);
    run.clubs().aimingPoint = c.spin;
    auto main = run.mgr().GetMainBallCtl();
    run.clubs().Pow(0.5);
    plat::Vec3 w = main->rgd->angularVelocity();
    EXPECT_GT(main->rgd->velocity().z, 1);
    EXPECT_NEAR(w.y, 0, 1e-9);
    EXPECT_NEAR(w.z, 0, 1e-9);
    if (c.rollSign == 0)
      EXPECT_NEAR(w.x, 0, 1e-9);
    else
      EXPECT_GT(w.x * c.rollSign, 1e-3) << "the strike below the centre spins the ball";
  }
}

}  // namespace
