#pragma once
// Achievement kinds, kept in the profile for later use.
#include <cstdint>

/// Kinds of achievement; stored by number, not used by the game yet.
enum class AchievementType : int32_t {
  AnCrown = 100,
  TargetRing_0 = 110,
  TargetRing_1 = 111,
  TargetRing_2 = 112,
  BarbBall = 120,
  TurnOverBall = 121,
  RelayBall = 122,
  ManyBall = 123,
  CaromBall = 124,
};
