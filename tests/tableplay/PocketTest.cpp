// Balls through the pocket mouths, down the tubes, and the tutorial's cue-ball guard.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "tableplay/BallBagCtl.h"
#include "tableplay/TableCtl.h"
#include "tableplay/TableFixture.h"

using plat::Vec3;

namespace {

// Stands in for the ball's drop routine: on entering a mouth it records the pocket, moves the
// ball to the pocket's drop point and lets it fall on the tube layer, as the game does.
class DropOnEnter : public plat::Component {
 public:
  std::vector<BallBagType> entered;
  void OnTriggerEnter(const plat::Collision& c) override {
    auto* bag = c.other ? c.other->GetComponent<BallBagCtl>() : nullptr;
    if (!bag) return;
    entered.push_back(bag->ballBagType);
    DropIntoTube(gameObject(), *bag);
  }
};

// A ball rolling straight at a pocket from 3 units in front of its mouth.
plat::GameObject* RollAt(TableWorld& w, const TableTemplate::Pocket& p, double speed,
                         double sideOffset, const std::string& tag, int layer) {
  Vec3 across{p.inward.z, 0, -p.inward.x};
  Vec3 start = p.mouth - p.inward * 3 + across * sideOffset;
  auto* ball = w.AddBall(start, tag, layer);
  ball->AddComponent<DropOnEnter>();
  auto* rb = TableWorld::Body(ball);
  rb->SetVelocity(p.inward * speed);
  rb->SetAngularVelocity(Vec3{0, 1, 0}.Cross(p.inward) * (speed / PoolPhysics::kBallRadius));
  return ball;
}

}  // namespace

TEST(PocketTest, ABallThroughEachMouthFallsDownItsTubeAndIsRemovedAtTheBottom) {
  for (const auto& p : TableTemplate::Pockets()) {
    for (double speed : {4.0, 40.0}) {
      SCOPED_TRACE("pocket " + std::to_string(int(p.type)) + " speed " + std::to_string(speed));
      TableWorld w;
      auto handle = RollAt(w, p, speed, 0, TagMgr::Ball, 0)->handle();
      std::vector<BallBagType> entered;
      int steps = 0;
      while (!handle.expired() && steps++ < 240) {
        entered = handle.lock()->GetComponent<DropOnEnter>()->entered;
        w.Step();
      }
      EXPECT_TRUE(handle.expired()) << "the tube bottom never removed the ball";
      EXPECT_EQ(entered, std::vector<BallBagType>{p.type});
    }
  }
}

TEST(PocketTest, ACueBallAtTheTubeBottomIsParkedNotDestroyed) {
  const auto& p = TableTemplate::Pockets()[1];
  TableWorld w;
  auto* cue = RollAt(w, p, 20, 0, TagMgr::MainBall, LayerMgr::MainBall);
  auto handle = cue->handle();
  w.Step(120);
  ASSERT_FALSE(handle.expired());
  EXPECT_FALSE(cue->activeSelf());
  EXPECT_TRUE(TableWorld::Body(cue)->IsSleeping());
  EXPECT_LT(cue->transform().position().y, -TableTemplate::kTubeDepth + 1);
}

TEST(PocketTest, ABallAimedAtAJawBouncesOffWithoutDropping) {
  for (const auto& p : TableTemplate::Pockets()) {
    SCOPED_TRACE("pocket " + std::to_string(int(p.type)));
    TableWorld w;
    // Its centre runs at the jaw tip: half the ball overlaps the cushion's end.
    auto* ball = RollAt(w, p, 15, p.mouthWidth / 2 + 0.1, TagMgr::Ball, 0);
    w.Step(60);
    EXPECT_TRUE(ball->GetComponent<DropOnEnter>()->entered.empty());
    EXPECT_EQ(ball->transform().position().y, 0);
    EXPECT_LT((ball->transform().position() - p.mouth).Dot(p.inward), 0)
        << "the ball stayed in the jaws";
  }
}

TEST(PocketTest, TheGuardStopsOnlyTheSolidCueBall) {
  struct Case {
    const char* name;
    std::string tag;
    int layer;
    bool drops;
  };
  const Case cases[] = {
      {"solid cue ball", TagMgr::MainBall, LayerMgr::MainBall, false},
      {"object ball", TagMgr::Ball, 0, true},
  };
  for (const auto& c : cases) {
    for (const auto& p : TableTemplate::Pockets()) {
      SCOPED_TRACE(std::string(c.name) + " at pocket " + std::to_string(int(p.type)));
      TableWorld w;
      w.table->GetComponent<TableCtl>()->mainProtectCollider.lock()->SetActive(true);
      auto* ball = RollAt(w, p, 30, 0, c.tag, c.layer);
      auto handle = ball->handle();
      w.Step(90);
      if (c.drops) {
        EXPECT_TRUE(handle.expired());
      } else {
        ASSERT_FALSE(handle.expired());
        EXPECT_TRUE(ball->GetComponent<DropOnEnter>()->entered.empty());
        EXPECT_LT((ball->transform().position() - p.mouth).Dot(p.inward), -1.0)
            << "the cue ball did not come back from the guard";
      }
    }
  }
}

TEST(PocketTest, PocketsAndAimPointsSitWhereTheGameExpectsThem) {
  const auto& pockets = TableTemplate::Pockets();
  const BallBagType order[] = {BallBagType::LeftTop,    BallBagType::Top,
                               BallBagType::RightTop,   BallBagType::LeftBottom,
                               BallBagType::Bottom,     BallBagType::RightBottom};
  ASSERT_EQ(pockets.size(), 6u);
  TableWorld w;
  auto* table = w.table->GetComponent<TableCtl>();
  ASSERT_EQ(table->ballBagCtlList.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pockets[i].type, order[i]);
    auto bag = table->ballBagCtlList[i].lock();
    ASSERT_TRUE(bag);
    EXPECT_EQ(bag->ballBagType, order[i]);
    EXPECT_LT((bag->GetAutoAimPoint() - pockets[i].autoAimPoint).Length(), 1e-12);
    EXPECT_EQ(bag->gameObject().layer(), LayerMgr::Tigger);
    // A sphere cast of a ball from the aim point back into the table starts clear of the jaws
    // and of the tube below.
    auto hits = w.world().OverlapSphere(bag->GetAutoAimPoint(), PoolPhysics::kBallRadius,
                                        1u << 0 | 1u << LayerMgr::Tube, false);
    EXPECT_TRUE(hits.empty()) << "the aim point touches a cushion or a tube";
    double width = (pockets[i].tipA - pockets[i].tipB).Length();
    EXPECT_NEAR(width, pockets[i].mouthWidth, 1e-12);
  }
  // The whole table with its rails fits the portrait view (27 wide, 48 high).
  double outerW = 2 * (TableTemplate::kHalfWidth + TableTemplate::kCushionDepth +
                       TableTemplate::kRailWidth);
  double outerL = 2 * (TableTemplate::kHalfLength + TableTemplate::kCushionDepth +
                       TableTemplate::kRailWidth);
  EXPECT_LE(outerW, 27);
  EXPECT_LE(outerL, 48);
  EXPECT_DOUBLE_EQ(TableTemplate::kHalfLength, 2 * TableTemplate::kHalfWidth);
}

// Full power (85 units/s, the longest travel per sub-step) straight into each mouth, along each
// jaw's tip and at each jaw's face: a ball either goes into the mouth or comes back off the
// jaw, and at no fixed step does it lie beyond the cushions outside a mouth (by more than the
// cushion's give, as for a full-power square hit).
TEST(PocketTest, FullPowerIntoTheMouthsAndJawsPassesThroughNothing) {
  const double kCushionDepth = 0.2;
  struct Case {
    const char* what;
    double side;  // offset across the mouth, in mouth widths from its middle
  };
  const Case cases[] = {
      {"the middle of the mouth", 0},
      {"just inside tip A", 0.45},
      {"tip A", 0.5},
      {"the face behind tip A", 0.7},
      {"just inside tip B", -0.45},
      {"tip B", -0.5},
      {"the face behind tip B", -0.7},
  };
  const plat::Rect in = TableTemplate::TableInSize();
  for (const auto& p : TableTemplate::Pockets()) {
    for (const Case& c : cases) {
      SCOPED_TRACE("pocket " + std::to_string(int(p.type)) + ", " + c.what);
      TableWorld w;
      auto* ball = RollAt(w, p, 85, c.side * p.mouthWidth, TagMgr::Ball, 0);
      auto* dropped = ball->GetComponent<DropOnEnter>();
      for (int i = 0; i < 120 && dropped->entered.empty(); ++i) {
        w.Step();
        Vec3 q = ball->transform().position();
        if (!dropped->entered.empty() || (q - p.mouth).Length() < p.mouthWidth) continue;
        double out = std::max({in.x - q.x, q.x - (in.x + in.width), (in.y - in.height) - q.z,
                               q.z - in.y, 0.0});
        ASSERT_LT(out, kCushionDepth) << "step " << i << " at " << q.x << "," << q.z;
      }
      if (c.side == 0) {
        EXPECT_FALSE(dropped->entered.empty()) << "a straight pot drops";
      }
    }
  }
}

// A full-power break of a fifteen-ball rack, looked at after every fixed step until all rest:
// no two balls on the cloth pass into each other, none lies beyond the cushions outside a
// mouth or leaves the cloth's plane, and the table comes to rest.
TEST(PocketTest, AFullPowerBreakPassesThroughNothing) {
  TableWorld w;
  std::vector<plat::GameObject*> balls{
      w.AddBall({0, 0, -TableTemplate::kHalfLength / 2}, TagMgr::MainBall, LayerMgr::MainBall)};
  const double gap = 1.001, row = gap * std::sqrt(3.0) / 2;
  for (int k = 0; k < 5; ++k)
    for (int i = 0; i <= k; ++i)
      balls.push_back(w.AddBall({(i - k / 2.0) * gap, 0, TableTemplate::kHalfLength / 2 + k * row}));
  for (auto* b : balls) b->AddComponent<DropOnEnter>();
  TableWorld::Strike(balls[0], {0.0002, 0, 1}, 85);
  const plat::Rect in = TableTemplate::TableInSize();
  double closest = 1e9, deepest = 0;
  bool resting = false;
  for (int step = 0; step < 60 * 60 && !resting; ++step) {
    w.Step();
    resting = true;
    std::vector<Vec3> onCloth;
    for (auto* b : balls) {
      if (!b->GetComponent<DropOnEnter>()->entered.empty()) continue;
      auto* rb = TableWorld::Body(b);
      Vec3 q = rb->position();
      resting = resting && (rb->IsSleeping() || (rb->velocity().SqrLength() == 0 &&
                                                 rb->angularVelocity().SqrLength() == 0));
      ASSERT_EQ(q.y, 0) << "step " << step;
      bool inMouth = false;
      for (const auto& p : TableTemplate::Pockets())
        inMouth = inMouth || (q - p.mouth).Length() < p.mouthWidth;
      if (!inMouth)
        deepest = std::max({deepest, in.x - q.x, q.x - (in.x + in.width),
                            (in.y - in.height) - q.z, q.z - in.y});
      for (Vec3 o : onCloth) closest = std::min(closest, (q - o).Length());
      onCloth.push_back(q);
    }
    ASSERT_GT(closest, 2 * PoolPhysics::kBallRadius - 0.05) << "step " << step;
    ASSERT_LT(deepest, 0.2) << "step " << step;
  }
  EXPECT_TRUE(resting);
}
