/*
 * Builds a throwaway scene with the table and its physics, scatters the balls, strikes the first
 * one and steps the world until a check fails, the balls rest or time runs out. One generator
 * seeded at the start feeds placement, direction and spin in turn, so adding or reordering a draw
 * changes the shot a seed gives. Pocketed balls are noticed through weak handles that expire.
 */
#include "devtools/IntegrityShot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "devtools/PocketDropper.h"
#include "foundation/LayerMgr.h"
#include "foundation/TagMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Random.h"
#include "tableplay/PoolPhysics.h"
#include "tableplay/TableTemplate.h"

using plat::Vec3;

namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Needs at least one ball, as the first is the cue ball, and few enough that all find a free spot.
IntegrityShot::Result IntegrityShot::Run(uint32_t seed, int count, double seconds,
                                         bool fixedSteps) {
  plat::Random rng(seed);
  plat::Rect in = TableTemplate::TableInSize();
  plat::Scene scene("IntegrityShot");
  PoolPhysics::Install(scene);
  TableTemplate::Build(scene, nullptr);
  // With one sub-step per call and the shorter `h` below, each `FixedStep` advances a single
  // sub-step, so the checks see the states in between.
  if (!fixedSteps) scene.System<plat::PhysicsWorld>().subSteps = 1;

  std::vector<Vec3> spots;
  while (static_cast<int>(spots.size()) < count) {
    Vec3 p{rng.Range(in.x, in.x + in.width), 0, rng.Range(in.y - in.height, in.y)};
    bool free = true;
    // A candidate closer than 1.05 to a placed ball is dropped and drawn again.
    for (auto& q : spots) free = free && (p - q).Length() >= 1.05;
    if (free) spots.push_back(p);
  }
  std::vector<std::weak_ptr<plat::GameObject>> balls;
  for (int i = 0; i < count; ++i) {
    plat::GameObject* go = scene.CreateObject("Ball_" + std::to_string(i));
    go->SetTag(i == 0 ? TagMgr::MainBall : TagMgr::Ball);
    go->SetLayer(i == 0 ? LayerMgr::MainBall : 0);
    go->transform().SetPosition(spots[i]);
    PoolPhysics::SetupBallBody(*go);
    go->AddComponent<PocketDropper>();
    balls.push_back(go->handle());
  }
  // Full power in a random direction, struck up to 0.3 off centre for random spin.
  double a = rng.Range(-M_PI, M_PI);
  // `side` is `dir` turned a quarter in the table plane: for a = 0, `dir` is (1, 0, 0) and `side`
  // is (0, 0, 1).
  Vec3 dir{std::cos(a), 0, std::sin(a)}, side{-dir.z, 0, dir.x};
  auto* cue = balls[0].lock()->GetComponent<plat::Rigidbody>();
  cue->AddForceAtPosition(dir * 85,
                          cue->position() + Vec3{0, 0.3 * rng.Range(-1.0, 1.0), 0} +
                              side * (0.3 * rng.Range(-1.0, 1.0)) - dir * 0.3,
                          plat::ForceMode::Impulse);

  Result r;
  double h = fixedSteps ? PoolPhysics::kFixedStep : PoolPhysics::kFixedStep / PoolPhysics::kSubSteps;
  int steps = static_cast<int>(seconds / h);
  for (int s = 0; s < steps; ++s) {
    scene.FixedStep(h);
    scene.FlushDestroyed();
    std::vector<Vec3> onCloth;
    bool moving = false;
    // Recounted from the handles each step, whereas `closest` and `deepest` keep the worst value
    // of the whole shot.
    r.pocketed = 0;
    for (auto& w : balls) {
      auto b = w.lock();
      if (!b) {
        ++r.pocketed;
        continue;
      }
      if (!b->activeSelf()) continue;
      auto* rb = b->GetComponent<plat::Rigidbody>();
      Vec3 p = rb->position(), v = rb->velocity(), av = rb->angularVelocity();
      // Returns at once, because comparisons with NaN are false and the later checks would let it
      // through.
      if (!Finite(p) || !Finite(v) || !Finite(av)) {
        r.problem = "non-finite state of " + b->name();
        return r;
      }
      moving = moving || (!rb->IsSleeping() && (v.SqrLength() > 0 || av.SqrLength() > 0));
      // A dropping ball still counts as moving but is spared the cloth checks.
      if (b->GetComponent<PocketDropper>()->pocketed) continue;
      if (p.y != 0) r.problem = b->name() + " left the cloth";
      // In a pocket's mouth a ball may lie beyond the cushion noses.
      bool inMouth = false;
      for (auto& pk : TableTemplate::Pockets())
        inMouth = inMouth || (p - pk.mouth).Length() < pk.mouthWidth;
      // Distance past the nearest crossed edge, 0 inside: with a right edge at 5, x = 5.2 gives
      // 0.2.
      double out = std::max({in.x - p.x, p.x - (in.x + in.width), (in.y - in.height) - p.z,
                             p.z - in.y, 0.0});
      if (!inMouth) r.deepest = std::max(r.deepest, out);
      if (out > 3) r.problem = b->name() + " went past the rails";
      for (auto& q : onCloth) r.closest = std::min(r.closest, (p - q).Length());
      // Added after the comparison, so each pair is measured once.
      onCloth.push_back(p);
    }
    if (r.closest < 2 * PoolPhysics::kBallRadius - kOverlap)
      r.problem = "balls " + std::to_string(r.closest) + " apart";
    if (r.deepest > kOverlap) r.problem = "a ball " + std::to_string(r.deepest) + " into a cushion";
    if (!r.problem.empty()) return r;
    if (!moving) {
      r.rest = (s + 1) * h;
      return r;
    }
  }
  r.problem = "still moving after " + std::to_string(seconds) + " s";
  return r;
}
