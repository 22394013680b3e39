/*
 * Gathers the active children first, because their count decides the shared width and their total
 * decides the centring, then places them from left to right.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace plat {

void HorizontalLayoutGroup::ApplyLayout() {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  std::vector<RectTransform*> items;
  for (auto& ch : gameObject().children())
    if (auto* c = ch->GetComponent<RectTransform>(); c && ch->activeSelf()) items.push_back(c);
  if (items.empty()) return;
  Vec2 size = rt->Size();
  double n = double(items.size());
  double each = (size.x - 2 * padding - spacing * (n - 1)) / n;
  // Starts one gap short because the loop adds a gap per item: three 100-wide children with
  // spacing 10 total -10 + 330 = 320.
  double total = -spacing;
  for (auto* c : items) total += (expandWidth ? each : c->sizeDelta.x) + spacing;
  double x = padding + (centre && !expandWidth ? (size.x - 2 * padding - total) / 2 : 0);
  for (auto* c : items) {
    c->SetAnchors({0, 0.5}, {0, 0.5}, {0.5, 0.5});
    if (expandWidth) c->sizeDelta.x = each;
    c->anchoredPosition = {x + c->sizeDelta.x / 2, 0};
    x += c->sizeDelta.x + spacing;
  }
}

}  // namespace plat
