// breakbot: fires thousands of random full-power shots on the table and checks that the
// physics stays sound: no two balls closer than two radii minus the allowed overlap, no ball
// off the cloth unless pocketed, every value finite, every shot at rest in bounded time.
//
//   breakbot [--shots N] [--seed FIRST] [--balls K] [--seconds S] [--fixed]
//
// Each shot is numbered by its seed (printed on failure) and can be replayed alone with
// --seed SEED --shots 1. By default the table is stepped one sub-step at a time so that every
// sub-step is checked; --fixed steps whole fixed steps as the game does and checks after each.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "foundation/LayerMgr.h"
#include "foundation/TagMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tableplay/BallBagCtl.h"
#include "tableplay/PoolPhysics.h"
#include "tableplay/TableTemplate.h"

using plat::Vec3;

namespace {

constexpr double kOverlap = 0.3;  // what two balls may close in one sub-step at full power

// The physical part of the drop routine: to the drop point, then down the tube.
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

struct Result {
  std::string problem;  // empty: sound
  double closest = 1e9, deepest = 0, rest = -1;
  int pocketed = 0;
};

Result Shot(uint32_t seed, int count, double seconds, bool fixedSteps) {
  std::mt19937 rng(seed);
  plat::Rect in = TableTemplate::TableInSize();
  std::uniform_real_distribution<double> ux(in.x, in.x + in.width), uz(in.y - in.height, in.y);
  std::uniform_real_distribution<double> unit(-1, 1);
  plat::Scene scene("breakbot");
  PoolPhysics::Install(scene);
  TableTemplate::Build(scene, nullptr);
  if (!fixedSteps) scene.System<plat::PhysicsWorld>().subSteps = 1;
  std::vector<Vec3> spots;
  while (int(spots.size()) < count) {
    Vec3 p{ux(rng), 0, uz(rng)};
    bool free = true;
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
    go->AddComponent<Dropper>();
    balls.push_back(go->handle());
  }
  double a = unit(rng) * M_PI;
  Vec3 dir{std::cos(a), 0, std::sin(a)}, side{-dir.z, 0, dir.x};
  auto* cue = balls[0].lock()->GetComponent<plat::Rigidbody>();
  cue->AddForceAtPosition(dir * 85,
                          cue->position() + Vec3{0, 0.3 * unit(rng), 0} +
                              side * (0.3 * unit(rng)) - dir * 0.3,
                          plat::ForceMode::Impulse);

  Result r;
  double h = fixedSteps ? PoolPhysics::kFixedStep : PoolPhysics::kFixedStep / PoolPhysics::kSubSteps;
  int steps = int(seconds / h);
  for (int s = 0; s < steps; ++s) {
    scene.FixedStep(h);
    scene.FlushDestroyed();
    std::vector<Vec3> onCloth;
    bool moving = false;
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
      if (!Finite(p) || !Finite(v) || !Finite(av)) {
        r.problem = "non-finite state of " + b->name();
        return r;
      }
      moving = moving || (!rb->IsSleeping() && (v.SqrLength() > 0 || av.SqrLength() > 0));
      if (b->GetComponent<Dropper>()->pocketed) continue;
      if (p.y != 0) r.problem = b->name() + " left the cloth";
      bool inMouth = false;
      for (auto& pk : TableTemplate::Pockets())
        inMouth = inMouth || (p - pk.mouth).Length() < pk.mouthWidth;
      double out = std::max({in.x - p.x, p.x - (in.x + in.width), (in.y - in.height) - p.z,
                             p.z - in.y, 0.0});
      if (!inMouth) r.deepest = std::max(r.deepest, out);
      for (auto& q : onCloth) r.closest = std::min(r.closest, (p - q).Length());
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

}  // namespace

int main(int argc, char** argv) {
  int shots = 2000, count = 8;
  uint32_t first = 1;
  double seconds = 60;
  bool fixedSteps = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "breakbot: %s needs a value\n", what);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--shots") shots = std::atoi(next("--shots"));
    else if (a == "--seed") first = uint32_t(std::strtoul(next("--seed"), nullptr, 10));
    else if (a == "--balls") count = std::atoi(next("--balls"));
    else if (a == "--seconds") seconds = std::atof(next("--seconds"));
    else if (a == "--fixed") fixedSteps = true;
    else {
      std::fprintf(stderr,
                   "usage: breakbot [--shots N] [--seed FIRST] [--balls K] [--seconds S] "
                   "[--fixed]\n");
      return 2;
    }
  }
  if (shots < 1 || count < 1 || count > 40 || !(seconds > 0)) {
    std::fprintf(stderr, "breakbot: need shots >= 1, 1 <= balls <= 40, seconds > 0\n");
    return 2;
  }
  int failures = 0;
  double closest = 1e9, deepest = 0, slowest = 0;
  long pocketed = 0;
  for (int k = 0; k < shots; ++k) {
    uint32_t seed = first + uint32_t(k);
    Result r = Shot(seed, count, seconds, fixedSteps);
    if (!r.problem.empty()) {
      ++failures;
      std::printf("seed %u: %s\n", seed, r.problem.c_str());
      continue;
    }
    closest = std::min(closest, r.closest);
    deepest = std::max(deepest, r.deepest);
    slowest = std::max(slowest, r.rest);
    pocketed += r.pocketed;
  }
  std::printf("%d shots (seeds %u..%u, %d balls, %s): %d failed; closest %.4f, deepest %.4f, "
              "slowest rest %.2f s, %ld balls pocketed\n",
              shots, first, first + uint32_t(shots - 1), count,
              fixedSteps ? "checked per fixed step" : "checked per sub-step", failures, closest,
              deepest, slowest, pocketed);
  return failures ? 1 : 0;
}
