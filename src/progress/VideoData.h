#pragma once
// One stored replay: the level, its outcome and copies of every shot record.
#include <cstdint>
#include <vector>

#include "foundation/JsonRecord.h"
#include "leveldata/CheckpointType.h"
#include "progress/PhysicsMark.h"
#include "platform/store/DateTime.h"
#include "scoring/Round.h"

/// A won level kept for watching again. Member names are the JSON keys of the stored lists.
struct VideoData {
  int32_t CheckpointID = 0;
  /// True once the replay was moved to the favourites.
  bool Collect = false;
  ::CheckpointType CheckpointType = ::CheckpointType::Normal;
  /// Normal levels: the crown was earned.
  bool Crown = false;
  /// Hero levels: conditions completed in the last shot record.
  int32_t StarCount = 0;
  /// Local time the replay was made.
  plat::DateTime CreateTime = plat::DateTime::MinValue();
  /// Deep copies of the level's shot records, in shot order.
  std::vector<Round> RoundList;
  /// Cue ball position at the first shot.
  double InitMainBallX = 0;
  double InitMainBallZ = 0;
  /// Sub-steps per fixed physics step the shots were played with (absent: recorded at 8).
  PhysicsMark PhysicsSubSteps{PhysicsMark::kUnmarked};
};

VC_JSON_RECORD(VideoData, CheckpointID, Collect, CheckpointType, Crown, StarCount, CreateTime,
               RoundList, InitMainBallX, InitMainBallZ, PhysicsSubSteps)
