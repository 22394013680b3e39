#pragma once
// One ball of a level, of a shot record or of a replay.
#include <cstdint>

#include "foundation/JsonRecord.h"
#include "leveldata/BallColor.h"
#include "leveldata/BallType.h"

/// A ball and where it stands on the table plane. A new ball is all zero: the cue ball at 0, 0.
struct Ball {
  /// 1-based position in the level's BallList; renumbered when a level is read.
  int32_t ID = 0;
  BallColor Color = BallColor::None;
  BallType Type = BallType::Main;
  /// World x and z of the centre (balls stand at height 0).
  double X = 0;
  double Z = 0;
};

VC_JSON_RECORD(Ball, ID, Color, Type, X, Z)
