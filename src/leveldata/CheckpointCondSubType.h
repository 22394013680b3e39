#pragma once
// Which balls a hero-level condition is about.
#include <cstdint>

/// The balls a star condition counts.
enum class CheckpointCondSubType : int32_t {
  None = 0,
  OneBall = 1,    ///< the one ball named by the condition's BallType and BallColor
  AnyCount = 2,   ///< any target balls, counted up to the condition's Value
  AnyPure = 3,    ///< any Pure ball
  AnyFlower = 4,  ///< any Flower ball
  AllBall = 5,    ///< every ball
};
