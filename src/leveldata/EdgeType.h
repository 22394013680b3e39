#pragma once
// The six cushions of a table.
#include <cstdint>

/// Cushion identifiers, set on each cushion of a table template.
enum class EdgeType : int32_t {
  LeftTop = 1,
  RightTop = 2,
  Left = 3,
  Right = 4,
  LeftBottom = 5,
  RightBottom = 6,
};
