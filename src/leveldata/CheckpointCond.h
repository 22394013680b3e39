#pragma once
// One star condition of a hero level, with its progress during play.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/JsonRecord.h"
#include "leveldata/BallBagType.h"
#include "leveldata/BallColor.h"
#include "leveldata/BallType.h"
#include "leveldata/CheckpointCondSubType.h"
#include "leveldata/CheckpointCondType.h"

/// A hero condition. A new one is all zero, false or null: its pocket list and Value are not
/// made until set, and write as null.
struct CheckpointCond {
  CheckpointCondType CondType = CheckpointCondType::None;
  CheckpointCondSubType SubType = CheckpointCondSubType::None;
  /// Pockets that count; an empty list means any pocket. Level files always carry it.
  std::optional<std::vector<BallBagType>> BagTypeList;
  /// The ball named by a OneBall condition.
  ::BallType BallType = ::BallType::Main;
  ::BallColor BallColor = ::BallColor::None;
  /// Decimal integer: the count an AnyCount condition must reach.
  std::optional<std::string> Value;
  /// Progress during play; 0, false, false in level files.
  int32_t Reach = 0;
  bool IsComplete = false;
  bool IsFail = false;
};

VC_JSON_RECORD(CheckpointCond, CondType, SubType, BagTypeList, BallType, BallColor, Value, Reach,
               IsComplete, IsFail)
