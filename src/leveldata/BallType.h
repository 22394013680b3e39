#pragma once
// Kinds of ball on the table.
#include <cstdint>

/// What a ball is. None only marks "no target kind chosen yet".
enum class BallType : int32_t {
  None = -1,
  Main = 0,    ///< the cue ball
  Pure = 1,    ///< solid object ball, numbered by its colour (1-7)
  Flower = 2,  ///< striped object ball, numbered colour + 8 (9-15)
  Black8 = 3,  ///< the black ball, number 8
};
