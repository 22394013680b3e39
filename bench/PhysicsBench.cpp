// Cost of one physics step of a pool table and of the casts the aiming code runs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

}  // namespace
