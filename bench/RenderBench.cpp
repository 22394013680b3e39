// Drawing costs on the headless software renderer: a frame must fit in 1/60 s.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/RingLight.h"
#include "platform/render/TextRenderer.h"
#include "presentation/BallPainter.h"

using namespace plat;

namespace {

BallLook Look(int i) {
  return {i == 0  ? BallPattern::Plain
          : i > 8 ? BallPattern::Stripe
                  : BallPattern::Solid,
          Color(0.2f + 0.05f * i, 0.4f, 0.7f - 0.03f * i), i};
}

// One 64×64 ball painted from scratch (what a rolling ball costs per frame).
void BM_PaintOneBall(benchmark::State& state) {
  BallPainter painter;
  double a = 0;
  for (auto _ : state) {
    auto px = painter.Paint(Look(11), Quat::AxisAngle({1, 0, 0.3}, a += 0.01), 64, 31);
    benchmark::DoNotOptimize(px.data());
  }
}
BENCHMARK(BM_PaintOneBall);

// Sixteen balls on a 720×1280 frame; `rolling` repaints every ball every frame.
void DrawSixteen(benchmark::State& state, bool rolling) {
  auto r = Renderer::Create({.width = 720, .height = 1280, .headless = true});
  if (!r) {
    state.SkipWithError("no renderer");
    return;
  }
  BallPainter painter;
  int frame = 0;
  for (auto _ : state) {
    r->Clear(Color::Bytes(14, 92, 84));
    for (int i = 0; i < 16; ++i) {
      Quat q = Quat::AxisAngle({1, 0, 0.2 * i}, rolling ? frame * 0.05 + i : i);
      painter.Draw(*r, Look(i), q, {80.0 + (i % 4) * 160, 200.0 + (i / 4) * 220}, 28);
    }
    ++frame;
  }
}
void BM_SixteenRollingBalls(benchmark::State& state) { DrawSixteen(state, true); }
void BM_SixteenRestingBalls(benchmark::State& state) { DrawSixteen(state, false); }
BENCHMARK(BM_SixteenRollingBalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixteenRestingBalls)->Unit(benchmark::kMillisecond);

// A burst of 300 additive particles drawn on a full frame.
void BM_ParticleBurst(benchmark::State& state) {
  auto r = Renderer::Create({.width = 720, .height = 1280, .headless = true});
  if (!r) {
    state.SkipWithError("no renderer");
    return;
  }
  ParticleSettings s;
  s.startSize = 24;
  s.speedMax = 200;
  ParticleSystem ps(s, 1);
  ps.Burst({360, 640}, 300);
  for (auto _ : state) {
    ps.Draw(*r);
    ps.Step(0);
  }
}
BENCHMARK(BM_ParticleBurst)->Unit(benchmark::kMillisecond);

// A pot's light at 1080×1920: a ring of three bands growing to 170 pixels (arg 0), or a flash
// disc of 64 pixels fading (arg 1), added onto a full frame.
void BM_PotLight(benchmark::State& state) {
  auto r = Renderer::Create({.width = 1080, .height = 1920, .headless = true});
  if (!r) {
    state.SkipWithError("no renderer");
    return;
  }
  RingLight light;
  r->SetBlendMode(BlendMode::Additive);
  int frame = 0;
  for (auto _ : state) {
    double t = (frame++ % 40) / 40.0;
    if (state.range(0) == 0) {
      double rad = 20 + 150 * t, w = 6;
      light.DrawRings(*r, {540.3, 900.7},
                      {{rad - w * 1.75, rad + w * 1.75, 0.2f}, {rad - w * 0.9, rad + w * 0.9, 0.35f},
                       {rad - w * 0.5, rad + w * 0.5, 0.8f}},
                      Color(1, 0.9f, 0.5f));
    } else {
      light.DrawDisc(*r, {540.3, 900.7}, 64, Color(1, 1, 0.9f), float(1 - t));
    }
  }
}
BENCHMARK(BM_PotLight)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Cached text: drawing a line that was rendered before.
void BM_CachedText(benchmark::State& state) {
  auto r = Renderer::Create({.width = 720, .height = 1280, .headless = true});
  if (!r) {
    state.SkipWithError("no renderer");
    return;
  }
  TextRenderer text(*r);
  for (auto _ : state) text.Draw("Pocket every ball to win the level!", {20, 20}, {.size = 32});
}
BENCHMARK(BM_CachedText);

}  // namespace
