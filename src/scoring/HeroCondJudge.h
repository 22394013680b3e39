#pragma once
// Judges hero-level star conditions against what happened during a shot.
#include <optional>
#include <vector>

#include "leveldata/Ball.h"
#include "leveldata/BallBagType.h"
#include "leveldata/CheckpointCond.h"
#include "leveldata/CheckpointCondType.h"

/// The rules that move a hero condition from open to complete or failed. Works on a round's
/// CondList; raises HCC_Complete / HCC_Fail with a snapshot of the changed condition
/// (std::shared_ptr<CheckpointCond>). Only open conditions ever change.
class HeroCondJudge {
 public:
  /// One occurrence of `condType` concerning `ball` (nullptr: no ball) and, for pocketing kinds,
  /// `bag` (nullopt: no pocket), applied to every open condition of that kind, in order.
  static void Check(std::vector<CheckpointCond>& conds, CheckpointCondType condType,
                    const Ball* ball, std::optional<BallBagType> bag);
  /// The level was won: every still-open restriction (NotMoveBall, NoCollisionEdge) completes.
  static void CompleteRestrictions(std::vector<CheckpointCond>& conds);

  /// The count an AnyCount condition must reach, or nullopt (logged) when Value is not a
  /// decimal integer.
  static std::optional<int> TargetCount(const CheckpointCond& cond);

 private:
  static void Complete(CheckpointCond& cond);
  static void Fail(CheckpointCond& cond);
  static bool BallMatches(const CheckpointCond& cond, const Ball* ball);
  static bool PocketCounts(const CheckpointCond& cond, std::optional<BallBagType> bag);
  static void CheckRestriction(CheckpointCond& cond, const Ball* ball);
  static void CheckAchievement(CheckpointCond& cond, const Ball* ball,
                               std::optional<BallBagType> bag);
};
