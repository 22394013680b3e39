#pragma once
// The six pockets of a table.
#include <cstdint>

/// Pocket identifiers (there is no 0). Top lies between LeftTop and RightTop, Bottom between
/// LeftBottom and RightBottom.
enum class BallBagType : int32_t {
  LeftTop = 1,
  Top = 2,
  RightTop = 3,
  LeftBottom = 4,
  Bottom = 5,
  RightBottom = 6,
};
