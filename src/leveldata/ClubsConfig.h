#pragma once
// One cue of the cue table.
#include <cstdint>

#include "foundation/JsonRecord.h"
#include "leveldata/ClubsState.h"

/// A cue: its price, ratings and how it can be got.
struct ClubsConfig {
  int32_t ClubsID = 0;
  /// Gold price; also the gold a chest gives when the cue is already owned.
  int64_t Price = 0;
  /// Power rating: adds Pow x 1.5 to the shot impulse scale; shown as that many marks.
  int32_t Pow = 0;
  /// Spin rating: adds Rotate x 3 to the cue ball's angular speed cap; shown as marks.
  int32_t Rotate = 0;
  /// Rewarded ads that give the cue without gold; below 1 the cue is not offered for ads.
  int32_t PlayAdsCount = 0;
  ClubsState State = ClubsState::ShopSale;
};

VC_JSON_RECORD(ClubsConfig, ClubsID, Price, Pow, Rotate, PlayAdsCount, State)
