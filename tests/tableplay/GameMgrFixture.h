#pragma once
// A whole main scene on a private resource folder: load levels, fire shots, record what happens.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiming/AimingScene.h"
#include "aiming/ClubsCtl.h"
#include "foundation/EventMgr.h"
#include "leveldata/CheckpointType.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/store/PrefStore.h"
#include "platform/store/Random.h"
#include "platform/store/ResourceStore.h"
#include "progress/UserDataMgr.h"
#include "scoring/RoundMgr.h"
#include "support/OwnGame.h"
#include "support/RecordingPlayView.h"
#include "support/TempDir.h"
#include "tableplay/BallBagCtl.h"
#include "tableplay/BallCtl.h"
#include "tableplay/BallDropParameter.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainBallCtl.h"
#include "tableplay/MainScene.h"
#include "tableplay/TableCtl.h"

namespace tableplay_test {

/// One ball of a test level, as JSON.
inline std::string BallJson(int type, int color, double x, double z) {
  return "{\"Type\":" + std::to_string(type) + ",\"Color\":" + std::to_string(color) +
         ",\"X\":" + std::to_string(x) + ",\"Z\":" + std::to_string(z) + "}";
}

/// A level file text from its parts.
inline std::string LevelJson(int id, int kind, const std::vector<std::string>& balls,
                             const std::vector<std::string>& latent = {}, int target = -1,
                             const std::string& conds = "[]") {
  auto list = [](const std::vector<std::string>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + v[i];
    return s + "]";
  };
  return "{\"ID\":" + std::to_string(id) + ",\"CheckpointType\":" + std::to_string(kind) +
         ",\"TableLayout\":1,\"BallList\":" + list(balls) + ",\"LatentBallList\":" + list(latent) +
         ",\"InitTargetBallType\":" + std::to_string(target) +
         ",\"CheckpointCondList\":" + conds + "}";
}

/// The game's main scene with every hook recorded, on a game of its own. The resources are a
/// private copy of the game's Json folder, so tests can add level files.
class TableRun {
 public:
  /// `beforeScene` runs in the run's own game before the main scene is built.
  explicit TableRun(uint64_t seed = 7, const std::function<void()>& beforeScene = {}) {
    namespace fs = std::filesystem;
    fs::copy(fs::path(VC_RESOURCES_DIR) / "Json", dir.path / "Json", fs::copy_options::recursive);
    plat::ResourceStore::SetRoot(dir.path);
    plat::Random::SeedGlobal(seed);
    PlayView::Set(view);
    if (beforeScene) beforeScene();
    engine = std::make_unique<plat::Engine>();
    AimingScene::Register(*engine);
    scene = engine->LoadScene(MainScene::kName);
    for (GameEvent e : {GameEvent::LoadCheckpointComplete, GameEvent::ClearCheckpoint,
                        GameEvent::Pow, GameEvent::AllBallStop, GameEvent::AreaPlayEnd,
                        GameEvent::MainBallDrop, GameEvent::BallDrop, GameEvent::TargetBallDrop,
                        GameEvent::ObstacleBallDrop, GameEvent::Combo, GameEvent::ComboInterrupt,
                        GameEvent::ManyBall, GameEvent::Win, GameEvent::SetLife,
                        GameEvent::RegretBallCall, GameEvent::BarbBall, GameEvent::TurnOverBall,
                        GameEvent::RelayBall})
      EventMgr::Add(e, this, [this, e](const EventPayload&) { events.push_back(e); });
    Tick(1);
  }
  ~TableRun() {
    engine.reset();
    plat::ResourceStore::SetRoot({});
  }

  GameMgr& mgr() const { return *GameMgr::Instance(); }
  ClubsCtl& clubs() const { return *ClubsCtl::Instance(); }
  RoundMgr& rounds() const { return *RoundMgr::Instance(); }

  /// Writes a level file into the private resources.
  void WriteLevel(CheckpointType type, int id, const std::string& text) {
    const char* folder = type == CheckpointType::Hero    ? "CondPoint"
                         : type == CheckpointType::Guide ? "GuideCheckpoint"
                                                         : "Checkpoint";
    std::ofstream(dir.path / "Json" / folder / ("Checkpoint_" + std::to_string(id) + ".json"))
        << text;
  }

  void Tick(int frames, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) engine->Tick(dt);
  }
  /// Ticks until `done` holds (checked after each frame); false after `maxFrames`.
  bool TickUntil(const std::function<bool()>& done, int maxFrames = 3600,
                 const std::function<double()>& frameTime = {}) {
    for (int i = 0; i < maxFrames; ++i) {
      engine->Tick(frameTime ? frameTime() : 1.0 / 60.0);
      if (done()) return true;
    }
    return false;
  }
  size_t Count(GameEvent e) const { return std::count(events.begin(), events.end(), e); }

  /// Loads a level and waits for LoadCheckpointComplete; false when it never comes.
  bool Load(int id, CheckpointType type = CheckpointType::Normal, bool updateArea = false) {
    size_t before = Count(GameEvent::LoadCheckpointComplete);
    mgr().LoadCheckpoint(id, updateArea, type, false);
    return TickUntil([&] { return Count(GameEvent::LoadCheckpointComplete) > before; }, 30);
  }
  /// Fires a shot through the cue and runs until the shot is closed (AreaPlayEnd).
  bool Shoot(plat::Vec3 dir, double power, plat::Vec2 spin = {},
             const std::function<double()>& frameTime = {}) {
    size_t before = Count(GameEvent::AreaPlayEnd);
    clubs().SetPowDire(dir, false);
    clubs().aimingPoint = spin;
    clubs().Pow(power);
    return TickUntil([&] { return Count(GameEvent::AreaPlayEnd) > before; }, 60 * 120, frameTime);
  }
  /// A shot without power (nothing moves): opens a record so drops can be scripted.
  void StartShot() { clubs().Pow(0); }
  /// The object ball of a kind and colour on the table.
  std::shared_ptr<BallCtl> Find(BallType type, BallColor color = BallColor::None) const {
    for (auto& b : mgr().GetBallCtlList())
      if (b->Ball.Type == type && (color == BallColor::None || b->Ball.Color == color)) return b;
    return nullptr;
  }
  /// Raises the drop a pocket mouth would raise for `ball` entering the pocket nearest to it.
  void Drop(const std::shared_ptr<BallCtlBase>& ball, GameEvent e = GameEvent::BallDrop) {
    auto p = std::make_shared<BallDropParameter>();
    p->BallCtlBase = ball;
    double best = 1e300;
    for (auto& w : mgr().GetTable()->ballBagCtlList) {
      auto bag = w.lock();
      double d = plat::Vec3::Distance(bag->GetIntoPoint(), ball->transform().position());
      if (d < best) {
        best = d;
        p->BallBagCtl = bag;
      }
    }
    EventMgr::Tigger(e, p);
  }
  /// Runs until the shot is closed.
  bool FinishShot() {
    size_t before = Count(GameEvent::AreaPlayEnd);
    return TickUntil([&] { return Count(GameEvent::AreaPlayEnd) > before; }, 600);
  }

  /// The run's own game (a run made after another in one test starts afresh too).
  testing_support::OwnGame ownGame;
  testing_support::TempDir dir;
  std::unique_ptr<plat::Engine> engine;
  plat::Scene* scene = nullptr;
  std::vector<GameEvent> events;
  /// What table play showed (see RecordingPlayView).
  std::shared_ptr<RecordingPlayView> view = std::make_shared<RecordingPlayView>();
  std::vector<std::string>& sounds = view->sounds;
  std::vector<std::string>& particles = view->particles;
  std::vector<std::string>& screens = view->screens;
  bool& windowOpen = view->windowOpen;
};

}  // namespace tableplay_test
