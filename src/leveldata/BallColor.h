#pragma once
// Colours of the object balls.
#include <cstdint>

/// A ball's colour; the cue ball and the black ball use None.
enum class BallColor : int32_t {
  None = 0,
  Yellow = 1,
  Blue = 2,
  Red = 3,
  Purple = 4,
  Orange = 5,
  Green = 6,
  Brown = 7,
};
