#include "platform/ui/SafeArea.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

namespace plat {

void SafeArea::ApplyLayout() {
  auto* rt = gameObject().GetComponent<RectTransform>();
  auto& ui = scene().System<UiSystem>();
  Vec2 s = ui.screenSize();
  if (!rt || s.x <= 0 || s.y <= 0) return;
  Rect a = ui.safeArea();
  // Anchors are fractions of the screen with y up; the safe area is in pixels with y down.
  rt->SetAnchors({a.x / s.x, 1 - (a.y + a.height) / s.y}, {(a.x + a.width) / s.x, 1 - a.y / s.y},
                 {0.5, 0.5});
  rt->anchoredPosition = {};
  rt->sizeDelta = {};
}

}  // namespace plat
