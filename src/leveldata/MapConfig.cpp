/*
 * Looks up a map's final level, logging an error when the level list is empty.
 */
#include "leveldata/MapConfig.h"

#include <string>

#include "platform/store/Log.h"

int32_t MapConfig::GetLastCheckpointID() const {
  if (CheckpointList.empty()) {
    plat::Log::Error("MapConfig " + std::to_string(MapID) + ": CheckpointList is empty");
    return 0;
  }
  return CheckpointList.back();
}
