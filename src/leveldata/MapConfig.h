#pragma once
// One map: a page-turned group of levels of one kind.
#include <cstdint>
#include <vector>

#include "foundation/JsonRecord.h"
#include "leveldata/CheckpointType.h"
#include "leveldata/KeyValue.h"

/// A map of the level choice.
struct MapConfig {
  /// Map number from 1; the next map is MapID + 1.
  int32_t MapID = 0;
  ::CheckpointType CheckpointType = ::CheckpointType::Normal;
  /// Opens when the player's highest passed level of this kind is at least this.
  int32_t Unlock = 0;
  /// Level numbers on this map in display order, ten to a page.
  std::vector<int32_t> CheckpointList;
  /// Anchored position of each level button of a page: Key = x, Value = y (UI units).
  std::vector<KeyValue> SlotPointList;
  /// Hero maps: Key = stars needed for the map's chest, Value = cue id given.
  KeyValue ChestReward;

  /// The last level of the map; 0 (with a log line) for a map without levels.
  int32_t GetLastCheckpointID() const;
};

VC_JSON_RECORD(MapConfig, MapID, CheckpointType, Unlock, CheckpointList, SlotPointList,
               ChestReward)
