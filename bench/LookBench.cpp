// What the look costs: painting the whole table body, which happens only when the cloth, the
// view or the screen changes, and painting the title's scene, once per screen size (every
// other frame copies the kept picture).
#include <benchmark/benchmark.h>

#include "platform/render/Camera.h"
#include "screens/TitleScene.h"
#include "tableplay/TablePainter.h"

namespace {

void PaintTable(benchmark::State& state, double width, double height) {
  plat::Camera cam;
  cam.viewport = {width, height};
  cam.position = {0, 50, 0};
  cam.FitWidth(13.5);
  int cloth = 0;
  for (auto _ : state) {
    auto pic = TablePainter::Paint(cam, cloth++ % 12);
    benchmark::DoNotOptimize(pic.rgba.data());
  }
}

void BM_PaintTable720x1280(benchmark::State& state) { PaintTable(state, 720, 1280); }
void BM_PaintTable1080x1920(benchmark::State& state) { PaintTable(state, 1080, 1920); }
BENCHMARK(BM_PaintTable720x1280)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintTable1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();

void PaintTitle(benchmark::State& state, int width, int height) {
  for (auto _ : state) {
    auto pic = TitleScene::Paint(width, height);
    benchmark::DoNotOptimize(pic.data());
  }
}

void BM_PaintTitle720x1280(benchmark::State& state) { PaintTitle(state, 720, 1280); }
void BM_PaintTitle1080x1920(benchmark::State& state) { PaintTitle(state, 1080, 1920); }
BENCHMARK(BM_PaintTitle720x1280)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintTitle1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
