/*
 * Keeps the level's shot records in order and answers score questions from them. Gold and ring
 * counts walk the whole list, while combo, crown, target kind and stars read only the last record,
 * so each new record must already carry the level's state forward. Removing the last record
 * therefore brings back the previous answers without further work.
 */
#include "scoring/RoundMgr.h"

#include "platform/core/SceneCached.h"
#include "platform/store/Log.h"

RoundMgr* RoundMgr::Instance() {
  static plat::SceneCached<RoundMgr> cache(kPath);
  return cache.Get();
}

void RoundMgr::Awake() {
  EventMgr::Add(GameEvent::ClearCheckpoint, this, &RoundMgr::Event_ClearCheckpoint);
}

void RoundMgr::OnDestroy() {
  // Managers live as long as the scene; removing here keeps the bus from calling a dead object.
  EventMgr::Remove(GameEvent::ClearCheckpoint, this, &RoundMgr::Event_ClearCheckpoint);
}

void RoundMgr::Event_ClearCheckpoint(const EventPayload&) {
  roundList.clear();
  // Emptying the list alone would let the old level's start position and target kind leak into the
  // next one.
  InitMainBallPos = plat::Vec3::Zero();
  initTargetBallType_ = BallType::None;
}

void RoundMgr::AddRound(RoundPtr record) {
  if (!record) {
    plat::Log::Warning("RoundMgr.AddRound: no record given, ignored");
    return;
  }
  // Overwrites whatever kind the first record came with. ClearAllRound keeps initTargetBallType_,
  // so the first record added after it is treated the same way.
  if (roundList.empty() && initTargetBallType_ != BallType::None)
    record->TargetBallType = initTargetBallType_;
  roundList.push_back(std::move(record));
}

std::vector<Round> RoundMgr::CopyRoundList() const {
  std::vector<Round> copies;
  copies.reserve(roundList.size());
  for (auto& r : roundList) copies.push_back(*r);
  return copies;
}

RoundMgr::RoundPtr RoundMgr::GetLatelyRound() const {
  return roundList.empty() ? nullptr : roundList.back();
}

void RoundMgr::RemoveLatelyRound() {
  if (!roundList.empty()) roundList.pop_back();
}

void RoundMgr::ClearAllRound() { roundList.clear(); }

int64_t RoundMgr::GetTotalGold() const {
  int64_t gold = 0;
  for (auto& r : roundList) gold += r->GetTotalGold();
  return gold;
}

int RoundMgr::GetAreaIntoCount(int ringIndex) const {
  int count = 0;
  for (auto& r : roundList)
    if (r->LegalBatting && r->GetAreaInto(ringIndex)) ++count;
  return count;
}

int RoundMgr::GetCombo() const {
  // Unlike Round::GetCombo, this does not fall back to LastCombo: a last shot with an empty
  // ComboList gives 0 even when a combo was carried in.
  if (roundList.empty() || roundList.back()->ComboList.empty()) return 0;
  return roundList.back()->ComboList.back();
}

bool RoundMgr::GetCrown() const { return roundList.empty() || roundList.back()->Crown; }

BallType RoundMgr::GetTargetBallType() const {
  return roundList.empty() ? initTargetBallType_ : roundList.back()->TargetBallType;
}

int RoundMgr::GetStarCount() const { return roundList.empty() ? 0 : roundList.back()->GetStar(); }
