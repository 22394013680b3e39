// Trajectory-preview copies of balls: they record what they touch and take part in nothing else.
#include "GameMgrFixture.h"
#include "foundation/LayerMgr.h"
#include "foundation/TagMgr.h"
#include "platform/core/Collision.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateRegistry.h"
#include "tableplay/PoolPhysics.h"

using namespace tableplay_test;

namespace {

/// The real table of level 1 and a private simulation scene for copies of its balls.
struct CopyRun {
  TableRun run;
  plat::Scene sim{"PhysicsSimulate"};
  CopyRun() {
    EXPECT_TRUE(run.Load(1));
    PoolPhysics::Install(sim);
  }
  /// A ball made from a template in the simulation scene, marked as a copy before Init.
  template <class Ctl>
  Ctl* Copy(const std::string& path, const ::Ball& ball, bool markFirst = true) {
    plat::GameObject* obj = plat::TemplateRegistry::Instantiate(path, sim);
    Ctl* ctl = obj ? obj->GetComponent<Ctl>() : nullptr;
    if (!ctl) return nullptr;
    if (markFirst) ctl->MakeSimulationCopy();
    ctl->Init(ball);
    if (!markFirst) ctl->MakeSimulationCopy();
    return ctl;
  }
};

::Ball Record(BallType type, BallColor color, plat::Vec3 at) {
  ::Ball b;
  b.Type = type;
  b.Color = color;
  b.X = at.x;
  b.Z = at.z;
  return b;
}

TEST(BallCtlCopy, StandsExactlyOnTheBallItCopiesAndIgnoresTheGamesEvents) {
  for (bool markFirst : {true, false}) {
    SCOPED_TRACE(markFirst ? "marked before Init" : "marked after Init");
    CopyRun c;
    auto realCue = c.run.mgr().GetMainBallCtl();
    auto realYellow = c.run.Find(BallType::Pure, BallColor::Yellow);
    const plat::Vec3 cueAt = realCue->transform().position();
    const plat::Vec3 yellowAt = realYellow->transform().position();
    auto* cue = c.Copy<MainBallCtl>("Prefabs/Ball/Ball_0_0",
                                    Record(BallType::Main, BallColor::None, cueAt), markFirst);
    auto* yellow = c.Copy<BallCtl>("Prefabs/Ball/Ball_1_1",
                                   Record(BallType::Pure, BallColor::Yellow, yellowAt), markFirst);
    ASSERT_TRUE(cue && yellow);
    if (markFirst) {
      // The real balls stand on those spots: a copy is not moved off them.
      EXPECT_EQ(cue->transform().position(), cueAt);
      EXPECT_EQ(yellow->transform().position(), yellowAt);
    }

    cue->gameObject().SetLayer(LayerMgr::MainBall);
    cue->collisionAllList.push_back(yellow->gameObject().handle());
    yellow->collisionAllList.push_back(cue->gameObject().handle());
    c.run.StartShot();
    c.run.Drop(c.run.mgr().GetMainBallCtl(), GameEvent::MainBallDrop);
    ASSERT_TRUE(c.run.FinishShot());
    EXPECT_EQ(cue->collisionAllList.size(), 1u) << "Pow did not clear the copy's contacts";
    EXPECT_EQ(yellow->collisionAllList.size(), 1u);
    EXPECT_EQ(cue->gameObject().layer(), LayerMgr::MainBall) << "AllBallStop left it alone";
    EXPECT_FALSE(cue->IsCollision);
    // The real cue ball was pocketed, put back and is at rest on its layer again.
    EXPECT_EQ(realCue->gameObject().layer(), LayerMgr::Hide);
  }
}

TEST(BallCtlCopy, ContactsDuringAShotAreOnlyRecordedInOrder) {
  struct Case {
    const char* name;
    bool copy;
  };
  for (const Case& k : {Case{"a preview copy", true}, Case{"a real ball", false}}) {
    SCOPED_TRACE(k.name);
    CopyRun c;
    auto realRed = c.run.Find(BallType::Pure, BallColor::Red);
    BallCtlBase* ball = realRed.get();
    if (k.copy)
      ball = c.Copy<BallCtl>("Prefabs/Ball/Ball_1_3",
                             Record(BallType::Pure, BallColor::Red, {6, 0, 12}));
    ASSERT_TRUE(ball);
    auto other = c.run.Find(BallType::Pure, BallColor::Yellow);
    c.run.StartShot();  // a shot runs: real contacts sound and are judged
    c.run.sounds.clear();
    plat::Collision hit;
    hit.other = &other->gameObject();
    hit.otherTag = TagMgr::Ball;
    ball->OnCollisionEnter(hit);
    EXPECT_EQ(ball->collisionAllList.size(), 1u);
    EXPECT_EQ(ball->collisionBallList.size(), k.copy ? 0u : 1u);
    EXPECT_EQ(c.run.sounds.size(), k.copy ? 0u : 1u);
  }
}

}  // namespace
