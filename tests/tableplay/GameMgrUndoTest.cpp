// Taking back a shot: the table comes back from the previous record or the level's start.
#include "GameMgrFixture.h"

using namespace tableplay_test;

namespace {

std::vector<std::pair<BallType, plat::Vec3>> Table(const TableRun& run) {
  std::vector<std::pair<BallType, plat::Vec3>> out;
  for (auto& b : run.mgr().GetAllBallCtlList())
    out.push_back({b->Ball.Type, b->transform().position()});
  return out;
}

TEST(GameMgrUndo, WithoutARecordNothingHappens) {
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  auto before = Table(run);
  EventMgr::Tigger(GameEvent::UO_UseRegretBall);
  run.Tick(3);
  EXPECT_EQ(run.Count(GameEvent::RegretBallCall), 0u);
  EXPECT_EQ(Table(run), before);
}

TEST(GameMgrUndo, UndoingTheFirstShotRebuildsTheLevelsStart) {
  TableRun run;
  run.WriteLevel(CheckpointType::Normal, 9,
                 LevelJson(9, 0, {BallJson(0, 0, -2, 0), BallJson(1, 1, -8, 0), BallJson(2, 3, 6, 6)},
                           {BallJson(1, 4, 3, -3)}, 2));
  ASSERT_TRUE(run.Load(9));
  auto start = Table(run);
  ASSERT_TRUE(run.Shoot({-1, 0, 0}, 0.4));  // pockets the solid: a foul with stripes to play
  ASSERT_EQ(run.Count(GameEvent::ObstacleBallDrop), 1u);
  EXPECT_EQ(run.mgr().GetAllBallCtlList().size(), 3u) << "the waiting solid came on";
  EventMgr::Tigger(GameEvent::UO_UseLengtheningLine);
  EXPECT_TRUE(run.mgr().LengtheningLine);
  EventMgr::Tigger(GameEvent::UO_UseRegretBall);
  EXPECT_EQ(Table(run), start);
  EXPECT_EQ(run.mgr().LatentBallList.size(), 1u);
  EXPECT_FALSE(run.mgr().LengtheningLine);
  EXPECT_TRUE(run.mgr().NowRoundUseRegretBall);
  EXPECT_FALSE(run.mgr().round);
  EXPECT_EQ(run.Count(GameEvent::RegretBallCall), 1u);
  EXPECT_EQ(run.mgr().Life, 4) << "an undo gives no life back";
  // The next shot takes the level's own target kind again.
  run.StartShot();
  EXPECT_EQ(run.mgr().round->TargetBallType, BallType::Flower);
  EXPECT_EQ(run.mgr().round->Index, 0);
}

TEST(GameMgrUndo, UndoingALaterShotRebuildsThePreviousRecord) {
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  ASSERT_TRUE(run.Shoot({-1, 0, 0}, 0.4));
  auto afterFirst = Table(run);
  ASSERT_TRUE(run.Shoot({0, 0, 1}, 0.5));
  ASSERT_NE(Table(run), afterFirst);
  EventMgr::Tigger(GameEvent::UO_UseRegretBall);
  auto now = Table(run);
  ASSERT_EQ(now.size(), afterFirst.size());
  for (size_t i = 0; i < now.size(); ++i) {
    EXPECT_EQ(now[i].first, afterFirst[i].first);
    EXPECT_NEAR(now[i].second.x, afterFirst[i].second.x, 1e-12);
    EXPECT_NEAR(now[i].second.z, afterFirst[i].second.z, 1e-12);
  }
  EXPECT_EQ(run.rounds().GetRoundList().size(), 1u);
  EXPECT_EQ(run.mgr().round, run.rounds().GetLatelyRound());
}

}  // namespace
