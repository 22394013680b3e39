// Pocket mouths in the running game: which drops they raise, and when they raise none.
#include <gtest/gtest.h>

#include "GameMgrFixture.h"
#include "foundation/LayerMgr.h"
#include "platform/physics/Rigidbody.h"
#include "tableplay/BallBagCtl.h"
#include "tableplay/MianBallProtectCtl.h"
#include "tableplay/TableTemplate.h"

using namespace tableplay_test;

namespace {

// The Top pocket is the left side pocket: balls start 3 units in front of it.
const TableTemplate::Pocket& TopPocket() { return TableTemplate::Pockets()[1]; }

// Records each drop event with its pocket, in the order raised. The object's address is the key
// for both subscriptions and is captured by the handlers, so it must stay in place after Listen.
struct Drops {
  // Unsubscribes both events; handlers left behind would write into a destroyed object during the
  // next case.
  ~Drops() {
    EventMgr::Remove(GameEvent::BallDrop, this);
    EventMgr::Remove(GameEvent::MainBallDrop, this);
  }
  std::vector<std::pair<GameEvent, BallBagType>> seen;
  void Listen() {
    for (GameEvent e : {GameEvent::BallDrop, GameEvent::MainBallDrop})
      EventMgr::Add(e, this, [this, e](const EventPayload& p) {
        auto drop = std::any_cast<std::shared_ptr<BallDropParameter>>(p);
        auto bag = drop->BallBagCtl.lock();
        seen.emplace_back(e, bag ? bag->ballBagType : BallBagType(0));
      });
  }
};

// Sends `ball` rolling straight into the Top pocket.
void RollIntoTop(BallCtlBase& ball) {
  const auto& p = TopPocket();
  // The pocket's inward direction points from the table into the mouth, so subtracting it three
  // times puts the ball on the cloth. At 12 units a second it needs about a quarter of a second to
  // arrive, leaving friction aside.
  ball.rgd->SetPosition(p.mouth - p.inward * 3);
  ball.rgd->SetVelocity(p.inward * 12);
}

}  // namespace

TEST(PocketDropTest, MouthsRaiseDropsOnlyDuringAShotAndNeverForTheTutorialCueBall) {
  struct Case {
    const char* name;
    CheckpointType kind;
    int id;
    bool cueBall;    // roll the cue ball instead of the object ball
    bool duringShot;
    // Empty means that no drop may be raised. The whole list is compared, so a second event for
    // one ball fails as well.
    std::vector<std::pair<GameEvent, BallBagType>> expected;
  };
  const Case cases[] = {
      {"object ball during a shot", CheckpointType::Normal, 9, false, true,
       {{GameEvent::BallDrop, BallBagType::Top}}},
      {"cue ball during a shot", CheckpointType::Normal, 9, true, true,
       {{GameEvent::MainBallDrop, BallBagType::Top}}},
      {"object ball while aiming", CheckpointType::Normal, 9, false, false, {}},
      {"cue ball in the tutorial", CheckpointType::Guide, 0, true, true, {}},
      {"object ball in the tutorial", CheckpointType::Guide, 0, false, true,
       {{GameEvent::BallDrop, BallBagType::Top}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableRun run;
    run.WriteLevel(c.kind, c.id,
                   LevelJson(c.id, int(c.kind), {BallJson(0, 0, 4, -12), BallJson(1, 2, 6, 12)}));
    ASSERT_TRUE(run.Load(c.id, c.kind));
    run.Tick(2);
    // Declared after the run and therefore destroyed before it, so the handlers are gone when the
    // game is torn down.
    Drops drops;
    drops.Listen();
    if (c.duringShot) run.StartShot();
    // Confirms the state the case depends on: Pow while a shot runs, Operate while aiming.
    ASSERT_EQ(run.mgr().GameState, c.duringShot ? GameState::Pow : GameState::Operate);
    std::shared_ptr<BallCtlBase> ball;
    if (c.cueBall) {
      auto cue = run.mgr().GetMainBallCtl();
      // A missing cue ball is let through here and stopped by the assertion on the ball below.
      if (cue) cue->IsCollision = true;  // past its ghost-ball point: no snap back
      ball = cue;
    } else {
      ball = run.Find(BallType::Pure);
    }
    ASSERT_TRUE(ball);
    RollIntoTop(*ball);
    run.Tick(40);
    EXPECT_EQ(drops.seen, c.expected);
  }
}

// The guard has to stop the cue ball in both runs, but it lights up only while a shot is running.
TEST(PocketDropTest, TheGuardFlashesWhenTheSolidCueBallHitsItDuringAShot) {
  for (bool duringShot : {true, false}) {
    SCOPED_TRACE(duringShot);
    TableRun run;
    run.WriteLevel(CheckpointType::Guide, 0,
                   LevelJson(0, 2, {BallJson(0, 0, 4, -12), BallJson(1, 2, 6, 12)}));
    ASSERT_TRUE(run.Load(0, CheckpointType::Guide));
    run.Tick(2);
    if (duringShot) run.StartShot();
    auto cue = run.mgr().GetMainBallCtl();
    ASSERT_TRUE(cue);
    cue->IsCollision = true;
    // The guard stops a cue ball on this layer, so it is set explicitly and does not depend on
    // what the game has done with the ball so far.
    cue->gameObject().SetLayer(LayerMgr::MainBall);
    RollIntoTop(*cue);
    // Guards are numbered from 1 and pockets from 0, so the pocket at index 1 has Guard_2.
    auto* guard = run.mgr().GetTable()->mainProtectCollider.lock()->Find("Guard_2");
    ASSERT_TRUE(guard);
    auto* flash = guard->GetComponent<MianBallProtectCtl>();
    run.Tick(20);  // the cue ball has reached the guard
    bool lit = flash->image.color.a > 0.5f;
    EXPECT_EQ(lit, duringShot);
    // Counted by name, so one hit must start exactly one light, and none while aiming.
    size_t lights = std::count(run.particles.begin(), run.particles.end(), "MainBallProtectLight");
    EXPECT_EQ(lights, duringShot ? 1u : 0u);
    if (duringShot) {
      // Strictly between the two ends means the picture is caught in mid-swing; at rest it stands
      // at -15, as checked further down.
      EXPECT_GT(flash->image.rotationZ, -15);
      EXPECT_LT(flash->image.rotationZ, 15);
      run.Tick(40);  // 0.6 s later the flash is gone
      EXPECT_EQ(flash->image.color.a, 0);
      EXPECT_EQ(flash->image.rotationZ, -15);
    }
    // Measures how far the ball is past the mouth along the inward direction; negative is the
    // table side. It started at -3, and staying below -0.4 shows it did not get through, with or
    // without a flash.
    EXPECT_LT((cue->transform().position() - TopPocket().mouth).Dot(TopPocket().inward), -0.4);
  }
}
