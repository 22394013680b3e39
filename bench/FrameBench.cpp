// Whole frames of the game as the program draws them, at 1080×1920 on the software renderer:
// the table with a shot running, and a window open over the play screen. Each iteration is one
// frame; only its drawing is timed (the simulation runs untimed between frames). Besides the mean,
// the counters p50_ms and p99_ms give the spread over the frames drawn, cpu_p50_ms and
// cpu_p99_ms the same in processor time of the drawing thread (steadier on a busy machine).
// The argument is 1 with still interface pictures kept in textures, 0 with everything drawn
// straight (as before they were kept), so both stand side by side in one run; with 1, diff_px
// and max_diff count how far the first frame differs from the same frame drawn straight.
// "Kept" covers every reuse the renderer offers: still images in textures, scaled texts from one
// texture, rings painted into a kept texture.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "aiming/ClubsCtl.h"
#include "foundation/EventMgr.h"
#include "leveldata/CheckpointType.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/store/Log.h"
#include "platform/store/Random.h"
#include "platform/ui/UiSystem.h"
#include "screens/FrameDrawer.h"
#include "screens/MainSceneSetup.h"
#include "screens/PhyNotEnoughWindow.h"
#include "screens/UIMgr.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainCamera.h"
#include "tableplay/MainScene.h"
#include "Spread.h"
#include "ThreadClock.h"

using namespace plat;

namespace {

// The main scene on a 1080×1920 headless screen with a level loaded.
struct Game {
  std::unique_ptr<Renderer> r = Renderer::Create({.width = 1080, .height = 1920, .headless = true});
  std::unique_ptr<TextRenderer> text = r ? std::make_unique<TextRenderer>(*r) : nullptr;
  Engine engine;
  Scene* scene = nullptr;
  int level = 1;
  bool loaded = false, shotEnded = false;

  explicit Game(int level) : level(level) {
    if (!r) return;
    Log::SetEcho(false);
    Random::SeedGlobal(1);  // the same shots, effects and frames in every run
    MainSceneSetup::Register(engine, r.get());
    scene = engine.LoadScene(MainScene::kName);
    EventMgr::Add(GameEvent::LoadCheckpointComplete, this, [this](const EventPayload&) { loaded = true; });
    EventMgr::Add(GameEvent::AreaPlayEnd, this, [this](const EventPayload&) { shotEnded = true; });
    Load();
  }
  // Enters the level afresh (a shot may have won or lost it).
  void Load() {
    loaded = false;
    GameMgr::Instance()->LoadCheckpoint(level, true, CheckpointType::Normal, false);
    MainSceneSetup::ShowPlayScreen();
    for (int f = 0; f < 120 && !loaded; ++f) Tick();
    Tick(30);  // the play screen's fades finish
  }
  ~Game() {
    EventMgr::Remove(GameEvent::LoadCheckpointComplete, this);
    EventMgr::Remove(GameEvent::AreaPlayEnd, this);
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      MainCamera* cam = MainCamera::Instance();
      cam->camera.viewport = {double(r->width()), double(r->height())};
      cam->camera.FitWidth(GameMgr::kViewHalfWidth);
      scene->System<UiSystem>().SetWorldCamera(cam->camera);
      engine.Tick(1.0 / 60.0);
    }
  }
  // One frame drawn as the program draws it; returns its drawing time in seconds (and the
  // drawing thread's processor time in `cpu`).
  double Draw(double* cpu = nullptr) {
    double cpu0 = ThreadCpuSeconds();
    auto start = std::chrono::steady_clock::now();
    FrameDrawer::Draw(*scene, *r, *text, MainCamera::Instance()->camera);
    if (cpu) *cpu = ThreadCpuSeconds() - cpu0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  void Shoot(double power) {
    shotEnded = false;
    ClubsCtl::Instance()->Pow(power);
  }
};

// Draws the current frame straight and from kept pictures and counts the pixels that differ
// (and by how much at most, per channel).
void ComparePictures(benchmark::State& state, Game& g, const std::string& prefix = "") {
  g.r->SetKeepPictures(false);
  g.Draw();
  SDL_Surface* straight = g.r->ReadPixels();
  g.r->SetKeepPictures(true);
  g.Draw();  // pictures are kept from their second still frame on
  g.Draw();
  SDL_Surface* kept = g.r->ReadPixels();
  if (straight && kept) {
    int differ = 0, most = 0;
    const auto* a = static_cast<const uint8_t*>(straight->pixels);
    const auto* b = static_cast<const uint8_t*>(kept->pixels);
    for (int y = 0; y < straight->h; ++y)
      for (int x = 0; x < straight->w; ++x) {
        int d = 0;
        for (int c = 0; c < 4; ++c) {
          size_t i = size_t(y) * straight->pitch + size_t(x) * 4 + c;
          d = std::max(d, std::abs(int(a[i]) - int(b[i])));
        }
        differ += d > 0;
        most = std::max(most, d);
      }
    state.counters[prefix + "diff_px"] = differ;
    state.counters[prefix + "max_diff"] = most;
  }
  SDL_FreeSurface(straight);
  SDL_FreeSurface(kept);
}

// Times the frames of a running game: `after` runs untimed after each frame. With kept
// pictures, the frame `compareAt` frames in is also compared (counters fx_diff_px, fx_max_diff).
template <class After>
void TimeFrames(benchmark::State& state, Game& g, After after, int compareAt = -1) {
  g.r->SetKeepPictures(state.range(0) != 0);
  if (state.range(0)) ComparePictures(state, g);
  std::vector<double> times, cpu;
  int frame = 0;
  for (auto _ : state) {
    if (state.range(0) && frame++ == compareAt) {
      state.PauseTiming();
      ComparePictures(state, g, "fx_");
      state.ResumeTiming();
    }
    double c = 0, t = g.Draw(&c);
    state.SetIterationTime(t);
    times.push_back(t);
    cpu.push_back(c);
    after();
  }
  SetSpread(state, times, "");
  SetSpread(state, cpu, "cpu_");
}

// A level frame while a shot's balls roll: the table, the balls, the HUD, the effects. When the
// shot ends the level is entered again and the same shot fired. Its 30th frame is the first
// pot's: the rings spread and the combo text pops up (compared as fx_diff_px, fx_max_diff).
void BM_LevelFrameDuringShot(benchmark::State& state) {
  Game g(1);
  if (!g.loaded) {
    state.SkipWithError("level did not load");
    return;
  }
  g.Shoot(1.0);
  TimeFrames(state, g, [&] {
    g.Tick();
    if (g.shotEnded) {
      state.PauseTiming();
      g.Load();
      g.Shoot(1.0);
      state.ResumeTiming();
    }
  }, /*compareAt=*/30);  // the first pot's rings and rising text
}
BENCHMARK(BM_LevelFrameDuringShot)->Arg(0)->Arg(1)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

// A window (with its dim) open over the play screen and the table.
void BM_WindowOverPlayScreen(benchmark::State& state) {
  Game g(1);
  if (!g.loaded) {
    state.SkipWithError("level did not load");
    return;
  }
  UIMgr::Instance()->phyNotEnoughWindow.lock()->Show(false, 0, {});
  g.Tick(30);
  TimeFrames(state, g, [&] { g.Tick(); });
}
BENCHMARK(BM_WindowOverPlayScreen)->Arg(0)->Arg(1)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
