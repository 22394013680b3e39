#pragma once
// Places the active children in a grid of equal cells.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiSystem.h"

namespace plat {

/// Children (active ones, in order) fill rows from the top-left: `cellSize` each, `spacing`
/// between, `padding` (left, top) inside; `constraintCount` > 0 fixes the columns, else as
/// many as fit the width.
class GridLayoutGroup : public Component, public LayoutController {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  Vec2 padding;
  int constraintCount = 0;
  void ApplyLayout() override;
};

}  // namespace plat
