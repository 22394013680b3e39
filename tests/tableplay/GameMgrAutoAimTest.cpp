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

  // A delayed aim that comes after the level was left changes nothing.
  EventMgr::Tigger<GameEvent::ClearCheckpoint>();
  run.clubs().SetPowDire({1, 0, 0}, false);
  run.mgr().AutoAim();
  EXPECT_EQ(run.clubs().GetPowDire(), (plat::Vec3{1, 0, 0}));
}


// The right side pocket is the only one within reach of a ball at (8, 0); its ghost point for
// that pocket is (7, 0).
const plat::Vec3 kNearSide{8, 0, 0};
const plat::Vec3 kGhost{7, 0, 0};

TEST(GameMgrAutoAim, CutNeedsAFreeWayForTheCueBallAndAnAngleAbove90Degrees) {
  struct Case {
    const char* name;
    plat::Vec3 cue;
    std::vector<std::string> more;
    bool cut;
  };
  const Case cases[] = {
      {"a plain cut", {3, 0, 3}, {}, true},
      {"a stripe on the cue ball's way", {3, 0, 3}, {Ball(2, 2, {5, 0, 1.5})}, false},
      {"the cue ball beside the pocket", {9.5, 0, 4}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> balls = {Ball(0, 0, c.cue), Ball(1, 1, kNearSide)};
    balls.insert(balls.end(), c.more.begin(), c.more.end());
    TableRun run;
    run.WriteLevel(CheckpointType::Normal, 9, LevelJson(9, 0, balls, {}, 1));
    ASSERT_TRUE(run.Load(9));
    run.mgr().AutoAim();
    ExpectDir(run.clubs().GetPowDire(), (c.cut ? kGhost : kNearSide) - c.cue);
    // A tap on the ball aims the same way.
    run.clubs().SetPowDire({0, 0, 1}, false);
    run.mgr().AutoAim(run.Find(BallType::Pure).get());
    ExpectDir(run.clubs().GetPowDire(), (c.cut ? kGhost : kNearSide) - c.cue);
  }
}

TEST(GameMgrAutoAim, PicksThePottableBallWhateverTheShuffle) {
  const plat::Vec3 cue{3, 0, 3}, red{0, 0, 10}, purple{-3, 0, -8};
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    TableRun run(seed);
    run.WriteLevel(CheckpointType::Normal, 9,
                   LevelJson(9, 0,
                             {Ball(0, 0, cue), Ball(1, 3, red), Ball(1, 1, kNearSide),
                              Ball(1, 4, purple), Ball(2, 2, {-6, 0, 12})},
                             {}, 1));
    ASSERT_TRUE(run.Load(9));
    run.mgr().AutoAim();
    ExpectDir(run.clubs().GetPowDire(), kGhost - cue);
  }
}

TEST(GameMgrAutoAim, WithoutAPottableBallAimsAtTheFirstCandidateOfTheShuffle) {
  // Nothing can be cut: the aim goes straight at a candidate. The shuffle never draws the last
  // ball of the table before the others, and the stripe is no candidate.
  const plat::Vec3 cue{3, 0, 3}, red{0, 0, 10}, yellow{0, 0, -3}, purple{-3, 0, -8};
  bool sawRed = false, sawYellow = false;
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    TableRun run(seed);
    run.WriteLevel(CheckpointType::Normal, 9,
                   LevelJson(9, 0,
                             {Ball(0, 0, cue), Ball(2, 2, {-6, 0, 12}), Ball(1, 3, red),
                              Ball(1, 1, yellow), Ball(1, 4, purple)},
                             {}, 1));
    ASSERT_TRUE(run.Load(9));
    run.mgr().AutoAim();
    plat::Vec3 dir = run.clubs().GetPowDire();
    auto toward = [&](plat::Vec3 p) { return (dir - (p - cue).Normalized()).Length() < 1e-9; };
    EXPECT_TRUE(toward(red) || toward(yellow)) << dir.x << ", " << dir.z;
    sawRed |= toward(red);
    sawYellow |= toward(yellow);
  }
  EXPECT_TRUE(sawRed && sawYellow) << "the shuffle changes the first candidate";
}

TEST(GameMgrAutoAim, BeforeAKindIsSetTheBlackBallIsNoCandidate) {
  const plat::Vec3 cue{3, 0, 3}, stripe{0, 0, 10};
  TableRun run;
  run.WriteLevel(CheckpointType::Normal, 9,
                 LevelJson(9, 0, {Ball(0, 0, cue), Ball(3, 0, kNearSide), Ball(2, 2, stripe)}));
  ASSERT_TRUE(run.Load(9));
  ASSERT_EQ(run.rounds().GetTargetBallType(), BallType::None);
  run.mgr().AutoAim();
  ExpectDir(run.clubs().GetPowDire(), stripe - cue);
  // A tap on the black ball aims straight at it: it is no candidate for a pocket.
  run.mgr().AutoAim(run.Find(BallType::Black8).get());
  ExpectDir(run.clubs().GetPowDire(), kNearSide - cue);
}

}  // namespace
