/*
 * Picks the cloth, switches the table's visible parts and fills the hero condition rows from the
 * loaded level. Awake subscribes to two game events: a skin choice reruns SetMaterial, and the
 * balls coming to rest can end the shot through AreaPlayEnd. Scene objects are held weakly, so
 * they are locked before use and skipped when gone.
 */
#include "tableplay/TableCtl.h"

#include "leveldata/CheckpointType.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TweenSystem.h"
#include "platform/render/Renderable.h"
#include "platform/store/Log.h"
#include "progress/UserDataMgr.h"
#include "scoring/RoundMgr.h"
#include "tableplay/AreaCtl.h"
#include "tableplay/GameMgr.h"

namespace {
// Start and SetMaterial ask this first because both go on to read GameMgr::Checkpoint().
bool LevelLoaded() {
  GameMgr* mgr = GameMgr::Instance();
  return mgr && mgr->HasCheckpoint();
}
}  // namespace

void TableCtl::Awake() {
  EventMgr::Add(GameEvent::AllBallStop, this, &TableCtl::Event_AllBallStop);
  EventMgr::Add(GameEvent::UO_SelectTableSkin, this, &TableCtl::Event_SelectTableSkin);
}

void TableCtl::OnDestroy() {
  EventMgr::Remove(GameEvent::AllBallStop, this, &TableCtl::Event_AllBallStop);
  EventMgr::Remove(GameEvent::UO_SelectTableSkin, this, &TableCtl::Event_SelectTableSkin);
  // The fade's callbacks capture this, so it must not outlive the component.
  tw.Kill();
}

void TableCtl::Start() {
  if (!LevelLoaded()) return;
  if (auto guard = mainProtectCollider.lock())
    guard->SetActive(GameMgr::Checkpoint().ID <= LocalDataMgr::MainBallProtect);
  if (GameMgr::Checkpoint().CheckpointType == CheckpointType::Hero) LoadCheckpointCond();
}

void TableCtl::SetMaterial() {
  if (!LevelLoaded()) return;
  const ::Checkpoint& level = GameMgr::Checkpoint();
  // Normal level 7 takes cloth 7; normal level 11, or a hero level with ID 7, takes the player's
  // selected skin.
  int index = level.CheckpointType == CheckpointType::Normal && level.ID <= 10
                  ? level.ID
                  : UserDataMgr::UserData().NowTableSkin;
  // A null entry counts as missing too. The fallback is index 0, and with an empty list the
  // material keeps its current picture.
  if (index < 0 || index >= static_cast<int>(textureList.size()) || !textureList[index]) {
    plat::Log::Error("TableCtl: no cloth for index " + std::to_string(index) +
                     ", showing the standard cloth");
    index = 0;
  }
  if (!textureList.empty()) material.mainTexture = textureList[index];
}

void TableCtl::HideRenderer() {
  if (auto logo = cg_hero_logo.go.lock()) logo->SetActive(false);
  cg.alpha = 0;
  if (auto body = tableGo.lock()) body->SetActive(false);
  for (auto& w : meshRendererList)
    if (auto r = w.lock()) r->SetEnabled(false);
}

// Call this after Awake, which would otherwise subscribe the copy again.
void TableCtl::MakeSimulationCopy() {
  EventMgr::Remove(GameEvent::AllBallStop, this, &TableCtl::Event_AllBallStop);
  EventMgr::Remove(GameEvent::UO_SelectTableSkin, this, &TableCtl::Event_SelectTableSkin);
}

void TableCtl::ShowRenderer() {
  cg.alpha = 1;
  if (auto body = tableGo.lock()) body->SetActive(true);
  for (auto& w : meshRendererList)
    if (auto r = w.lock()) r->SetEnabled(true);
}

void TableCtl::SetGuideLine(bool isActive) {
  if (auto line = go_guideLine.lock()) line->SetActive(isActive);
}

void TableCtl::LoadCheckpointCond() {
  RoundMgr* rounds = RoundMgr::Instance();
  auto lately = rounds ? rounds->GetLatelyRound() : nullptr;
  // The latest round's conditions take precedence; the level's own list serves only while there is
  // no round.
  const auto& conds = lately ? lately->CondList : GameMgr::Checkpoint().CheckpointCondList;
  for (size_t i = 0; i < checkpointCondSlotList.size(); ++i) {
    // With two conditions, rows 0 and 1 are filled and row 2 is emptied; conditions beyond the
    // last row are dropped.
    if (i < conds.size()) checkpointCondSlotList[i] = conds[i];
    else checkpointCondSlotList[i].reset();
  }
}

void TableCtl::ShowCheckpointCond() {
  plat::Engine* engine = plat::Engine::Current();
  if (!engine) return;
  // Stops a running fade first, so that two tweens never write the same alpha.
  tw.Kill();
  auto logo = cg_hero_logo.go.lock();
  tw = engine->tweens()
           .Fade(logo.get(), [this] { return cg_hero_logo.alpha; },
                 [this](double a) { cg_hero_logo.alpha = a; }, 0.1, 1.0)
           .SetEase(plat::Ease::Linear);
}

void TableCtl::HideCheckpointCond() {
  tw.Kill();
  cg_hero_logo.alpha = 0;
}

// Without an active landing area (hero levels, normal levels 1-10) the table closes the shot.
// A table that has no area at all closes it too, so a shot can never hang.
void TableCtl::Event_AllBallStop(const EventPayload&) {
  auto area = areaCtl.lock();
  if (!area || area->destroyed() || !area->gameObject().activeInHierarchy())
    EventMgr::Tigger<GameEvent::AreaPlayEnd>();
}

void TableCtl::Event_SelectTableSkin(const EventPayload&) { SetMaterial(); }
