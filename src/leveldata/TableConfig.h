#pragma once
// One table skin (cloth) of the shop.
#include <cstdint>

#include "foundation/JsonRecord.h"

/// A table skin: its id, gold price and the rewarded ads that give it instead.
struct TableConfig {
  /// The largest id a skin may have: the table makes one cloth picture for every id up to
  /// the largest configured one.
  static constexpr int32_t kMaxTableID = 999;
  int32_t TableID = 0;
  int64_t Price = 0;
  int32_t PlayAdsCount = 0;
};

VC_JSON_RECORD(TableConfig, TableID, Price, PlayAdsCount)
