/*
 * Computes a column count, then walks the active children and assigns each its cell.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace plat {

void GridLayoutGroup::ApplyLayout() {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  Vec2 size = rt->Size();
  int cols = constraintCount;
  if (cols <= 0) {
    // A row of n cells has only n - 1 gaps, so one extra spacing makes the division exact: width
    // 320, cell 100 and spacing 10 give 330 / 110 = 3 columns.
    double free = size.x - padding.x * 2 + spacing.x;
    cols = std::max(1, int(std::floor(free / std::max(1.0, cellSize.x + spacing.x))));
  }
  int i = 0;
  for (auto& ch : gameObject().children()) {
    auto* c = ch->GetComponent<RectTransform>();
    if (!c || !ch->activeSelf()) continue;
    int row = i / cols, col = i % cols;
    c->SetAnchors({0, 1}, {0, 1}, {0.5, 0.5});
    c->sizeDelta = cellSize;
    // Negative y goes down from the top-left anchor.
    c->anchoredPosition = {padding.x + col * (cellSize.x + spacing.x) + cellSize.x / 2,
                           -(padding.y + row * (cellSize.y + spacing.y) + cellSize.y / 2)};
    ++i;
  }
}

}  // namespace plat
