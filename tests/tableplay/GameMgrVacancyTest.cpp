// Free spots for balls: found by a sphere cast on the table, drawn from the level's own stream.
#include <cmath>

#include "GameMgrFixture.h"

using namespace tableplay_test;

namespace {

double FlatDistance(plat::Vec3 a, plat::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(GameMgrVacancy, ASpotIsTakenOnlyWhenAnotherBallOverlapsIt) {
  struct Case {
    const char* name;
    double fromYellow;  // centre distance from the yellow solid at (-8, 0)
    bool taken;
  };
  const Case cases[] = {
      {"on top of it", 0, true},
      {"half a ball away", 0.5, true},
      {"overlapping by 0.02", 0.98, true},
      {"touching, a hair inside", 0.998, false},
      {"touching", 1.0, false},
      {"clear of it", 1.5, false},
  };
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  auto cue = run.mgr().GetMainBallCtl();
  const plat::Vec3 yellow = run.Find(BallType::Pure, BallColor::Yellow)->transform().position();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat::Vec3 asked{yellow.x + c.fromYellow, 0, yellow.z};
    plat::Vec3 got = run.mgr().GetBallNearbyVacancy(asked, cue.get());
    if (!c.taken) {
      EXPECT_EQ(got, asked);
      continue;
    }
    EXPECT_NE(got, asked);
    for (auto& b : run.mgr().GetBallCtlList())
      EXPECT_GE(FlatDistance(got, b->transform().position()), 1 - GameMgr::kVacancyTolerance);
    EXPECT_EQ(got.y, 0);
  }
}

TEST(GameMgrVacancy, BallsThatLeftTheTableOrTheBallItselfDoNotTakeASpot) {
  struct Case {
    const char* name;
    bool placingItself;  // the spot is asked for the yellow ball itself, else for the cue ball
    std::function<void(TableRun&, std::shared_ptr<BallCtl>&)> prepare;
  };
  const Case cases[] = {
      {"the ball being placed", true, [](TableRun&, std::shared_ptr<BallCtl>&) {}},
      {"a ball on its way down a pocket", false,
       [](TableRun& run, std::shared_ptr<BallCtl>& yellow) {
         run.StartShot();
         run.Drop(yellow);
       }},
      {"a ball put away", false,
       [](TableRun&, std::shared_ptr<BallCtl>& yellow) { yellow->gameObject().SetActive(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableRun run;
    ASSERT_TRUE(run.Load(1));
    auto yellow = run.Find(BallType::Pure, BallColor::Yellow);
    const plat::Vec3 at = yellow->transform().position();
    c.prepare(run, yellow);
    const BallCtlBase* self = c.placingItself
                                  ? static_cast<const BallCtlBase*>(yellow.get())
                                  : run.mgr().GetMainBallCtl().get();
    EXPECT_EQ(run.mgr().GetBallNearbyVacancy(at, self), at);
  }
}

TEST(GameMgrVacancy, OverlappingLevelBallsAreSetApartTheSameWayAtEveryEntry) {
  // The stripe is set where the solid already stands.
  const std::string level =
      LevelJson(9, 0, {BallJson(0, 0, -2, 0), BallJson(1, 1, 4, 4), BallJson(2, 3, 4.3, 4)}, {}, 1);
  std::vector<plat::Vec3> spots;
  for (uint64_t unrelated : {0, 5, 40}) {
    TableRun run;
    run.WriteLevel(CheckpointType::Normal, 9, level);
    // Other parts of the game drawing random numbers before the level does not change it.
    for (uint64_t i = 0; i < unrelated; ++i) {
      plat::Random::Global().NextU32();
      plat::Random::Named("BallVacancy").NextU32();
    }
    ASSERT_TRUE(run.Load(3));  // another level first: the level's stream restarts at each entry
    ASSERT_TRUE(run.Load(9));
    auto solid = run.Find(BallType::Pure);
    auto stripe = run.Find(BallType::Flower);
    EXPECT_EQ(solid->transform().position(), (plat::Vec3{4, 0, 4}));
    plat::Vec3 p = stripe->transform().position();
    EXPECT_GE(FlatDistance(p, solid->transform().position()), 1 - GameMgr::kVacancyTolerance);
    spots.push_back(p);
  }
  EXPECT_EQ(spots[1], spots[0]);
  EXPECT_EQ(spots[2], spots[0]);
}

}  // namespace
