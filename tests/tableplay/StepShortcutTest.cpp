// The physics world's stepping shortcuts change nothing: the same shots stepped with them on and
// off leave every ball and every contact notice the same, bit for bit, after every fixed step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "tableplay/BallBagCtl.h"
#include "tableplay/BallCtl.h"
#include "tableplay/MainBallCtl.h"
#include "tableplay/TableFixture.h"

using plat::Vec3;

namespace {

uint64_t Bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

std::string Hex(double v) {
  char s[24];
  std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(Bits(v)));
  return s;
}

// Writes every notice its ball hears into a shared log, and drops the ball down a pocket's
// tube when it enters the mouth (as the game's drop routine does) unless the ball's own
// controller does.
class NoticeLog : public plat::Component {
 public:
  std::vector<std::string>* log = nullptr;
  const int* step = nullptr;
  bool drops = true;

  void OnCollisionEnter(const plat::Collision& c) override { Write("enter", c); }
  void OnCollisionExit(const plat::Collision& c) override { Write("exit", c); }
  void OnTriggerExit(const plat::Collision& c) override { Write("trigger exit", c); }
  void OnTriggerEnter(const plat::Collision& c) override {
    Write("trigger enter", c);
    auto* bag = drops && c.other ? c.other->GetComponent<BallBagCtl>() : nullptr;
    if (!bag) return;
    DropIntoTube(gameObject(), *bag);
  }

 private:
  void Write(const char* kind, const plat::Collision& c) {
    std::string s = std::to_string(*step) + " " + gameObject().name() + " " + kind + " " +
                    (c.other ? c.other->name() : "-") + " " + Hex(c.impulse);
    for (const auto& p : c.contacts)
      s += " " + Hex(p.point.x) + Hex(p.point.z) + Hex(p.normal.x) + Hex(p.normal.z) +
           Hex(p.separation);
    s += " " + Hex(c.relativeVelocity.x) + Hex(c.relativeVelocity.z);
    log->push_back(s);
  }
};

// One shot: where the cue ball starts, the strike, and whether object balls are racked.
struct Shot {
  const char* name;
  Vec3 cue;
  Vec3 dir;
  double power;
  Vec3 offset;  // where the cue meets the ball, from its centre (side and height)
  bool rack;
  Vec3 lone;    // an object ball of its own (none when zero)
  const char* heard;  // a notice the shot gives (none at all when null)
  Vec3 block;   // a resting box that code moves here as the cue ball rolls (none when zero)
};

// A table with a settled rack (or one ball), stepped with the shortcuts on or off; with `rules`
// the balls carry the game's ball controllers as the trajectory preview's copies do (speed and
// spin cuts, put to sleep soon after they stop, their own drop into a pocket).
struct Table {
  TableWorld w;
  std::vector<std::string> log;
  std::vector<std::weak_ptr<plat::GameObject>> balls;  // a potted ball is destroyed in its tube
  plat::GameObject* block = nullptr;
  int step = 0;
  bool rules;

  Table(const Shot& shot, bool fast, bool rules) : rules(rules) {
    w.world().SetFastPaths(fast);
    Add(shot.cue, TagMgr::MainBall, LayerMgr::MainBall);
    if (shot.rack) {
      const double gap = 1.001, row = gap * std::sqrt(3.0) / 2;
      for (int k = 0; k < 5; ++k)
        for (int i = 0; i <= k; ++i)
          Add({(i - k / 2.0) * gap, 0, TableTemplate::kHalfLength / 2 + k * row}, TagMgr::Ball,
              0);
    }
    if (shot.lone.SqrLength() > 0) Add(shot.lone, TagMgr::Ball, 0);
    if (shot.block.SqrLength() > 0) {
      // Standing off the table until it is put in the cue ball's way.
      block = w.scene.CreateObject("Block");
      block->transform().SetPosition({shot.block.x + 40, shot.block.y, shot.block.z});
      block->AddComponent<plat::BoxCollider>()->SetSize({3, 1, 1});
    }
  }
  void Add(Vec3 p, const std::string& tag, int layer) {
    auto* ball = w.AddBall(p, tag, layer);
    auto* notices = ball->AddComponent<NoticeLog>();
    notices->log = &log;
    notices->step = &step;
    notices->drops = !rules;
    if (rules) {
      BallCtlBase* ctl = tag == TagMgr::MainBall
                             ? static_cast<BallCtlBase*>(ball->AddComponent<MainBallCtl>())
                             : ball->AddComponent<BallCtl>();
      ctl->MakeSimulationCopy();
    }
    balls.push_back(ball->handle());
  }
  void Strike(const Shot& shot) {
    plat::Rigidbody* rb = TableWorld::Body(w.balls[0]);
    rb->AddForceAtPosition(shot.dir.Normalized() * shot.power, rb->position() + shot.offset,
                           plat::ForceMode::Impulse);
  }
  // Puts the box in the cue ball's way while it rolls (code moving a resting box).
  void PlaceBlock(const Shot& shot) {
    if (block) block->transform().SetPosition(shot.block);
  }
  void Step() {
    ++step;
    w.Step();
  }
  // Every ball's pose, velocity, spin and sleep, as bits (a ball gone down a tube reads as gone).
  std::vector<uint64_t> State() {
    std::vector<uint64_t> s;
    for (auto& handle : balls) {
      auto go = handle.lock();
      if (!go) {
        s.push_back(~0ull);
        continue;
      }
      plat::Rigidbody* rb = TableWorld::Body(go.get());
      Vec3 p = rb->position(), v = rb->velocity(), a = rb->angularVelocity();
      plat::Quat q = rb->rotation();
      for (double d : {p.x, p.y, p.z, v.x, v.y, v.z, a.x, a.y, a.z, q.x, q.y, q.z, q.w})
        s.push_back(Bits(d));
      s.push_back(rb->IsSleeping());
    }
    return s;
  }
};

TEST(StepShortcuts, EveryShotStepsTheSameBitForBitWithAndWithoutThem) {
  const double z0 = -TableTemplate::kHalfLength / 2;
  const TableTemplate::Pocket& corner = TableTemplate::Pockets()[0];
  const Vec3 nearMouth = corner.mouth - corner.inward * 2.5;
  const Shot shots[] = {
      {"straight", {0, 0, z0}, {0, 0, 1}, 20, {}, true, {}, "Ball_0 enter Ball_1", {}},
      {"cut", {0, 0, z0}, {0.95, 0, 20}, 15, {}, true, {}, "Ball_0 enter Ball_3", {}},
      {"cushion first", {0, 0, z0}, {1, 0, 0.6}, 14, {}, true, {}, "Ball_0 enter Cushion", {}},
      {"full-power break", {0, 0, z0}, {0.02, 0, 1}, 85, {}, true, {}, "Ball_0 enter Ball_1", {}},
      {"strong side spin", {0, 0, z0}, {0.3, 0, 1}, 30, {0.35, 0, 0}, true, {},
       "Ball_0 trigger enter", {}},
      {"draw", {0, 0, z0}, {0, 0, 1}, 25, {0, -0.3, 0}, true, {}, "Ball_0 enter Ball_1", {}},
      {"a pot", nearMouth - corner.inward * 4, corner.inward, 14, {}, false, nearMouth,
       "Ball_1 trigger enter", {}},
      {"stops short", {0, 0, z0}, {0, 0, 1}, 2, {}, true, {}, nullptr, {}},
      {"a box moved into its way", {0, 0, z0}, {0, 0, 1}, 14, {}, false, {}, "Ball_0 enter Block",
       {0, 0, z0 + 8}},
  };
  // Where each shot without the ball rules leaves the balls, by sub-steps and shot.
  std::map<std::pair<int, const Shot*>, std::vector<uint64_t>> plainEnd;
  for (bool rules : {false, true})
  for (int subSteps : {8, 4, 1})
  for (const Shot& shot : shots) {
    SCOPED_TRACE(std::string(shot.name) + ", " + std::to_string(subSteps) + " sub-steps" +
                 (rules ? ", with the ball rules" : ""));
    Table fast(shot, true, rules), slow(shot, false, rules);
    fast.w.world().subSteps = slow.w.world().subSteps = subSteps;
    // The rack settles and falls asleep first (also compared), then the shot to rest.
    bool same = true;
    for (int i = 0; i < 1200 && same; ++i) {
      if (i == 180) {
        fast.Strike(shot);
        slow.Strike(shot);
      }
      if (i == 185) {
        fast.PlaceBlock(shot);
        slow.PlaceBlock(shot);
      }
      fast.Step();
      slow.Step();
      same = fast.State() == slow.State();
      EXPECT_TRUE(same) << "balls differ after step " << i;
    }
    EXPECT_EQ(fast.log, slow.log);
    if (rules) {
      // The controllers' cuts and early sleep changed the shot (or the case shows nothing).
      EXPECT_NE(fast.State(), plainEnd[std::make_pair(subSteps, &shot)]);
    } else if (shot.heard) {
      // Each shot does what it is meant to (or the table would not show the case).
      bool heard = false;
      for (const std::string& line : fast.log) heard = heard || line.find(shot.heard) != line.npos;
      EXPECT_TRUE(heard) << "no notice with " << shot.heard;
    } else {
      EXPECT_TRUE(fast.log.empty());
    }
    if (!rules) plainEnd[{subSteps, &shot}] = fast.State();
    auto cue = fast.balls[0].lock();  // gone when potted
    EXPECT_TRUE(!cue || TableWorld::Body(cue.get())->IsSleeping()) << "the cue ball still moves";
    // The comparison means something only if the shortcut ran.
    EXPECT_GT(fast.w.world().aloneSteps(), 0);
    EXPECT_EQ(slow.w.world().aloneSteps(), 0);
    if (shot.rack) {
      EXPECT_GT(fast.w.world().islandSteps(), 0);
    }
    EXPECT_EQ(slow.w.world().islandSteps(), 0);
  }
}

}  // namespace

// Balls put to sleep by code (as the trajectory preview's copies are) still meet what they
// touch in the next sub-step, though no body is awake.
TEST(StepShortcuts, BallsPutToSleepStillHearTheirTouchingPairOnce) {
  std::vector<std::string> logs[2];
  for (bool fast : {true, false}) {
    TableWorld w;
    w.world().SetFastPaths(fast);
    int step = 0;
    const double apart = 2 * PoolPhysics::kBallRadius - 1e-4;  // just overlapping
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{apart, 0, 0}}) {
      auto* ball = w.AddBall(p);
      auto* notices = ball->AddComponent<NoticeLog>();
      notices->log = &logs[fast];
      notices->step = &step;
      TableWorld::Body(ball)->Sleep(true);
    }
    for (; step < 3; ++step) w.Step();
  }
  EXPECT_EQ(logs[true], logs[false]);
  ASSERT_FALSE(logs[true].empty());
  EXPECT_NE(logs[true][0].find("Ball_0 enter Ball_1"), std::string::npos) << logs[true][0];
}

// A kinematic box driven through a resting rack wakes the balls it touches and pushes them:
// the islands it touches are solved with it, the same with the shortcuts on and off.
TEST(StepShortcuts, AKinematicPusherThroughTheRackStepsTheSame) {
  std::vector<uint64_t> states[2];
  long islands[2] = {0, 0};
  double moved = 0;
  for (bool fast : {true, false}) {
    TableWorld w;
    w.world().SetFastPaths(fast);
    std::vector<plat::Rigidbody*> balls;
    const double gap = 1.001, row = gap * std::sqrt(3.0) / 2;
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i <= k; ++i)
        balls.push_back(TableWorld::Body(w.AddBall({(i - k / 2.0) * gap, 0, 5 + k * row})));
    plat::GameObject* pusher = w.scene.CreateObject("Pusher");
    pusher->transform().SetPosition({0.2, 0, 1});
    pusher->AddComponent<plat::BoxCollider>()->SetSize({1.5, 1, 0.5});
    auto* rb = pusher->AddComponent<plat::Rigidbody>();
    rb->SetIsKinematic(true);
    for (int step = 0; step < 400; ++step) {
      if (step >= 120 && step < 200) rb->MovePosition(rb->position() + Vec3{0, 0, 0.06});
      w.Step();
      for (plat::Rigidbody* b : balls) {
        Vec3 p = b->position(), v = b->velocity();
        for (double d : {p.x, p.z, v.x, v.z}) states[fast].push_back(Bits(d));
        states[fast].push_back(b->IsSleeping());
      }
    }
    islands[fast] = w.world().islandSteps();
    if (fast) moved = (balls[0]->position() - Vec3{0, 0, 5}).Length();
  }
  EXPECT_TRUE(states[true] == states[false]);
  EXPECT_GT(moved, 0.5) << "the pusher did not reach the rack";
  EXPECT_GT(islands[true], 0);
  EXPECT_EQ(islands[false], 0);
}
