// Auto-aim: a target ball cut into a near pocket along free paths, or straight at a ball.
#include <cmath>

#include "GameMgrFixture.h"
#include "tableplay/TableTemplate.h"

using namespace tableplay_test;

namespace {

struct Geometry {
  plat::Vec3 pocket;  // the far-left corner's aim point
  plat::Vec3 inward;  // from that pocket toward the middle of the table
  plat::Vec3 At(double along) const { return pocket + inward * along; }
};

Geometry Corner() {
  Geometry g;
  g.pocket = TableTemplate::Pockets().front().autoAimPoint;
  g.inward = (plat::Vec3{0, 0, 0} - g.pocket).Normalized();
  return g;
}

std::string Ball(int type, int color, plat::Vec3 p) { return BallJson(type, color, p.x, p.z); }

void ExpectDir(plat::Vec3 got, plat::Vec3 want) {
  want = want.Normalized();
  EXPECT_NEAR(got.x, want.x, 1e-4);
  EXPECT_NEAR(got.z, want.z, 1e-4);
}

TEST(GameMgrAutoAim, CutsANearTargetIntoThePocketOrAimsAtItsCentre) {
  const Geometry g = Corner();
  // The cue ball sits off the pocket line, so a cut and a plain aim differ.
  const plat::Vec3 side = ClubsCtl::RotateVer(g.inward, 30);
  struct Case {
    const char* name;
    double ballFromPocket;
    bool longerLine;
    bool blocked;
    bool cut;
  };
  const Case cases[] = {
      {"near the pocket", 2.5, false, false, true},
      {"3.6 from the pocket", 3.6, false, false, false},
      {"3.6 with the longer line", 3.6, true, false, true},
      {"a stripe in the way", 2.5, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat::Vec3 b = g.At(c.ballFromPocket);
    plat::Vec3 cue = b + side * 8;
    std::vector<std::string> balls = {Ball(0, 0, cue), Ball(1, 1, b)};
    if (c.blocked) balls.push_back(Ball(2, 2, g.At(c.ballFromPocket - 1.3)));
    TableRun run;
    run.WriteLevel(CheckpointType::Normal, 9, LevelJson(9, 0, balls, {}, 1));
    ASSERT_TRUE(run.Load(9));
    run.mgr().LengtheningLine = c.longerLine;
    run.mgr().AutoAim();
    plat::Vec3 ghost = b + (b - g.pocket).Normalized();
    ExpectDir(run.clubs().GetPowDire(), (c.cut ? ghost : b) - cue);
  }
}

TEST(GameMgrAutoAim, WithoutCandidateOrInHeroLevels) {
  TableRun run;
  run.WriteLevel(CheckpointType::Normal, 9,
                 LevelJson(9, 0, {BallJson(0, 0, 0, 0), BallJson(2, 3, 4, 4)}, {}, 1));
  ASSERT_TRUE(run.Load(9));
  run.mgr().AutoAim();
  EXPECT_EQ(run.clubs().GetPowDire(), (plat::Vec3{0, 0, -1})) << "no solid on the table";
  // A tap on the stripe (not a target) aims straight at its centre.
  run.mgr().AutoAim(run.Find(BallType::Flower).get());
  ExpectDir(run.clubs().GetPowDire(), {4, 0, 4});

  ASSERT_TRUE(run.Load(1, CheckpointType::Hero));
  run.clubs().SetPowDire({1, 0, 2}, false);
  plat::Vec3 before = run.clubs().GetPowDire();
  run.mgr().AutoAim();
  EXPECT_EQ(run.clubs().GetPowDire(), before);
}

}  // namespace
