#pragma once
// A scroll view: content dragged inside a viewport, with inertia and elastic ends.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerTarget.h"

namespace plat {

class RectTransform;
class Scrollbar;

/// Moves `content` (a child of `viewport`, default: this element) with drags and the wheel.
/// Past an end the content follows the finger less and springs back (Elastic), or stops
/// (Clamped). A released drag coasts and slows down (inertia). Listeners get the normalised
/// position (0..1 per axis: 0 left / bottom end, 1 right / top end) whenever it changes.
class ScrollRect : public Component, public PointerTarget {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  std::weak_ptr<RectTransform> content;
  std::weak_ptr<RectTransform> viewport;
  bool horizontal = true, vertical = true;
  MovementType movementType = MovementType::Elastic;
  double elasticity = 0.1;        ///< spring-back time in seconds
  bool inertia = true;
  double decelerationRate = 0.135;  ///< velocity kept after one second
  double scrollSensitivity = 40;    ///< UI units per wheel step
  std::vector<std::function<void(Vec2)>> onValueChanged;

  void SetHorizontalScrollbar(Scrollbar* bar);
  void SetVerticalScrollbar(Scrollbar* bar);
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  bool HandlesDrag() const override { return true; }
  bool HandlesScroll() const override { return true; }
  bool IsInteractable() const override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  void OnScroll(Vec2 steps) override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Vec2 min, max;
  };
  RectTransform* View() const;
  Bounds ContentBounds(Vec2 extraOffset = {}) const;
  Bounds ViewBounds() const;
  /// Offset that would bring the content back within its bounds after moving by `delta`.
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 p);
  void NotifyIfMoved();
  void UpdateScrollbars();

  std::weak_ptr<Scrollbar> hbar_, vbar_;
  Vec2 velocity_, pointerStart_, contentStart_, prevPosition_;
  Vec2 lastNotified_{-1e300, -1e300};
  bool dragging_ = false;
  bool updatingBars_ = false;
};

}  // namespace plat
