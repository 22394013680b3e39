// Cost of one physics step of a pool table, of the casts the aiming code runs, and of a
// trajectory-preview run: 100 fixed steps of a second world copied from a live one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace plat;

// A 44 x 22 bed inside four cushions with 16 balls, the first of them struck hard.
struct BenchTable {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>("bench");
  PhysicsWorld& world = scene->System<PhysicsWorld>();
  std::vector<Rigidbody*> balls;

  void Box(const std::string& name, Vec3 pos, Vec3 size) {
    GameObject* g = scene->CreateObject(name);
    g->transform().SetPosition(pos);
    g->AddComponent<BoxCollider>()->SetSize(size);
  }
  BenchTable() {
    Box("Bed", {0, -1, 0}, {44, 1, 22});
    Box("CushionN", {0, 0, 11.5}, {46, 2, 1});
    Box("CushionS", {0, 0, -11.5}, {46, 2, 1});
    Box("CushionE", {22.5, 0, 0}, {1, 2, 22});
    Box("CushionW", {-22.5, 0, 0}, {1, 2, 22});
    for (int i = 0; i < 16; ++i) {
      GameObject* g = scene->CreateObject("Ball" + std::to_string(i));
      g->transform().SetPosition({-15.0 + (i % 8) * 4.0, 0, -6.0 + (i / 8) * 6.0});
      g->AddComponent<SphereCollider>()->SetRadius(0.5);
      auto* rb = g->AddComponent<Rigidbody>();
      rb->SetMass(0.17);
      rb->SetMaxAngularVelocity(150);
      balls.push_back(rb);
    }
  }
  // Keeps every ball moving so each step does full work.
  void Strike() {
    for (size_t i = 0; i < balls.size(); ++i)
      balls[i]->SetVelocity({(i % 2 ? 8.0 : -8.0), 0, (i % 3 ? 5.0 : -5.0)});
  }
};

void BM_FixedStep16Balls(benchmark::State& state) {
  BenchTable t;
  t.Strike();
  int n = 0;
  for (auto _ : state) {
    t.world.FixedStep(1.0 / 60.0);
    if (++n % 120 == 0) t.Strike();
  }
}
BENCHMARK(BM_FixedStep16Balls);

// Balls at rest and awake, one rolling: the typical trajectory-preview step.
void BM_FixedStepOneMoving(benchmark::State& state) {
  BenchTable t;
  int n = 0;
  for (auto _ : state) {
    if (n++ % 120 == 0) {
      for (auto* b : t.balls) b->WakeUp();
      t.balls[0]->SetVelocity({6, 0, 1});
    }
    t.world.FixedStep(1.0 / 60.0);
  }
}
BENCHMARK(BM_FixedStepOneMoving);

void BM_SphereCast(benchmark::State& state) {
  BenchTable t;
  t.world.FixedStep(1.0 / 60.0);
  for (auto _ : state)
    benchmark::DoNotOptimize(t.world.SphereCast({-15, 0, -6}, 0.5, {1, 0, 0.3}, 100));
}
BENCHMARK(BM_SphereCast);

void BM_Raycast(benchmark::State& state) {
  BenchTable t;
  t.world.FixedStep(1.0 / 60.0);
  for (auto _ : state)
    benchmark::DoNotOptimize(t.world.Raycast({-15, 0, -6}, {1, 0, 0.3}, 100));
}
BENCHMARK(BM_Raycast);

// ---- Trajectory preview --------------------------------------------------------------------

// A pool table built the way the game builds one: a bed only rays find, six cushions, twelve
// turned jaw boxes, an outer frame, and six pockets each with a mouth trigger, eight tube walls
// and a bottom on a layer of their own; 16 balls of radius 0.5 frozen in y.
constexpr int kBedLayer = 9;   // meets nothing
constexpr int kTubeLayer = 10; // meets only itself
constexpr int kTriggerLayer = 11;
constexpr double kGravity = 9.81 / 0.05715;
constexpr double kHalfW = 10.75, kHalfL = 21.5;

struct PreviewTable {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>("preview-bench");
  PhysicsWorld& world = scene->System<PhysicsWorld>();
  std::vector<Rigidbody*> balls;

  GameObject* Box(Vec3 pos, Vec3 size, double yaw, int layer, bool trigger = false) {
    GameObject* g = scene->CreateObject("Box");
    g->SetLayer(layer);
    g->transform().SetPosition(pos);
    g->transform().SetRotation(Quat::Yaw(yaw));
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return g;
  }

  explicit PreviewTable(int subSteps) {
    world.subSteps = subSteps;
    world.SetGravity({0, -kGravity, 0});
    for (int l = 0; l < PhysicsWorld::kLayerCount; ++l) {
      world.SetLayerCollision(kBedLayer, l, false);
      world.SetLayerCollision(kTubeLayer, l, l == kTubeLayer);
    }
    Box({0, -1, 0}, {2 * kHalfW + 6, 1, 2 * kHalfL + 6}, 0, kBedLayer);
    const double rail = 2.4, wallY = -0.68, wallH = 1.63;
    // Cushions: two per long rail (split by the side pocket), one per short rail.
    for (double sx : {-1.0, 1.0}) {
      for (double sz : {-1.0, 1.0})
        Box({sx * (kHalfW + rail / 2), wallY, sz * kHalfL / 2}, {rail, wallH, kHalfL - 2.6}, 0, 0);
      Box({0, wallY, sx * (kHalfL + rail / 2)}, {2 * kHalfW - 2.8, wallH, rail}, 0, 0);
    }
    // Pockets: four corners and two sides, each with two jaws, a trigger and a tube.
    std::vector<Vec3> holes = {{-kHalfW - 0.6, 0, kHalfL + 0.6}, {-kHalfW - 0.8, 0, 0},
                               {-kHalfW - 0.6, 0, -kHalfL - 0.6}, {kHalfW + 0.6, 0, kHalfL + 0.6},
                               {kHalfW + 0.8, 0, 0}, {kHalfW + 0.6, 0, -kHalfL - 0.6}};
    for (const Vec3& h : holes) {
      double yaw = std::atan2(h.x, h.z) * 180 / M_PI;
      for (double side : {-1.0, 1.0}) {
        Vec3 jaw = h + Vec3{std::cos(yaw * M_PI / 180) * side * 1.8, wallY,
                            -std::sin(yaw * M_PI / 180) * side * 1.8};
        Box(jaw, {1.5, wallH, 3.2}, yaw + side * 38, 0);
      }
      GameObject* mouth = scene->CreateObject("Mouth");
      mouth->SetLayer(kTriggerLayer);
      mouth->transform().SetPosition(h);
      auto* trig = mouth->AddComponent<SphereCollider>();
      trig->SetRadius(0.4);
      trig->SetIsTrigger(true);
      for (int k = 0; k < 8; ++k) {
        double a = k * 45.0;
        Vec3 c = h + Vec3{std::sin(a * M_PI / 180) * 1.05, -4.3, std::cos(a * M_PI / 180) * 1.05};
        Box(c, {0.9, 7.5, 0.5}, a, kTubeLayer);
      }
      Box(h + Vec3{0, -7.5, 0}, {2.5, 1, 2.5}, 0, kTubeLayer);
    }
    double fx = kHalfW + 3.4, fz = kHalfL + 3.4;
    Box({-fx, wallY, 0}, {1, wallH, 2 * fz + 1}, 0, 0);
    Box({fx, wallY, 0}, {1, wallH, 2 * fz + 1}, 0, 0);
    Box({0, wallY, fz}, {2 * fx + 1, wallH, 1}, 0, 0);
    Box({0, wallY, -fz}, {2 * fx + 1, wallH, 1}, 0, 0);

    // Cue ball near the near end, fifteen balls in a rack at the far end.
    AddBall({0, 0, -kHalfL / 2});
    const double gap = 1.001, row = gap * std::sqrt(3.0) / 2;
    for (int k = 0; k < 5; ++k)
      for (int i = 0; i <= k; ++i) AddBall({(i - k / 2.0) * gap, 0, kHalfL / 2 + k * row});
  }
  void AddBall(Vec3 p) {
    GameObject* g = scene->CreateObject("Ball");
    g->transform().SetPosition(p);
    g->AddComponent<SphereCollider>()->SetRadius(0.5);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetMass(1);
    rb->SetAngularDrag(0);
    rb->SetMaxAngularVelocity(150);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY);
    balls.push_back(rb);
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) scene->FixedStep(1.0 / 60.0);
  }
};

// Times 100 fixed steps of a fresh preview world copied from `live` after `shoot` set the
// shot on the copy; reports the median and the 99th percentile of the runs. The argument is
// the number of sub-steps per fixed step (the game uses 4; replays stored before it are played at
// 8).
template <class Shoot>
void RunPreview(benchmark::State& state, PreviewTable& live, Shoot shoot) {
  std::vector<double> us;
  for (auto _ : state) {
    state.PauseTiming();
    auto preview = std::make_unique<PreviewTable>(live.world.subSteps);
    preview->scene->manualStep = true;
    for (size_t i = 0; i < live.balls.size(); ++i)
      preview->balls[i]->SetState(live.balls[i]->GetState());
    shoot(*preview);
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    preview->Step(100);
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    state.PauseTiming();
    preview.reset();
    state.ResumeTiming();
  }
  std::sort(us.begin(), us.end());
  auto pct = [&](double p) { return us[std::min(us.size() - 1, size_t(p * us.size()))]; };
  state.counters["p50_us"] = pct(0.50);
  state.counters["p99_us"] = pct(0.99);
}

// The usual aim: every ball has come to rest (and fallen asleep), the cue ball is struck at
// power-shot speed into the rack.
void BM_Preview100StepsOneFast(benchmark::State& state) {
  PreviewTable live(int(state.range(0)));
  live.Step(180);  // resting balls fall asleep after 2 s
  RunPreview(state, live, [](PreviewTable& p) {
    BodyState cue = p.balls[0]->GetState();
    cue.velocity = {0.4, 0, 60};
    cue.sleeping = false;
    p.balls[0]->SetState(cue);
  });
}
BENCHMARK(BM_Preview100StepsOneFast)->Arg(8)->Arg(4)->Unit(benchmark::kMicrosecond);

// Worst case: the copy is taken while every ball is moving (a break in progress).
void BM_Preview100StepsAllMoving(benchmark::State& state) {
  PreviewTable live(int(state.range(0)));
  live.balls[0]->SetVelocity({0.2, 0, 80});
  live.Step(20);
  for (size_t i = 0; i < live.balls.size(); ++i)  // and keep every ball going
    live.balls[i]->SetVelocity(live.balls[i]->velocity() +
                               Vec3{(i % 2 ? 6.0 : -6.0), 0, (i % 3 ? 4.0 : -4.0)});
  RunPreview(state, live, [](PreviewTable&) {});
}
BENCHMARK(BM_Preview100StepsAllMoving)->Arg(8)->Arg(4)->Unit(benchmark::kMicrosecond);

// Building the preview: a fresh scene and world with the table, the balls' states copied in,
// and the first step that builds the Bullet objects.
void BM_PreviewBuild(benchmark::State& state) {
  PreviewTable live(8);
  live.Step(180);
  for (auto _ : state) {
    auto preview = std::make_unique<PreviewTable>(8);
    preview->scene->manualStep = true;
    for (size_t i = 0; i < live.balls.size(); ++i)
      preview->balls[i]->SetState(live.balls[i]->GetState());
    preview->Step();
    state.PauseTiming();
    preview.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PreviewBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
