// Cost of the game's table: one fixed step of a break, a whole break to rest, and a
// trajectory-preview-like run in a second world.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/LayerMgr.h"
#include "foundation/TagMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "tableplay/PoolPhysics.h"
#include "tableplay/TableTemplate.h"

namespace {

using plat::Vec3;

// The table with a rack of fifteen balls and the cue ball.
struct Rack {
  std::unique_ptr<plat::Scene> scene = std::make_unique<plat::Scene>("bench");
  std::vector<plat::Rigidbody*> balls;

  Rack() {
    PoolPhysics::Install(*scene);
    TableTemplate::Build(*scene, nullptr);
    Add({0, 0, -TableTemplate::kHalfLength / 2}, TagMgr::MainBall, LayerMgr::MainBall);
    const double gap = 1.001, row = gap * std::sqrt(3.0) / 2;
    for (int k = 0; k < 5; ++k)
      for (int i = 0; i <= k; ++i)
        Add({(i - k / 2.0) * gap, 0, TableTemplate::kHalfLength / 2 + k * row}, TagMgr::Ball, 0);
  }
  void Add(Vec3 p, const std::string& tag, int layer) {
    plat::GameObject* go = scene->CreateObject("Ball");
    go->SetTag(tag);
    go->SetLayer(layer);
    go->transform().SetPosition(p);
    balls.push_back(PoolPhysics::SetupBallBody(*go));
  }
  void Break() { balls[0]->AddForce({0.02, 0, 85}, plat::ForceMode::Impulse); }
  void Step() { scene->FixedStep(PoolPhysics::kFixedStep); }
  bool Resting() const {
    for (auto* b : balls)
      if (!b->IsSleeping() && (b->velocity().SqrLength() > 0 || b->angularVelocity().SqrLength() > 0))
        return false;
    return true;
  }
};

// One fixed step (8 sub-steps and the cloth) with the sixteen balls moving after the break.
void BM_FixedStepSixteenMovingBalls(benchmark::State& state) {
  Rack rack;
  rack.Break();
  for (int i = 0; i < 30; ++i) rack.Step();  // the rack has spread
  for (auto _ : state) rack.Step();
}
BENCHMARK(BM_FixedStepSixteenMovingBalls)->Unit(benchmark::kMicrosecond);

// One fixed step with the rack and the cue ball at rest, before any shot.
void BM_FixedStepAtRest(benchmark::State& state) {
  Rack rack;
  for (int i = 0; i < 120; ++i) rack.Step();  // settled on the cloth
  for (auto _ : state) rack.Step();
}
BENCHMARK(BM_FixedStepAtRest)->Unit(benchmark::kMicrosecond);

// From the break until every ball rests (or 60 s of play).
void BM_BreakToRest(benchmark::State& state) {
  int64_t steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Rack rack;
    rack.Break();
    state.ResumeTiming();
    int n = 0;
    do {
      rack.Step();
    } while (++n < 3600 && !rack.Resting());
    steps += n;
  }
  state.counters["steps"] = benchmark::Counter(double(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BreakToRest)->Unit(benchmark::kMillisecond);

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
