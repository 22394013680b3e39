#pragma once
// The anchored rectangle of an interface element.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Tween.h"

namespace plat {

class TweenSystem;

/// Maps an element's local units (origin at its pivot, y up) to screen pixels (y down).
struct UiMapping {
  Vec2 origin;          ///< screen position of the local origin
  double sx = 1, sy = 1;  ///< pixels per local unit
  /// The part of `sy` that comes from the elements' own scales below the canvas (a growing or
  /// bouncing element), 1 when none is scaled: texts are made at their unscaled size.
  double scale = 1;
  Vec2 ToScreen(Vec2 p) const { return {origin.x + p.x * sx, origin.y - p.y * sy}; }
  Vec2 ToLocal(Vec2 s) const { return {(s.x - origin.x) / sx, (origin.y - s.y) / sy}; }
  /// A local rectangle (x, y: bottom-left corner) as a screen rectangle (x, y: top-left).
  Rect ToScreen(Rect r) const {
    return {origin.x + r.x * sx, origin.y - (r.y + r.height) * sy, r.width * sx, r.height * sy};
  }
};

/// Position and size relative to the parent's rectangle: anchors (fractions of the parent
/// rectangle, 0,0 bottom-left), pivot (fraction of this rectangle), anchored position (pivot
/// offset from the anchor point, UI units, y up) and size delta (size beyond the anchors'
/// span). The object's transform local scale scales the element about its pivot; its rotation
/// about z turns images.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5, 0.5};
  Vec2 anchorMax{0.5, 0.5};
  Vec2 pivot{0.5, 0.5};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  /// Size in UI units (anchor span of the parent plus sizeDelta).
  Vec2 Size() const;
  /// Size given the parent's size (what Size computes by walking up to the canvas).
  Vec2 SizeIn(Vec2 parentSize) const {
    return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
  }
  /// Pivot position given the parent's local rectangle.
  Vec2 PivotIn(Rect parentRect) const;
  /// The rectangle in local units: bottom-left corner relative to the pivot, and size.
  Rect rect() const;
  /// Pivot position in the parent's local units.
  Vec2 PivotInParent() const;
  /// Sets the size along one axis (0: x, 1: y) keeping the anchors.
  void SetSizeWithCurrentAnchors(int axis, double size);
  /// Anchors and pivot in one call; sizeDelta and position stay.
  void SetAnchors(Vec2 min, Vec2 max, Vec2 piv);
  /// Fills the parent exactly (anchors 0..1, no offsets).
  void Stretch();

  /// The parent's rectangle transform, or nullptr at a root.
  RectTransform* ParentRect() const;
  /// Screen mapping of this element's local units (through every parent up to its canvas).
  UiMapping Mapping() const;
  /// This element's rectangle in screen pixels.
  Rect ScreenRect() const;
  /// True when the screen point lies inside the element's rectangle.
  bool Contains(Vec2 screen) const;
  /// Mapping of a child whose pivot sits at `pivotLocal` (this element's units).
  UiMapping ChildMapping(const UiMapping& mine, Vec2 pivotLocal, Vec2 scale) const;

  /// Tweens the anchored position of `obj`'s rectangle from where it is when the tween starts
  /// to `to` over `seconds` (default ease), owned by `obj`; once the rectangle is gone the tween
  /// writes nothing.
  static Tween MoveTo(TweenSystem& tweens, GameObject& obj, Vec2 to, double seconds);
};

}  // namespace plat
