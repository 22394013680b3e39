// Random full-power shots on the table: balls never pass through each other or the cushions,
// every value stays finite, and everything comes to rest.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tableplay/BallBagCtl.h"
#include "tableplay/TableFixture.h"

using plat::Vec3;

namespace {

// The drop routine's physical part: into the pocket's drop point, then down the tube.
class Dropper : public plat::Component {
 public:
  bool pocketed = false;
  void OnTriggerEnter(const plat::Collision& c) override {
    auto* bag = c.other ? c.other->GetComponent<BallBagCtl>() : nullptr;
    if (!bag || pocketed) return;
    pocketed = true;
    auto* rb = gameObject().GetComponent<plat::Rigidbody>();
    Vec3 v = rb->velocity();
    rb->SetPosition(bag->GetIntoPoint());
    gameObject().SetLayer(LayerMgr::Tube);
    rb->SetConstraints(plat::RigidbodyConstraints::None);
    rb->SetVelocity(v);
  }
};

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct ShotResult {
  double closest = 1e9;       // smallest centre distance of two balls on the cloth
  double deepest = 0;         // furthest a ball on the cloth went past the playing area
  bool finite = true;
  bool offCloth = false;      // a ball not in a pocket left the plane y = 0
  double restSeconds = -1;    // when everything rested (-1: never)
};

// One shot: `count` balls at random spots, the first struck at full power in a random
// direction with random spin. Stepped one sub-step at a time (the cloth then also runs per
// sub-step) so that every sub-step can be checked.
ShotResult RunShot(uint32_t seed, int count, double maxSeconds) {
  std::mt19937 rng(seed);
  plat::Rect in = TableTemplate::TableInSize();
  std::uniform_real_distribution<double> ux(in.x, in.x + in.width), uz(in.y - in.height, in.y);
  std::uniform_real_distribution<double> unit(-1, 1);
  TableWorld w;
  w.world().subSteps = 1;
  std::vector<Vec3> spots;
  while (static_cast<int>(spots.size()) < count) {
    Vec3 p{ux(rng), 0, uz(rng)};
    bool free = true;
    for (auto& q : spots) free = free && (p - q).Length() >= 1.05;
    if (free) spots.push_back(p);
  }
  std::vector<std::weak_ptr<plat::GameObject>> balls;
  for (int i = 0; i < count; ++i) {
    auto* b = i == 0 ? w.AddBall(spots[i], TagMgr::MainBall, LayerMgr::MainBall)
                     : w.AddBall(spots[i]);
    b->AddComponent<Dropper>();
    balls.push_back(b->handle());
  }
  double a = unit(rng) * M_PI;
  Vec3 dir{std::cos(a), 0, std::sin(a)};
  Vec3 side{-dir.z, 0, dir.x};
  auto* cue = balls[0].lock().get();
  TableWorld::Body(cue)->AddForceAtPosition(
      dir * 85, TableWorld::Body(cue)->position() + Vec3{0, 0.3 * unit(rng), 0} +
                    side * (0.3 * unit(rng)) - dir * 0.3,
      plat::ForceMode::Impulse);

  ShotResult r;
  const double h = PoolPhysics::kFixedStep / PoolPhysics::kSubSteps;
  int subSteps = static_cast<int>(maxSeconds / h);
  for (int s = 0; s < subSteps; ++s) {
    w.scene.FixedStep(h);
    w.scene.FlushDestroyed();
    std::vector<Vec3> onCloth;
    bool moving = false;
    for (auto& wb : balls) {
      auto b = wb.lock();
      if (!b || !b->activeSelf()) continue;
      auto* rb = TableWorld::Body(b.get());
      Vec3 p = rb->position(), v = rb->velocity(), av = rb->angularVelocity();
      if (!Finite(p) || !Finite(v) || !Finite(av)) r.finite = false;
      moving = moving || (!rb->IsSleeping() && (v.SqrLength() > 0 || av.SqrLength() > 0));
      if (b->GetComponent<Dropper>()->pocketed) continue;
      if (p.y != 0) r.offCloth = true;
      // In a pocket's mouth a ball may lie beyond the cushion noses.
      bool inMouth = false;
      for (auto& pk : TableTemplate::Pockets())
        inMouth = inMouth || (p - pk.mouth).Length() < pk.mouthWidth;
      double out = std::max({in.x - p.x, p.x - (in.x + in.width), (in.y - in.height) - p.z,
                             p.z - in.y, 0.0});
      if (!inMouth) r.deepest = std::max(r.deepest, out);
      if (out > 3) r.offCloth = true;  // past the rails
      for (auto& q : onCloth) r.closest = std::min(r.closest, (p - q).Length());
      onCloth.push_back(p);
    }
    if (!r.finite) return r;
    if (!moving) {
      r.restSeconds = (s + 1) * h;
      return r;
    }
  }
  return r;
}

}  // namespace

TEST(TableIntegrityTest, RandomFullPowerShotsStayPhysical) {
  // Contacts are solved once balls touch, so two balls may overlap by what they close in one
  // sub-step (at most about 0.25 units at full power) before they are pushed apart; a ball
  // passing through another would come far closer. The same holds for cushions.
  constexpr double kOverlap = 0.3;
  constexpr int kShots = 200;
  double closest = 1e9, deepest = 0, slowest = 0;
  for (uint32_t seed = 1; seed <= kShots; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ShotResult r = RunShot(seed, 6, 60);
    ASSERT_TRUE(r.finite);
    ASSERT_FALSE(r.offCloth);
    ASSERT_GE(r.closest, 2 * PoolPhysics::kBallRadius - kOverlap);
    ASSERT_LE(r.deepest, kOverlap);
    ASSERT_GT(r.restSeconds, 0) << "still moving after 60 s";
    closest = std::min(closest, r.closest);
    deepest = std::max(deepest, r.deepest);
    slowest = std::max(slowest, r.restSeconds);
  }
  RecordProperty("closest", std::to_string(closest));
  RecordProperty("deepest", std::to_string(deepest));
  RecordProperty("slowestRest", std::to_string(slowest));
  std::printf("closest %.4f deepest %.4f slowest rest %.2f s\n", closest, deepest, slowest);
}
