#pragma once
// Entering a level for one energy from the title, the level choice or a window over the table.
#include "leveldata/CheckpointType.h"

/// The one way the screens enter (or re-enter) a level: without energy the no-energy window
/// opens; a level whose file cannot be used is logged, the player is told and nothing is spent;
/// otherwise the level loads and the energy is spent.
class LevelEntry {
 public:
  /// The message shown when a level's file cannot be used (a language-table id).
  static constexpr int kUnreadableText = 20101;
  /// What an attempt came to.
  enum class Result { NoEnergy, Unreadable, Entered };

  /// Loads level `id` of `type` (`updateArea`: the landing area is placed by the load) and
  /// spends one energy when `spendEnergy` and the load has begun.
  static Result Enter(int id, bool updateArea, CheckpointType type, bool spendEnergy = true);
};
