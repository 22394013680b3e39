// Cost of the trajectory preview on a full table (the cue ball and fifteen object balls), side by
// side with the real shot it shows:
//   - one preview, as the aiming controls ask for it (balls copied in, cue ball struck, the copy
//     stepped until the path is complete), for four kinds of shot in turn; the last preview's
//     copies are taken off the table before the timing starts, as the game does a frame before
//     the preview runs, so only the preview's own work is timed;
//   - the real shot over the same fixed steps the preview ran (the main scene's whole frames of
//     game logic, one fixed step each);
//   - whole frames of game logic while the player holds and moves the power bar (the bar asks
//     for a preview every frame; one runs every other frame).
// Nothing is drawn. Each iteration is timed on its own; besides the mean, the counters p50_ms and
// p99_ms give the spread, cpu_p50_ms and cpu_p99_ms the same in processor time of the thread
// (steadier on a busy machine, where a wall-clock p99 mostly counts waits for a core), and steps
// the fixed steps a preview ran.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "aiming/AimingUI.h"
#include "aiming/ClubsCtl.h"
#include "aiming/PhysicsSimulate.h"
#include "foundation/EventMgr.h"
#include "leveldata/CheckpointType.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/store/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "screens/MainSceneSetup.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainCamera.h"
#include "tableplay/MainScene.h"
#include "Spread.h"
#include "ThreadClock.h"

using namespace plat;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// One shot the preview is asked about: aim, power, spin point.
struct Aim {
  Vec3 dir;
  double power;
  Vec2 spin;
};

// Into the rack's apex, a cut on its corner, a cushion first, and a full-power break with spin.
const Aim kAims[] = {
    {{0, 0, 1}, 0.5, {}},
    {Vec3{1.6, 0, 20}.Normalized(), 0.7, {0.2, 0}},
    {Vec3{1, 0, 0.4}.Normalized(), 0.6, {}},
    {{0, 0, 1}, 1.0, {-0.3, 0.3}},
};

// The main scene as the program builds it (no drawing), a normal level on the screen, and its
// balls replaced by the cue ball and a full rack of fifteen.
struct Game {
  Engine engine;
  Scene* scene = nullptr;
  bool loaded = false;

  Game() {
    Log::SetEcho(std::getenv("VC_BENCH_LOG") != nullptr);
    MainSceneSetup::Register(engine, nullptr);
    scene = engine.LoadScene(MainScene::kName);
    scene->System<UiSystem>().SetScreenSize(1080, 1920);
    EventMgr::Add(GameEvent::LoadCheckpointComplete, this,
                  [this](const EventPayload&) { loaded = true; });
    Load();
  }
  // Enters the level afresh (after a shot) and racks the balls.
  void Load() {
    loaded = false;
    GameMgr::Instance()->LoadCheckpoint(1, true, CheckpointType::Normal, false);
    MainSceneSetup::ShowPlayScreen();
    for (int f = 0; f < 120 && !loaded; ++f) Tick();
    Rack();
  }
  ~Game() { EventMgr::Remove(GameEvent::LoadCheckpointComplete, this); }

  // The cue ball in the near half and the fifteen balls racked in the far half, at rest.
  void Rack() {
    GameMgr& game = *GameMgr::Instance();
    game.DeleteAllBall();
    ::Ball cue;
    cue.Z = -10;
    game.CreateBall(cue);
    const double gap = 1.001, row = gap * std::sqrt(3.0) / 2;
    int n = 0;
    for (int k = 0; k < 5; ++k)
      for (int i = 0; i <= k; ++i, ++n) {
        ::Ball b;
        b.ID = n + 2;
        b.Type = n == 4 ? BallType::Black8 : n % 2 ? BallType::Flower : BallType::Pure;
        b.Color = b.Type == BallType::Black8 ? BallColor::None : static_cast<BallColor>(n % 7 + 1);
        b.X = (i - k / 2.0) * gap;
        b.Z = 8 + k * row;
        game.CreateBall(b);
      }
    Tick(30);  // settled
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      if (MainCamera* cam = MainCamera::Instance()) {
        cam->camera.viewport = {1080, 1920};
        MainCamera::FitPlayView(cam->camera);
        scene->System<UiSystem>().SetWorldCamera(cam->camera);
      }
      engine.Tick(1.0 / 60.0);
    }
  }
  void AimAt(const Aim& a) {
    ClubsCtl& clubs = *ClubsCtl::Instance();
    clubs.SetPowDire(a.dir, false);
    clubs.aimingPoint = a.spin;
    Tick(2);  // the aim's own half-power preview has run
  }
  bool Ready() const {
    GameMgr* game = GameMgr::Instance();
    return loaded && game && game->GetBallCtlList().size() == 15 && PhysicsSimulate::Instance();
  }
};

/// Times of the timed iterations: wall clock (the iteration's time) and the thread's processor time.
struct Laps {
  std::vector<double> wall, cpu;
  Clock::time_point start;
  double cpuStart = 0;

  void Start() {
    cpuStart = ThreadCpuSeconds();
    start = Clock::now();
  }
  /// Ends the iteration begun by Start: its wall time is the iteration's time.
  void Stop(benchmark::State& state) {
    const double t = Seconds(start);
    cpu.push_back(ThreadCpuSeconds() - cpuStart);
    state.SetIterationTime(t);
    wall.push_back(t);
  }
};

/// The median and 99th-percentile iteration times in wall and processor time, and (when
/// `steps` is given) the physics steps per iteration.
void Report(benchmark::State& state, const Laps& laps, int64_t steps = -1) {
  if (steps >= 0)
    state.counters["steps"] = benchmark::Counter(double(steps), benchmark::Counter::kAvgIterations);
  SetSpread(state, laps.wall, "");
  SetSpread(state, laps.cpu, "cpu_");
}

// One preview on the full table, the four shots in turn.
void BM_PreviewFullTable(benchmark::State& state) {
  Game g;
  if (!g.Ready()) return state.SkipWithError("the level did not load");
  PhysicsSimulate& sim = *PhysicsSimulate::Instance();
  Laps laps;
  int64_t steps = 0;
  size_t k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const Aim& a = kAims[k++ % std::size(kAims)];
    g.AimAt(a);
    sim.ClearData();
    state.ResumeTiming();
    laps.Start();
    sim.Simulate(a.power);
    laps.Stop(state);
    steps += sim.stepsRun;
  }
  Report(state, laps, steps);
}
BENCHMARK(BM_PreviewFullTable)->UseManualTime()->Iterations(400)->Unit(benchmark::kMillisecond);

// One preview of one of the four shots (the argument: apex, cut, cushion first, break), so that
// the spread above can be told apart from the cost of the dearest shot.
void BM_PreviewFullTableByShot(benchmark::State& state) {
  Game g;
  if (!g.Ready()) return state.SkipWithError("the level did not load");
  PhysicsSimulate& sim = *PhysicsSimulate::Instance();
  const Aim& a = kAims[state.range(0)];
  g.AimAt(a);
  Laps laps;
  int64_t steps = 0;
  for (auto _ : state) {
    sim.ClearData();
    laps.Start();
    sim.Simulate(a.power);
    laps.Stop(state);
    steps += sim.stepsRun;
  }
  Report(state, laps, steps);
}
BENCHMARK(BM_PreviewFullTableByShot)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// The real shot over the steps its preview ran: the same four shots, each fired from the same
// rack, timed over that many whole frames of game logic (one fixed step each).
void BM_RealShotOverThePreviewsSteps(benchmark::State& state) {
  Game g;
  if (!g.Ready()) return state.SkipWithError("the level did not load");
  PhysicsSimulate& sim = *PhysicsSimulate::Instance();
  Laps laps;
  int64_t steps = 0;
  size_t k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (k > 0) g.Load();
    const Aim& a = kAims[k++ % std::size(kAims)];
    g.AimAt(a);
    sim.Simulate(a.power);
    const int n = sim.stepsRun;
    ClubsCtl::Instance()->Pow(a.power);
    state.ResumeTiming();
    laps.Start();
    g.Tick(n);
    laps.Stop(state);
    steps += n;
  }
  Report(state, laps, steps);
}
BENCHMARK(BM_RealShotOverThePreviewsSteps)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// Whole frames of game logic while the power bar is held and moved up and down its length.
void BM_FrameWhilePowerBarHeld(benchmark::State& state) {
  Game g;
  if (!g.Ready()) return state.SkipWithError("the level did not load");
  g.AimAt(kAims[1]);
  GameObject* barObj = g.scene->Find("UI/GamePanel/GP_PowCtl");
  if (!barObj) return state.SkipWithError("no power bar");
  Rect bar = barObj->GetComponent<RectTransform>()->ScreenRect();
  UiSystem& ui = g.scene->System<UiSystem>();
  const Vec2 from{bar.x + bar.width / 2, bar.y + bar.height * 0.05};
  ui.Dispatch(InputEvent::Down(from));
  g.Tick();
  Laps laps;
  int frame = 0;
  for (auto _ : state) {
    // Between a fifth and nine tenths of full power, a slow sweep.
    double pull = 0.55 + 0.35 * std::sin(frame++ * 0.05);
    ui.Dispatch(InputEvent::Move(from + Vec2{0, bar.height * pull}));
    laps.Start();
    g.Tick();
    laps.Stop(state);
  }
  ui.Dispatch(InputEvent::Move(from));  // back to the press point: the shot is called off
  ui.Dispatch(InputEvent::Up(from));
  Report(state, laps);
}
BENCHMARK(BM_FrameWhilePowerBarHeld)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
