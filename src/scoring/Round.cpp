/*
 * Derives a shot's combo, gold and stars from its stored fields on every call, so later changes to
 * the record show up at once.
 */
#include "scoring/Round.h"

#include "leveldata/LocalDataMgr.h"

int Round::AddCombo() {
  // With LastCombo 2 and an empty list, two calls append 3 and then 4.
  int next = (ComboList.empty() ? LastCombo : ComboList.back()) + 1;
  ComboList.push_back(next);
  return next;
}

void Round::ClearCombo() { ComboList.clear(); }

int Round::GetCombo() const {
  if (!LegalBatting) return 0;
  return ComboList.empty() ? LastCombo : ComboList.back();
}

int64_t Round::GetTotalGold() const {
  if (!LegalBatting) return 0;
  int64_t gold = 0;
  // Only combos reached in this shot pay; a carried LastCombo adds nothing. With ComboList {3, 4},
  // the rewards for 3 and 4 are summed.
  for (int32_t combo : ComboList) gold += LocalDataMgr::GetComboReward(CheckpointID, combo);
  // The ring pays once for every target ball pocketed in the shot.
  auto drops = static_cast<int64_t>(TargetBallDropList.size());
  for (int ring = 0; ring < 3; ++ring)
    if (GetAreaInto(ring)) gold += LocalDataMgr::GetAreaBaseReward(CheckpointID, ring) * drops;
  return gold;
}

int Round::GetStar() const {
  int stars = 0;
  for (auto& cond : CondList)
    if (cond.IsComplete && !cond.IsFail) ++stars;
  return stars;
}

bool Round::GetAreaInto(int ringIndex) const {
  switch (ringIndex) {
    case 0: return AreaInto_0;
    case 1: return AreaInto_1;
    case 2: return AreaInto_2;
    default: return false;
  }
}
