#pragma once
// One level: its table, its balls, its landing area and its hero conditions.
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/JsonRecord.h"
#include "leveldata/Ball.h"
#include "leveldata/BallType.h"
#include "leveldata/CheckpointCond.h"
#include "leveldata/CheckpointType.h"

/// A level record as stored in a level file. A new one has empty lists, no target kind (-1)
/// and every other field zero or false.
struct Checkpoint {
  /// Level number within its kind (the tutorial is 0); equals the number in the file name.
  int32_t ID = 0;
  ::CheckpointType CheckpointType = ::CheckpointType::Normal;
  /// Table template number: "Prefabs/Table/Table_" + TableLayout.
  int32_t TableLayout = 0;
  /// Balls on the table at the start: exactly one cue ball and the object balls.
  std::vector<Ball> BallList;
  /// Balls waiting off the table to refill it.
  std::vector<Ball> LatentBallList;
  /// True: the landing area starts at (InitFixedAreaX, InitFixedAreaZ).
  bool InitFixedAreaPos = false;
  double InitFixedAreaX = 0;
  double InitFixedAreaZ = 0;
  /// Target kind of the first shot; None lets the first pocketed ball decide.
  BallType InitTargetBallType = BallType::None;
  /// Hero star conditions in display order; empty for other kinds.
  std::vector<CheckpointCond> CheckpointCondList;

  /// Gives the balls of BallList the IDs 1..n in list order, as a level load does.
  void AssignBallIds();
  /// The level's black ball: the first Black8 of BallList, else of LatentBallList.
  std::optional<Ball> FindBlackBall() const;
};

VC_JSON_RECORD(Checkpoint, ID, CheckpointType, TableLayout, BallList, LatentBallList,
               InitFixedAreaPos, InitFixedAreaX, InitFixedAreaZ, InitTargetBallType,
               CheckpointCondList)
