// The replay lists' cost to the frame, the way the game stored and read them before (packed and
// written on the main thread, both lists read at start-up) and now (a deep copy handed to the
// packing worker, the file written by the store's thread, the lists read when first needed):
// - the win that stores the 51st replay: the frame's share of AddVideoData and of the store;
// - the later frame that stores the packed text (the preference file written);
// - start-up of the main scene with a full recent list (50 replays of 30 shots) and 20
//   favourites in the preference file.
// Argument 0 is the former way, 1 the present one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/EventMgr.h"
#include "foundation/Tools.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/store/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/store/Random.h"
#include "progress/VideoDataMgr.h"
#include "screens/MainSceneSetup.h"
#include "screens/ScreenView.h"
#include "tableplay/MainScene.h"

#include "TempStore.h"

namespace {

/// A replay of `shots` shots on a full table whose values vary as in real play (which matters
/// to how well the list compresses).
std::shared_ptr<VideoData> FullReplay(int level, int shots) {
  plat::Random random(static_cast<uint64_t>(level));
  auto v = std::make_shared<VideoData>();
  v->CheckpointID = level;
  v->CreateTime = Tools::GetNowTme();
  v->InitMainBallX = random.Range(-9.5, 9.5);
  v->InitMainBallZ = random.Range(-4.5, 4.5);
  for (int s = 0; s < shots; ++s) {
    Round r;
    r.Index = s;
    r.CheckpointID = level;
    double angle = random.Range(0.0, 6.283185307179586);
    r.PowDire_X = std::cos(angle);
    r.PowDire_Z = std::sin(angle);
    r.PowValue = random.Range(0, 100) / 100.0;
    r.AimingPoint_X = random.Range(-0.4, 0.4) / 2;
    r.AimingPoint_Y = random.Range(-0.4, 0.4) / 2;
    r.ClubsID = 14;
    r.AreaPos_X = random.Range(-8.0, 8.0);
    r.AreaPos_Z = random.Range(-3.0, 3.0);
    for (int b = 0; b < 16 - s / 3; ++b) {
      Ball ball;
      ball.ID = b + 1;
      ball.Type = b == 0 ? BallType::Main : b == 8 ? BallType::Black8 : b < 8 ? BallType::Pure
                                                                             : BallType::Flower;
      ball.Color = static_cast<BallColor>(b == 0 || b == 8 ? 0 : (b - 1) % 8 % 7 + 1);
      ball.X = random.Range(-9.5, 9.5);
      ball.Z = random.Range(-20.0, 20.0);
      r.BallList.push_back(ball);
    }
    r.TargetBallType = BallType::Pure;
    r.LastCombo = s;
    r.ComboList = {s + 1};
    if (!r.BallList.empty()) r.TargetBallDropList.push_back(r.BallList.back());
    v->RoundList.push_back(std::move(r));
  }
  return v;
}

/// The recent list at its cap and 20 favourites, stored in the preference file.
void StoreFullLists() {
  VideoDataMgr::SetBackgroundSaving(false);
  VideoDataMgr::VideoDataList().clear();
  VideoDataMgr::CollectVideoDataList().clear();
  for (int i = 0; i < 50; ++i) VideoDataMgr::VideoDataList().push_back(FullReplay(i + 1, 30));
  for (int i = 0; i < 20; ++i) {
    auto v = FullReplay(100 + i, 30);
    v->Collect = true;
    VideoDataMgr::CollectVideoDataList().push_back(v);
  }
  VideoDataMgr::SaveVideoData();
  VideoDataMgr::SaveCollectVideoData();
}

/// The frame of the win that stores the 51st replay: adding it (the oldest drops out) and the
/// frame's store of whatever the worker has packed. The worker's own time is not the frame's.
void BM_WinFrameStoringThe51stReplay(benchmark::State& state) {
  TempStore store;
  StoreFullLists();
  const bool worker = state.range(0) == 1;
  VideoDataMgr::SetBackgroundSaving(worker);
  auto next = FullReplay(999, 30);
  for (auto _ : state) {
    VideoDataMgr::AddVideoData(std::make_shared<VideoData>(*next));
    VideoDataMgr::Pump();
    state.PauseTiming();
    // The next win comes long after the worker is done.
    VideoDataMgr::Flush();
    state.ResumeTiming();
  }
  VideoDataMgr::SetBackgroundSaving(false);
  if (VideoDataMgr::VideoDataList().size() != 50) state.SkipWithError("the list left its cap");
  state.SetLabel(worker ? "packed by the worker" : "packed on the frame");
}
// Each win waits (untimed) for the worker: a fixed count keeps the run short.
BENCHMARK(BM_WinFrameStoringThe51stReplay)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);

/// The frame that stores the text the worker packed: the whole preference file written (the
/// temporary file flushed to disk and renamed) on the frame, or handed to the store's writing
/// thread. The write itself, when off the frame, is not the frame's.
void BM_FrameStoringThePackedList(benchmark::State& state) {
  TempStore store;
  StoreFullLists();
  auto& prefs = plat::PrefStore::Main();
  const bool worker = state.range(0) == 1;
  const std::string packed = prefs.GetString(VideoDataMgr::VideoKey());
  int flip = 0;
  for (auto _ : state) {
    // A changed value each time, so that the save really writes.
    prefs.SetString(VideoDataMgr::VideoKey(), packed + (flip++ % 2 ? "" : " "));
    if (worker) prefs.SaveSoon();
    else prefs.Save();
    state.PauseTiming();
    prefs.FinishWrites();
    state.ResumeTiming();
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(prefs.FilePath()));
  state.SetLabel(worker ? "written by the store's thread" : "written on the frame");
}
BENCHMARK(BM_FrameStoringThePackedList)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

/// The main scene's start up to its first frame, with full replay lists in the store; the
/// former way also read both lists then.
void BM_StartUpWithFullReplayLists(benchmark::State& state) {
  TempStore store;
  StoreFullLists();
  const bool eager = state.range(0) == 0;
  auto renderer = plat::Renderer::Create({.width = 1080, .height = 1920, .headless = true});
  if (!renderer) return state.SkipWithError("no renderer");
  for (auto _ : state) {
    plat::PrefStore::Main().Open(store.path);  // read from the file as at a program start
    auto engine = std::make_unique<plat::Engine>();
    MainSceneSetup::Register(*engine, renderer.get());
    engine->LoadScene(MainScene::kName);
    if (eager) {
      VideoDataMgr::LoadVideoData();
      VideoDataMgr::LoadCollectVideoData();
    }
    engine->Tick(1.0 / 60);
    state.PauseTiming();
    if (VideoDataMgr::VideoDataList().size() != 50 && eager) state.SkipWithError("lists not read");
    engine.reset();
    EventMgr::Clear();
    ScreenView::Uninstall();
    state.ResumeTiming();
  }
  state.SetLabel(eager ? "lists read at start" : "lists read when first needed");
}
BENCHMARK(BM_StartUpWithFullReplayLists)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
