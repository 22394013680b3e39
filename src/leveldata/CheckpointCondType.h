#pragma once
// What a hero-level condition asks for.
#include <cstdint>

/// The challenge of one star condition.
enum class CheckpointCondType : int32_t {
  None = 0,
  ALLCombo = 1,
  FirstIntoBag = 2,
  HollowBall = 3,
  NotMoveBall = 4,
  NoCollisionEdge = 5,
  IntoBag = 6,
  BarbBall = 7,
  TurnOverBall = 8,
  RelayBall = 9,
  ManyBall = 10,
  CaromBall = 11,
};
