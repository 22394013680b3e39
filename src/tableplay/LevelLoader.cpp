/*
 * Turns a level kind and number into a playable table in two halves. Load runs at once: ReadLevel
 * proves the file and its table template usable, then the music and aim visuals switch, the staged
 * routine starts, and the counters, reports and advertisement follow. Stage is a coroutine that
 * swaps the level in on the manager: it clears, waits, builds table and balls, waits again, then
 * aims and sets state and lives. A true result from Load therefore means that loading has begun,
 * not that the table stands.
 */
#include "tableplay/LevelLoader.h"

#include <string>

#include "foundation/Tools.h"
#include "leveldata/LevelReader.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateRegistry.h"
#include "platform/core/Time.h"
#include "platform/store/Log.h"
#include "platform/store/Random.h"
#include "progress/UserDataMgr.h"
#include "scoring/RoundMgr.h"
#include "tableplay/AdsMgr.h"
#include "tableplay/AreaCtl.h"
#include "tableplay/CueView.h"
#include "tableplay/GameMgr.h"
#include "tableplay/PlayView.h"
#include "tableplay/TableCtl.h"

using plat::Log;

const char* LevelLoader::KindName(CheckpointType type) {
  switch (type) {
    case CheckpointType::Normal: return "Normal";
    case CheckpointType::Hero: return "Hero";
    case CheckpointType::Guide: return "Guide";
  }
  // Reached by a value outside the three kinds, such as one cast from an integer.
  return "unknown";
}

bool LevelLoader::Load(int id, bool updateArea, CheckpointType checkpointType, bool playVideo) {
  Log::Info(std::string("LoadCheckpoint isPlayVideo: ") + (playVideo ? "true" : "false"));
  // The level is read before anything changes: a file that cannot be used leaves the current
  // screen, the table, the energy and the entry counters as they are.
  std::optional<::Checkpoint> level = ReadLevel(id, checkpointType);
  if (!level) {
    Log::Error("level " + std::string(KindName(checkpointType)) + " " + std::to_string(id) +
               " cannot be entered: its file cannot be used");
    return false;
  }
  PlayView::Get().PlayBGM(playVideo ? BGM::bgm_video : BGM::bgm_ingame);
  PlayView::Get().ResetAimVisuals();
  // A load started while another is still staging replaces it.
  if (routine_) mgr_.StopRoutine(routine_);
  // The level is moved into the coroutine's by-value parameter, so it outlives this call; `level`
  // must not be read after this line.
  routine_ = mgr_.StartRoutine(Stage(std::move(*level), id, updateArea, checkpointType, playVideo));
  // Video playback is not an entry, so it skips the counters, the reports and the advertisement
  // below.
  if (playVideo) return true;

  UserDataMgr::AddIntoCheckpointCount();
  auto& user = UserDataMgr::UserData();
  std::string idText = std::to_string(id);
  if (checkpointType == CheckpointType::Hero) {
    // The comparison is made before the setter, as the report still needs the old answer. With 7
    // stored, entering 8 stores 8 and reports Into, while entering 7 or 3 reports Replay and
    // stores nothing.
    bool first = id > user.SD_IntoHeroCheckpoint;
    if (first) UserDataMgr::SetIntoHeroCheckpoint(id);
    PlayView::Get().ReportEvent(first ? "Into_Hero_Count" : "Replay_Hero_Count", "CheckpointID", idText);
  } else if (checkpointType == CheckpointType::Normal) {
    bool first = id > user.SD_IntoNormalCheckpoint;
    if (first) UserDataMgr::SetIntoNormalCheckpoint(id);
    PlayView::Get().ReportEvent(first ? "Into_Normal_Count" : "Replay_Normal_Count", "CheckpointID",
                      idText);
  }
  int64_t age = Tools::GetTimeDifferSecond(user.SD_CreateTime, Tools::GetNowTme());
  int count = user.SD_IntoCheckpointCount;
  // Needs a day-old user (86400 seconds) and an entry count that is a multiple of 9 from 20 up, so
  // the first match is 27, then 36 and 45.
  if (age >= 86400 && count >= 20 && count % 9 == 0) AdsMgr::ShowInterstitialAd();
  return true;
}

std::optional<::Checkpoint> LevelLoader::ReadLevel(int id, CheckpointType checkpointType) {
  std::optional<::Checkpoint> level;
  if (checkpointType == CheckpointType::Normal || checkpointType == CheckpointType::Hero ||
      checkpointType == CheckpointType::Guide)
    level = LevelReader::Load(checkpointType, id);
  else
    level = LevelReader::Parse("", "level kind " + std::to_string(int(checkpointType)) + " #" +
                                       std::to_string(id));
  if (!level) return std::nullopt;  // the reader logged the file and the field
  // Checked here because Stage finds a missing template only after the old level has been cleared.
  // Layout 3 gives "Prefabs/Table/Table_3".
  std::string tablePath = "Prefabs/Table/Table_" + std::to_string(level->TableLayout);
  if (!plat::TemplateRegistry::Has(tablePath)) {
    Log::Error("level \"" + LevelReader::GetPath(checkpointType, id) + "\": TableLayout: no " +
               "table template " + tablePath);
    return std::nullopt;
  }
  return level;
}

plat::Routine LevelLoader::Stage(::Checkpoint level, int id, bool updateArea,
                                 CheckpointType checkpointType, bool playVideo) {
  EventMgr::Tigger<GameEvent::ClearCheckpoint>();
  co_await plat::WaitFrame{};
  // The old table and balls go at the end of the frame that cleared them; when the load was
  // asked for between frames that end has not come yet, so they go now, before anything new.
  for (auto& w : mgr_.clearing_)
    if (auto obj = w.lock(); obj && !obj->destroyed()) mgr_.scene().DestroyImmediate(obj.get());
  mgr_.clearing_.clear();

  mgr_.isPlayVideo = playVideo;
  GameMgr::Checkpoint() = std::move(level);
  mgr_.hasCheckpoint_ = true;
  // The kind fills the upper 32 bits and the id the lower 32, so no two levels share this value:
  // kind 1 with id 5 gives 4294967301. The cast to uint32_t keeps a negative id from spreading
  // into the kind's bits.
  mgr_.levelRandom.Seed(plat::Random::GlobalSeed(), (uint64_t(uint32_t(checkpointType)) << 32) |
                                                   uint32_t(id));
  if (RoundMgr* rm = RoundMgr::Instance()) rm->SetInitTargetBallType(GameMgr::Checkpoint().InitTargetBallType);

  std::string tablePath = "Prefabs/Table/Table_" + std::to_string(GameMgr::Checkpoint().TableLayout);
  plat::GameObject* table = plat::TemplateRegistry::Instantiate(tablePath, mgr_.scene());
  if (!table) co_return;  // logged by the registry
  mgr_.tableCtl = table->GetComponentHandle<TableCtl>();
  if (mgr_.tableCtl.expired()) {
    Log::Error("level \"" + LevelReader::GetPath(checkpointType, id) + "\": TableLayout: " +
               tablePath + " has no table controller");
    // The table without a controller is removed again, and the routine ends before a ball is
    // created or LoadCheckpointComplete is raised.
    mgr_.scene().Destroy(table);
    co_return;
  }

  // Comes before the balls are handed out, because the loops and the black ball lookup below take
  // them from this level as they stand then.
  GameMgr::Checkpoint().AssignBallIds();
  for (const ::Ball& ball : GameMgr::Checkpoint().BallList) mgr_.CreateBall(ball);
  for (const ::Ball& ball : GameMgr::Checkpoint().LatentBallList) mgr_.LatentBallList.push_back(ball);
  // Taken after the creation loop; the latent balls only went into their own list and add nothing
  // here.
  mgr_.tableMaxBall = static_cast<int32_t>(mgr_.ballCtlBaseList.size());
  if (auto black = GameMgr::Checkpoint().FindBlackBall()) mgr_.black8Ball = *black;

  // Twice the current frame time, so the pause follows the frame rate: 0.016 s gives 0.032 s.
  co_await plat::WaitSeconds{2 * plat::Time::deltaTime()};

  // Fetched anew because the table may have gone during the wait; the raw `table` pointer must not
  // be used past it.
  auto tablePtr = mgr_.GetTable();
  if (updateArea && GameMgr::Checkpoint().CheckpointType != CheckpointType::Hero && tablePtr) {
    if (auto area = tablePtr->areaCtl.lock())
      area->UpdateArea(GameMgr::Checkpoint().InitFixedAreaPos, GameMgr::Checkpoint().InitFixedAreaX,
                       GameMgr::Checkpoint().InitFixedAreaZ);
  }
  // The tutorial starts with a fixed aim along +x instead of the automatic one.
  if (checkpointType == CheckpointType::Guide) {
    if (CueView* clubs = CueView::Instance()) clubs->SetPowDire({1, 0, 0}, true);
  } else {
    mgr_.AutoAim();
  }
  PlayView::Get().HideUndoButton();
  mgr_.GameState = ::GameState::Operate;
  // A Guide level matches neither branch, so its lives are left as they were.
  if (GameMgr::Checkpoint().CheckpointType == CheckpointType::Normal) {
    mgr_.SetLife(LocalDataMgr::InitLife);
    PlayView::Get().SetLifeText(LocalDataMgr::InitLife);
  } else if (GameMgr::Checkpoint().CheckpointType == CheckpointType::Hero) {
    mgr_.SetLife(LocalDataMgr::HeroInitLife);
    PlayView::Get().SetLifeText(LocalDataMgr::HeroInitLife);
    if (!playVideo) PlayView::Get().ShowHeroInfo();
  }
  plat::Engine::ReturnFreeMemory();  // what the last level freed
  Log::Info(std::string("level ") + KindName(checkpointType) + " " + std::to_string(id) +
            " loaded: " + std::to_string(mgr_.ballCtlBaseList.size()) + " balls");
  // Raised last, so that listeners find the balls, the aim, the state and the lives in place.
  EventMgr::Tigger<GameEvent::LoadCheckpointComplete>();
}
