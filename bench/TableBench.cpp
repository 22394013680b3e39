// Cost of the game's table: one fixed step of a break, a whole break to rest as the game plays
// it (ball controllers, frames, the shot's end test), the same rack with bodies and cloth only,
// the same break in a bare Bullet world (no game code), and a trajectory-preview-like run in a
// second world.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/LayerMgr.h"
#include "foundation/TagMgr.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tableplay/BallCtlBase.h"
#include "tableplay/BallTemplates.h"
#include "tableplay/PoolPhysics.h"
#include "tableplay/TableTemplate.h"

namespace {

using plat::Vec3;

// Where the cue ball and the fifteen racked balls stand.
std::vector<Vec3> RackSpots() {
  std::vector<Vec3> spots{{0, 0, -TableTemplate::kHalfLength / 2}};
  const double gap = 1.001, row = gap * std::sqrt(3.0) / 2;
  for (int k = 0; k < 5; ++k)
    for (int i = 0; i <= k; ++i)
      spots.push_back({(i - k / 2.0) * gap, 0, TableTemplate::kHalfLength / 2 + k * row});
  return spots;
}

// The break's cue strike.
const Vec3 kBreak{0.02, 0, 85};

// The table with a rack of fifteen balls and the cue ball, bodies and cloth only: no ball
// controllers (no speed or spin cuts, no early sleep), stepped without frames.
struct Rack {
  std::unique_ptr<plat::Scene> scene = std::make_unique<plat::Scene>("bench");
  std::vector<plat::Rigidbody*> balls;

  Rack() {
    PoolPhysics::Install(*scene);
    TableTemplate::Build(*scene, nullptr);
    std::vector<Vec3> spots = RackSpots();
    for (size_t i = 0; i < spots.size(); ++i)
      Add(spots[i], i ? TagMgr::Ball : TagMgr::MainBall, i ? 0 : LayerMgr::MainBall);
  }
  void Add(Vec3 p, const std::string& tag, int layer) {
    plat::GameObject* go = scene->CreateObject("Ball");
    go->SetTag(tag);
    go->SetLayer(layer);
    go->transform().SetPosition(p);
    balls.push_back(PoolPhysics::SetupBallBody(*go));
  }
  void Break() { balls[0]->AddForce(kBreak, plat::ForceMode::Impulse); }
  void Step() { scene->FixedStep(PoolPhysics::kFixedStep); }
  plat::PhysicsWorld& world() { return scene->System<plat::PhysicsWorld>(); }
  void Frame() { Step(); }
  // Every ball asleep or without speed and spin.
  bool ShotOver() const {
    for (auto* b : balls)
      if (!b->IsSleeping() && (b->velocity().SqrLength() > 0 || b->angularVelocity().SqrLength() > 0))
        return false;
    return true;
  }
};

// The same rack as the game plays it: the balls are the game's own, built as the trajectory
// preview's copies are (body, cloth and the ball controllers with their speed and spin cuts and
// their rest checks, which put a stopped ball to sleep; the copies leave out only what does not
// move a ball: events, sounds, the shot's bookkeeping, the random turn of a placed ball and the
// cue ball's snap to its aimed point, so the cue ball is solid from the start; their shown
// orientation turns with their spin as the game's balls' does), run by an engine
// one 1/60 s frame at a time. The break is over when the game would end the shot: every ball in
// play has stopped moving (IsMove), looked at every half second of frame time as the game does;
// a potted object ball leaves play as it drops.
struct GameRack {
  plat::Engine engine;
  plat::Scene* scene = engine.CreateScene("bench", false);
  std::vector<std::weak_ptr<BallCtlBase>> balls;
  double sinceCheck = 0;

  GameRack() {
    LocalDataMgr::Init();  // the game's tables: the player's cue sets the cue ball's spin cap
    PoolPhysics::Install(*scene);
    TableTemplate::Build(*scene, nullptr);
    std::vector<Vec3> spots = RackSpots();
    for (size_t i = 0; i < spots.size(); ++i) {
      plat::GameObject* go = BallTemplates::BuildSimulationBall(*scene, nullptr, i == 0);
      if (i == 0) go->SetLayer(LayerMgr::MainBall);
      go->GetComponent<plat::Rigidbody>()->SetShowsTurn(true);  // the game's balls are seen
      auto ctl = go->GetComponentHandle<BallCtlBase>();
      ::Ball ball;
      ball.X = spots[i].x;
      ball.Z = spots[i].z;
      ctl.lock()->Init(ball);
      balls.push_back(ctl);
    }
  }
  plat::PhysicsWorld& world() { return scene->System<plat::PhysicsWorld>(); }
  void Break() { balls[0].lock()->rgd->AddForce(kBreak, plat::ForceMode::Impulse); }
  void Frame() { engine.Tick(PoolPhysics::kFixedStep); }
  // The game's test of a shot's end, run after each frame.
  bool ShotOver() {
    sinceCheck += plat::Time::deltaTime();
    if (sinceCheck < 0.5) return false;
    sinceCheck = 0;
    for (size_t i = 0; i < balls.size(); ++i) {
      auto ctl = balls[i].lock();
      if (!ctl || (i > 0 && ctl->InBag())) continue;
      if (ctl->IsMove) return false;
    }
    return true;
  }
};

// One fixed step (the game's 4 sub-steps and the cloth) with the sixteen balls moving after the
// break: only the first 120 steps after a break are timed (the rack has spread and most balls
// still roll; a break rests after about 470), then a new rack is broken untimed.
void BM_FixedStepSixteenMovingBalls(benchmark::State& state) {
  constexpr int kSpread = 30, kTimed = 120;
  std::unique_ptr<Rack> rack;  // made at the first lap
  int n = kTimed;
  for (auto _ : state) {
    if (n == kTimed) {
      state.PauseTiming();
      rack = std::make_unique<Rack>();
      rack->Break();
      for (int i = 0; i < kSpread; ++i) rack->Step();
      n = 0;
      state.ResumeTiming();
    }
    rack->Step();
    ++n;
  }
}
BENCHMARK(BM_FixedStepSixteenMovingBalls)->Unit(benchmark::kMicrosecond);

// One fixed step with the rack and the cue ball at rest, before any shot.
void BM_FixedStepAtRest(benchmark::State& state) {
  Rack rack;
  for (int i = 0; i < 120; ++i) rack.Step();  // settled on the cloth
  for (auto _ : state) rack.Step();
}
BENCHMARK(BM_FixedStepAtRest)->Unit(benchmark::kMicrosecond);

// From the break until the break is over (or 60 s of play), with the world's stepping
// shortcuts on or off. `steps` counts fixed steps, `per_step` is the timed cost of one (compare
// it with the bare Bullet break's, whose step count differs); `alone` counts the sub-steps solved
// without islands (at most one ball awake), `islands` those whose islands were built over the
// moving objects alone.
template <class Table>
void BreakToRest(benchmark::State& state, bool shortcuts) {
  int64_t steps = 0, alone = 0, islands = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto table = std::make_unique<Table>();
    plat::PhysicsWorld& world = table->world();
    world.subSteps = int(state.range(0));
    world.SetFastPaths(shortcuts);
    table->Break();
    state.ResumeTiming();
    int n = 0;
    do {
      table->Frame();
    } while (++n < 3600 && !table->ShotOver());
    steps += n;
    alone += world.aloneSteps();
    islands += world.islandSteps();
    state.PauseTiming();
    table.reset();
    state.ResumeTiming();
  }
  state.counters["steps"] = benchmark::Counter(double(steps), benchmark::Counter::kAvgIterations);
  state.counters["per_step"] = benchmark::Counter(
      double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["alone"] = benchmark::Counter(double(alone), benchmark::Counter::kAvgIterations);
  state.counters["islands"] =
      benchmark::Counter(double(islands), benchmark::Counter::kAvgIterations);
}

// The break as the game plays it. The argument is the number of sub-steps per fixed step: the
// game uses 4; 8 was its count before (replays stored then are still played at 8); 2 shows what
// fewer still would save.
void BM_BreakToRest(benchmark::State& state) { BreakToRest<GameRack>(state, true); }
BENCHMARK(BM_BreakToRest)->Arg(8)->Arg(4)->Arg(2)->Unit(benchmark::kMillisecond);

// The same with the shortcuts off: what they save, measured in one program.
void BM_BreakToRestWithoutShortcuts(benchmark::State& state) {
  BreakToRest<GameRack>(state, false);
}
BENCHMARK(BM_BreakToRestWithoutShortcuts)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond);

// The rack with bodies and cloth only, until every ball is still: without the controllers'
// early sleep a stopped ball is stepped through Bullet's own 2 s countdown.
void BM_BreakToRestBodiesAndClothOnly(benchmark::State& state) {
  BreakToRest<Rack>(state, true);
}
BENCHMARK(BM_BreakToRestBodiesAndClothOnly)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond);

// The same table and break in a plain Bullet world: the game's boxes, pocket triggers and balls
// (same sizes, poses, layers, materials, gravity, sub-steps, sleeping and sweep settings), the
// stock dispatcher and solver, and Bullet's damping standing in for the cloth. What the game adds
// over this (contact stops, ordered solving, notices, components, the cloth) is its overhead.
struct BareRack {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> balls;

  static btScalar FrictionProduct(const btCollisionObject* a, const btCollisionObject* b) {
    return a->getFriction() * b->getFriction();
  }
  static btScalar RestitutionProduct(const btCollisionObject* a, const btCollisionObject* b) {
    return a->getRestitution() * b->getRestitution();
  }
  static int Mask(int layer) {
    int mask = 0;
    for (int l = 0; l < plat::PhysicsWorld::kLayerCount; ++l)
      if (PoolPhysics::LayersCollide(layer, l)) mask |= 1 << l;
    return mask;
  }
  // Copies the static colliders and the balls of a freshly built game rack.
  explicit BareRack(const Rack& rack) {
    sphereBox.m_swapped = false;
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    world.setGravity({0, -PoolPhysics::kGravity, 0});
    world.setForceUpdateAllAabbs(false);
    // Bullet's own rules for combined materials (the game's are global, set by its worlds).
    gCalculateCombinedFrictionCallback = &FrictionProduct;
    gCalculateCombinedRestitutionCallback = &RestitutionProduct;
    rack.scene->ForEachObject([&](plat::GameObject& go) {
      if (!go.activeInHierarchy() || go.GetComponent<plat::Rigidbody>()) return;
      for (const auto& comp : go.components()) {
        auto* col = dynamic_cast<plat::Collider*>(comp.get());
        if (!col || !col->enabled()) continue;
        Vec3 scale = go.transform().lossyScale();
        std::unique_ptr<btCollisionShape> shape;
        if (auto* box = dynamic_cast<plat::BoxCollider*>(col)) {
          Vec3 s = box->size();
          auto b = std::make_unique<btBoxShape>(btVector3(s.x * std::abs(scale.x) * 0.5,
                                                          s.y * std::abs(scale.y) * 0.5,
                                                          s.z * std::abs(scale.z) * 0.5));
          const btVector3& h = b->getHalfExtentsWithMargin();
          double minHalf = std::min({h.x(), h.y(), h.z()});
          b->setMargin(box->sharpEdges() ? 0.0 : std::min(b->getMargin(), minHalf * 0.5));
          shape = std::move(b);
        } else if (auto* sphere = dynamic_cast<plat::SphereCollider*>(col)) {
          shape = std::make_unique<btSphereShape>(sphere->radius() * std::abs(scale.x));
        } else {
          continue;
        }
        auto o = std::make_unique<btCollisionObject>();
        plat::Vec3 p = go.transform().position();
        plat::Quat q = go.transform().rotation();
        plat::Vec3 c = q.Rotate(col->center());
        o->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w),
                                         btVector3(p.x + c.x, p.y + c.y, p.z + c.z)));
        o->setCollisionShape(shape.get());
        o->setActivationState(ISLAND_SLEEPING);  // static: no pairs among themselves
        o->setContactProcessingThreshold(0);
        o->setFriction(col->material()->dynamicFriction);
        o->setRestitution(col->material()->bounciness);
        if (col->isTrigger())
          o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(o.get(), 1 << go.layer(), Mask(go.layer()));
        shapes.push_back(std::move(shape));
        statics.push_back(std::move(o));
      }
    });
    auto ball = std::make_unique<btSphereShape>(PoolPhysics::kBallRadius);
    btVector3 inertia;
    ball->calculateLocalInertia(PoolPhysics::kBallMass, inertia);
    for (plat::Rigidbody* rb : rack.balls) {
      plat::Vec3 p = rb->position();
      btRigidBody::btRigidBodyConstructionInfo info(
          PoolPhysics::kBallMass, nullptr, ball.get(), inertia);
      info.m_startWorldTransform.setOrigin({p.x, p.y, p.z});
      info.m_friction = PoolPhysics::BallMaterial()->dynamicFriction;
      info.m_restitution = PoolPhysics::BallMaterial()->bounciness;
      info.m_linearDamping = 0.7;  // the cloth's slowing: rests after about as many steps
      info.m_angularDamping = 0.7;
      info.m_linearSleepingThreshold = rb->sleepLinearThreshold();
      info.m_angularSleepingThreshold = rb->sleepAngularThreshold();
      auto b = std::make_unique<btRigidBody>(info);
      b->setLinearFactor({1, 0, 1});
      b->setContactProcessingThreshold(0);
      b->setCcdMotionThreshold(PoolPhysics::kBallRadius * 0.5);
      b->setCcdSweptSphereRadius(PoolPhysics::kBallRadius * 0.9);
      int layer = rb->gameObject().layer();
      world.addRigidBody(b.get(), 1 << layer, Mask(layer));
      balls.push_back(std::move(b));
    }
    shapes.push_back(std::move(ball));
  }
  ~BareRack() {
    for (auto& b : balls) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }
  void Break() { balls[0]->applyCentralImpulse({kBreak.x, kBreak.y, kBreak.z}); }
  int subSteps = PoolPhysics::kSubSteps;
  void Step() {
    world.stepSimulation(PoolPhysics::kFixedStep, subSteps, PoolPhysics::kFixedStep / subSteps);
  }
  bool Resting() const {
    for (const auto& b : balls)
      if (b->isActive()) return false;
    return true;
  }
};

// The bare break until every ball sleeps (or 60 s of play); compare its ms per step with the
// game's break above. Arguments: sub-steps per fixed step, and the solver's iterations (Bullet's
// default, 10, is what the game solves with).
void BM_BareBulletBreakToRest(benchmark::State& state) {
  int64_t steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Rack rack;
    auto bare = std::make_unique<BareRack>(rack);
    bare->subSteps = int(state.range(0));
    bare->world.getSolverInfo().m_numIterations = int(state.range(1));
    bare->Break();
    state.ResumeTiming();
    int n = 0;
    do {
      bare->Step();
    } while (++n < 3600 && !bare->Resting());
    steps += n;
    state.PauseTiming();
    bare.reset();
    state.ResumeTiming();
  }
  state.counters["steps"] = benchmark::Counter(double(steps), benchmark::Counter::kAvgIterations);
  state.counters["per_step"] = benchmark::Counter(
      double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareBulletBreakToRest)
    ->Args({8, 10})
    ->Args({8, 4})
    ->Args({4, 10})
    ->Args({4, 4})
    ->Args({2, 10})
    ->Unit(benchmark::kMillisecond);

// A second world holding the table and sixteen balls copied from a live break, stepped 100
// fixed steps by hand, as the trajectory preview does.
void BM_PreviewRun(benchmark::State& state) {
  Rack live;
  live.Break();
  for (int i = 0; i < 5; ++i) live.Step();
  for (auto _ : state) {
    state.PauseTiming();
    Rack preview;
    preview.scene->manualStep = true;
    for (size_t i = 0; i < live.balls.size(); ++i)
      preview.balls[i]->SetState(live.balls[i]->GetState());
    state.ResumeTiming();
    for (int i = 0; i < 100; ++i) preview.Step();
  }
}
BENCHMARK(BM_PreviewRun)->Unit(benchmark::kMillisecond);

}  // namespace
