// Ball motion rules: speed and spin cuts, the move flag, the cue ball's snap, drop timings.
#include <cmath>

#include "GameMgrFixture.h"
#include "platform/physics/Rigidbody.h"
#include "foundation/LayerMgr.h"
#include "tableplay/BallCtlBase.h"

using namespace tableplay_test;

namespace {

TEST(BallCtl, SpeedCutsByLimit) {
  struct Case {
    plat::Vec3 v;
    double factor;
  };
  // Squared speed at or below 0.5: x0.4; up to the limit 10 (compared with the squared speed):
  // x0.7; above: untouched. The velocities are chosen so their squares are exact.
  const Case cases[] = {{{0.5, 0, 0}, 0.4},  {{0.5, 0, 0.5}, 0.4}, {{2, 0, 2}, 0.7},
                        {{3, 0, 1}, 0.7},    {{3, 0, 1.25}, 1.0}};
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  auto ball = run.Find(BallType::Pure, BallColor::Yellow);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v.SqrLength());
    ball->rgd->SetVelocity(c.v);
    ball->SpeedAttenuationCtl();
    EXPECT_DOUBLE_EQ(ball->rgd->velocity().x, c.v.x * c.factor);
    EXPECT_DOUBLE_EQ(ball->rgd->velocity().z, c.v.z * c.factor);
  }
}

TEST(BallCtl, SpinCutsByLimit) {
  struct Case {
    double spin;
    double factor;
  };
  const Case cases[] = {{3, 0.4}, {5, 0.4}, {20, 0.7}, {40, 0.7}, {45, 1.0}};
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  auto ball = run.Find(BallType::Pure, BallColor::Yellow);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spin);
    ball->rgd->SetAngularVelocity({0, c.spin, 0});
    ball->RotateAttenuationCtl();
    EXPECT_NEAR(ball->rgd->angularVelocity().y, c.spin * c.factor, 1e-9);
  }
}

TEST(BallCtl, SoundAndDropTimings) {
  EXPECT_EQ(SEName(BallCtlBase::CollideSound(120, 10)), "collide_06");
  EXPECT_EQ(SEName(BallCtlBase::CollideSound(10, 120)), "collide_06");
  EXPECT_EQ(SEName(BallCtlBase::CollideSound(0, 0)), "collide_08");
  EXPECT_EQ(SEName(BallCtlBase::CollideSound(350, 0)), "collide_01");
  EXPECT_EQ(SEName(BallCtlBase::CollideSound(10000, 0)), "collide_01");
  EXPECT_EQ(SEName(BallCtlBase::InPocketSound(0)), "inpocket_01");
  EXPECT_EQ(SEName(BallCtlBase::InPocketSound(100)), "inpocket_03");
  EXPECT_EQ(SEName(BallCtlBase::InPocketSound(5000)), "inpocket_07");
  EXPECT_DOUBLE_EQ(BallCtlBase::DropDuration(0), 0.5);
  EXPECT_DOUBLE_EQ(BallCtlBase::DropDuration(10), 0.05);
  EXPECT_DOUBLE_EQ(BallCtlBase::DropDuration(0.5), 0.5);
}

TEST(BallCtl, BallThatStopsExactlyStaysMovingForATenthOfASecond) {
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  auto ball = run.Find(BallType::Pure, BallColor::Yellow);
  ball->rgd->SetVelocity({0.05, 0, 0});
  run.Tick(1);
  EXPECT_TRUE(ball->IsMove);
  ball->rgd->Sleep();
  run.Tick(5);  // 5/60 s < 0.1 s
  EXPECT_TRUE(ball->IsMove);
  run.Tick(3);
  EXPECT_FALSE(ball->IsMove);
}

TEST(BallCtl, CueBallIsSnappedExactlyOntoTheGhostPoint) {
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  auto cue = run.mgr().GetMainBallCtl();
  run.clubs().SetPowDire({-1, 0, 0}, false);
  plat::Vec3 ghost = run.clubs().auxiliarySpherePos;
  // The yellow solid is 6 units away: the ghost ball touches it, one diameter short.
  EXPECT_NEAR(ghost.x, -7, 1e-6);
  EXPECT_EQ(cue->gameObject().layer(), LayerMgr::Hide);
  run.clubs().Pow(0.5);
  EXPECT_EQ(cue->gameObject().layer(), LayerMgr::Hide);
  EXPECT_EQ(cue->auxiliarySpherePos, ghost);
  // One fixed step per frame: after the frame of the snap nothing has moved the ball yet.
  ASSERT_TRUE(run.TickUntil([&] { return cue->IsCollision; }, 120));
  plat::Vec3 p = cue->rgd->position();
  EXPECT_EQ(p.x, ghost.x);
  EXPECT_EQ(p.y, ghost.y);
  EXPECT_EQ(p.z, ghost.z);
  EXPECT_EQ(cue->gameObject().layer(), LayerMgr::MainBall);
  ASSERT_TRUE(run.FinishShot());
  EXPECT_EQ(cue->gameObject().layer(), LayerMgr::Hide) << "back on Hide once all balls rest";
  EXPECT_FALSE(cue->IsCollision);
}

TEST(BallCtl, ContactListsRecordTheShotAndAreEmptiedByTheNext) {
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  auto cue = run.mgr().GetMainBallCtl();
  ASSERT_TRUE(run.Shoot({-1, 0, 0}, 0.4));
  ASSERT_FALSE(cue->collisionBallList.empty());
  EXPECT_EQ(cue->collisionBallList.front().Color, BallColor::Yellow);
  EXPECT_EQ(cue->collisionAllList.size(), cue->collisionBallList.size() + cue->collisionEdgeList.size());
  run.StartShot();
  EXPECT_TRUE(cue->collisionBallList.empty());
  EXPECT_TRUE(cue->collisionAllList.empty());
  EXPECT_TRUE(cue->collisionEdgeList.empty());
}

}  // namespace

namespace {

TEST(BallCtl, BallGoingDownAPocketRecordsNoMoreContacts) {
  TableRun run;
  run.WriteLevel(CheckpointType::Normal, 9,
                 LevelJson(9, 0, {BallJson(0, 0, 5, 0), BallJson(1, 1, -8, 0)}));
  ASSERT_TRUE(run.Load(9));
  run.StartShot();
  auto yellow = run.Find(BallType::Pure, BallColor::Yellow);
  // Drawn from the middle of the table to a far corner, straight through a cushion.
  auto p = std::make_shared<BallDropParameter>();
  p->BallCtlBase = yellow;
  p->BallBagCtl = run.mgr().GetTable()->ballBagCtlList.front();
  EventMgr::Tigger<GameEvent::BallDrop>(p);
  std::weak_ptr<BallCtl> gone = yellow;
  run.sounds.clear();
  ASSERT_TRUE(run.TickUntil([&] { return gone.expired() || gone.lock()->destroyed(); }, 300))
      << "it reached the tube bottom";
  EXPECT_EQ(std::count(run.sounds.begin(), run.sounds.end(), "hitcusion"), 0);
  EXPECT_EQ(run.Count(GameEvent::TargetBallDrop), 1u) << "one drop, although it crossed a mouth";
  EXPECT_EQ(std::count(run.particles.begin(), run.particles.end(), "Goal"), 1);
}

}  // namespace

namespace {

// A ball at squared speed 8 that keeps slowing is cut by 0.7 each time 0.3 s of slowing
// steps have gathered (0.1 s after), and by 0.4 once its squared speed is 0.5 or less. The ball
// floats free of the cloth here and slows by a light drag, so only the game's cuts jump.
TEST(BallCtl, SpeedCutsFollowSimulationTime) {
  TableRun run;
  run.WriteLevel(CheckpointType::Normal, 9,
                 LevelJson(9, 0, {BallJson(0, 0, 8, 18), BallJson(1, 1, -8, -18)}));
  ASSERT_TRUE(run.Load(9));
  auto ball = run.Find(BallType::Pure, BallColor::Yellow);
  ball->rgd->SetConstraints(plat::RigidbodyConstraints::None);
  ball->rgd->SetUseGravity(false);
  ball->rgd->SetDrag(0.3);
  ball->rgd->WakeUp();
  ball->rgd->SetVelocity({0, 0, std::sqrt(8.0)});
  std::vector<double> speed{ball->rgd->velocity().Length()};
  for (int i = 0; i < 240 && speed.back() > 0; ++i) {
    run.Tick(1);  // one fixed step per frame
    speed.push_back(ball->rgd->velocity().Length());
  }
  struct Cut {
    size_t step;
    double ratio;
  };
  std::vector<Cut> cuts;
  for (size_t i = 1; i < speed.size(); ++i)
    if (speed[i] > 0 && speed[i] < 0.9 * speed[i - 1]) cuts.push_back({i, speed[i] / speed[i - 1]});
  ASSERT_GE(cuts.size(), 3u);
  // First slowing step is the second step; 0.3 s is 18 steps, then 6 more for the 0.1 s.
  EXPECT_GE(cuts[0].step, 24u);
  EXPECT_LE(cuts[0].step, 27u);
  int strong = 0, light = 0;
  for (size_t k = 0; k < cuts.size(); ++k) {
    SCOPED_TRACE(k);
    double before = speed[cuts[k].step - 1];
    double expected = before * before <= 0.5 ? 0.4 : 0.7;
    (expected < 0.5 ? strong : light)++;
    EXPECT_NEAR(cuts[k].ratio, expected, 0.03);
    if (k > 0) {
      EXPECT_NEAR(double(cuts[k].step - cuts[k - 1].step), 19, 1);
    }
  }
  EXPECT_GE(light, 2);
  EXPECT_GE(strong, 1);
}

}  // namespace
