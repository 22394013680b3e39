/*
 * Derives sizes, local rectangles and screen mappings by walking up the parent chain on every
 * call. Nothing is cached, so a changed anchor or offset counts at once, at a cost that grows with
 * depth. Both walks stop at an element with a Canvas.
 */
#include "platform/ui/RectTransform.h"

#include <memory>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/Canvas.h"

namespace plat {

RectTransform* RectTransform::ParentRect() const {
  GameObject* p = gameObject().parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::Size() const {
  RectTransform* parent = ParentRect();
  // At a root or a canvas the anchors are ignored and sizeDelta is the whole size.
  if (!parent || gameObject().GetComponent<Canvas>()) return sizeDelta;
  return SizeIn(parent->Size());
}

Rect RectTransform::rect() const {
  Vec2 s = Size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::PivotInParent() const {
  RectTransform* parent = ParentRect();
  if (!parent) return anchoredPosition;
  return PivotIn(parent->rect());
}

// With a parent rectangle starting at x -100 and 200 wide, anchors 0 to 1 and pivot 0.25, the
// reference is -50, to which anchoredPosition.x is added.
Vec2 RectTransform::PivotIn(Rect pr) const {
  // The anchor reference point: the anchors' span interpolated at the pivot.
  double rx = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
  double ry = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
  return {pr.x + pr.width * rx + anchoredPosition.x, pr.y + pr.height * ry + anchoredPosition.y};
}

// Inverse of SizeIn: for a parent 400 wide and anchors 0 to 1, a size of 300 stores sizeDelta.x =
// -100. Without a parent the span is zero and the size is stored as is.
void RectTransform::SetSizeWithCurrentAnchors(int axis, double size) {
  RectTransform* parent = ParentRect();
  Vec2 ps = parent ? parent->Size() : Vec2{};
  if (axis == 0)
    sizeDelta.x = size - (anchorMax.x - anchorMin.x) * ps.x;
  else
    sizeDelta.y = size - (anchorMax.y - anchorMin.y) * ps.y;
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max, Vec2 piv) {
  anchorMin = min;
  anchorMax = max;
  pivot = piv;
}

void RectTransform::Stretch() {
  SetAnchors({0, 0}, {1, 1}, {0.5, 0.5});
  anchoredPosition = {};
  sizeDelta = {};
}

UiMapping RectTransform::ChildMapping(const UiMapping& mine, Vec2 pivotLocal, Vec2 scale) const {
  // The last member multiplies only the vertical scale, matching its definition as a part of sy.
  return {mine.ToScreen(pivotLocal), mine.sx * scale.x, mine.sy * scale.y, mine.scale * scale.y};
}

UiMapping RectTransform::Mapping() const {
  if (auto* canvas = gameObject().GetComponent<Canvas>()) return canvas->RootMapping();
  RectTransform* parent = ParentRect();
  Vec3 s = transform().localScale();
  // Without a parent or canvas, anchoredPosition serves directly as the screen position of the
  // pivot.
  if (!parent) return {anchoredPosition, s.x, s.y, s.y};
  return parent->ChildMapping(parent->Mapping(), PivotInParent(), {s.x, s.y});
}

Rect RectTransform::ScreenRect() const { return Mapping().ToScreen(rect()); }

bool RectTransform::Contains(Vec2 p) const {
  Rect r = ScreenRect();
  // A negative scale flips the rectangle; normalise before testing.
  double x0 = std::min(r.x, r.x + r.width), x1 = std::max(r.x, r.x + r.width);
  double y0 = std::min(r.y, r.y + r.height), y1 = std::max(r.y, r.y + r.height);
  // Edges count as inside, so a point on a border shared by two elements lies in both.
  return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

Tween RectTransform::MoveTo(TweenSystem& tweens, GameObject& obj, Vec2 to, double seconds) {
  std::weak_ptr<GameObject> w = obj.handle();
  // Shared, so that copies of the setter see the same start value.
  auto from = std::make_shared<std::optional<Vec2>>();
  // One tween for both axes: its value is the progress 0..1, the start read on the first step.
  return tweens.Float(
      &obj, [] { return 0.0; },
      [w, from, to](double p) {
        auto o = w.lock();
        auto* r = o ? o->GetComponent<RectTransform>() : nullptr;
        if (!r) return;
        if (!*from) *from = r->anchoredPosition;
        // The end value is written exactly, free of interpolation rounding.
        r->anchoredPosition = p >= 1 ? to : **from + (to - **from) * p;
      },
      1.0, seconds);
}

}  // namespace plat
