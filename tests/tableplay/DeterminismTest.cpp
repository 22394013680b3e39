// The same shot ends bit for bit the same whatever the frame rate.
#include <algorithm>
#include <cstring>

#include "GameMgrFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Random.h"

using namespace tableplay_test;

namespace {

struct Outcome {
  std::vector<std::pair<int, plat::Vec3>> balls;  // ID and resting position
  std::vector<GameEvent> events;
  int life = 0;
};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

Outcome Play(const std::function<double()>& frameTime) {
  TableRun run;
  // A solid straight in front of the far left corner pocket, and a small rack.
  run.WriteLevel(CheckpointType::Normal, 9,
                 LevelJson(9, 0,
                           {BallJson(0, 0, -0.14, 10.89), BallJson(1, 1, -5.8, 16.55),
                            BallJson(1, 2, 0, 0), BallJson(1, 3, -0.5, 0.87),
                            BallJson(1, 4, 0.5, 0.87), BallJson(2, 1, 0, 1.74)}));
  EXPECT_TRUE(run.Load(9));
  run.events.clear();
  // A firm pot of the solid, then a full-power shot with spin into the rack.
  EXPECT_TRUE(run.Shoot(plat::Vec3{-1, 0, 1}.Normalized(), 0.6, {}, frameTime));
  EXPECT_TRUE(run.Shoot(plat::Vec3{0.1, 0, -1}.Normalized(), 1.0, {-0.15, 0.2}, frameTime));
  Outcome o;
  for (auto& b : run.mgr().GetAllBallCtlList())
    o.balls.push_back({b->Ball.ID, b->rgd->position()});
  o.events = run.events;
  o.life = run.mgr().Life;
  return o;
}

TEST(Determinism, SameShotAtAnyFrameRateEndsTheSame) {
  Outcome base = Play([] { return 1.0 / 60.0; });
  plat::Random jitter(42);
  std::vector<std::pair<const char*, std::function<double()>>> rates = {
      {"1/37 s", [] { return 1.0 / 37.0; }},
      {"jittered", [&] { return jitter.Range(1.0 / 120.0, 1.0 / 24.0); }},
  };
  ASSERT_FALSE(base.balls.empty());
  for (auto& [name, rate] : rates) {
    SCOPED_TRACE(name);
    Outcome o = Play(rate);
    ASSERT_EQ(o.balls.size(), base.balls.size());
    for (size_t i = 0; i < o.balls.size(); ++i) {
      EXPECT_EQ(o.balls[i].first, base.balls[i].first);
      EXPECT_TRUE(SameBits(o.balls[i].second.x, base.balls[i].second.x)) << i;
      EXPECT_TRUE(SameBits(o.balls[i].second.z, base.balls[i].second.z)) << i;
    }
    // The same drops, fouls and combos in the same order (lives included).
    auto strip = [](std::vector<GameEvent> v) {
      std::erase_if(v, [](GameEvent e) { return e == GameEvent::ClearCheckpoint; });
      return v;
    };
    EXPECT_EQ(strip(o.events), strip(base.events));
    EXPECT_EQ(o.life, base.life);
  }
  EXPECT_GE(std::count(base.events.begin(), base.events.end(), GameEvent::TargetBallDrop), 1)
      << "the pot is meant to drop the solid";
}

}  // namespace
