#pragma once
// The record of one shot: how it was played, what it achieved, and the table afterwards.
#include <cstdint>
#include <vector>

#include "foundation/JsonRecord.h"
#include "leveldata/Ball.h"
#include "leveldata/BallType.h"
#include "leveldata/CheckpointCond.h"

/// One shot of a level. Filled by shot resolution, kept by RoundMgr, deep-copied into replays.
/// Member names are the JSON keys of the stored replay form, in this order.
struct Round {
  /// Position of the shot in the level, from 0.
  int32_t Index = 0;
  int32_t CheckpointID = 0;
  /// Shot direction on the table plane (y is always 0), power 0..1 and spin point.
  double PowDire_X = 0;
  double PowDire_Z = 0;
  double PowValue = 0;
  double AimingPoint_X = 0;
  double AimingPoint_Y = 0;
  /// Cue used for the shot.
  int32_t ClubsID = 0;
  /// Landing-area centre when the shot was fired.
  double AreaPos_X = 0;
  double AreaPos_Z = 0;
  /// After the shot settles: balls still on the table (cue ball included) at rest positions.
  std::vector<Ball> BallList;
  /// After the shot settles: balls still waiting off the table.
  std::vector<Ball> LatentBallList;
  /// The group that must be pocketed; None while any group may be.
  BallType TargetBallType = BallType::None;
  /// Combo carried in from the previous shot.
  int32_t LastCombo = 0;
  /// Combo numbers reached in this shot, one per legally pocketed target ball.
  std::vector<int32_t> ComboList;
  /// The shot pocketed a target ball and no rule voided it.
  bool LegalBatting = true;
  /// Every shot of the level so far has been legal.
  bool Crown = true;
  std::vector<Ball> TargetBallDropList;
  std::vector<Ball> ObstacleBallDropList;
  /// The ring (0 innermost .. 2 outermost) the cue ball came to rest in; at most one is set.
  bool AreaInto_0 = false;
  bool AreaInto_1 = false;
  bool AreaInto_2 = false;
  /// Trick-shot counters of pocketed target balls.
  int32_t BarbBallCount = 0;
  int32_t TurnOverBallCount = 0;
  int32_t RelayBallCount = 0;
  /// 1 when a legal shot pocketed more than one target ball.
  int32_t ManyBallCount = 0;
  /// Kept for the stored form; never changed.
  int32_t KarenBallCount = 0;
  /// Hero conditions with their progress after this shot.
  std::vector<CheckpointCond> CondList;

  /// Appends and returns the next combo number: last of ComboList + 1, or LastCombo + 1.
  int AddCombo();
  /// Empties ComboList; LastCombo stays.
  void ClearCombo();
  /// 0 for an illegal shot; else the last combo number, or LastCombo when none was reached.
  int GetCombo() const;
  /// Gold earned by this shot: combo rewards plus ring rewards per pocketed target ball.
  int64_t GetTotalGold() const;
  /// Number of conditions completed and not failed.
  int GetStar() const;
  /// Whether the landing ring `ringIndex` (0..2) was reached; false for any other index.
  bool GetAreaInto(int ringIndex) const;
};

VC_JSON_RECORD(Round, Index, CheckpointID, PowDire_X, PowDire_Z, PowValue, AimingPoint_X,
               AimingPoint_Y, ClubsID, AreaPos_X, AreaPos_Z, BallList, LatentBallList,
               TargetBallType, LastCombo, ComboList, LegalBatting, Crown, TargetBallDropList,
               ObstacleBallDropList, AreaInto_0, AreaInto_1, AreaInto_2, BarbBallCount,
               TurnOverBallCount, RelayBallCount, ManyBallCount, KarenBallCount, CondList)
