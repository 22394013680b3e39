#pragma once
// A bar whose handle shows and sets a scroll position.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Selectable.h"

namespace plat {

class RectTransform;

/// `value` 0..1 places the handle (of `size` 0..1 of the bar) along the bar; dragging the
/// handle or pressing the bar moves it and notifies the listeners.
class Scrollbar : public Selectable {
 public:
  enum class Direction { LeftToRight, BottomToTop };

  std::weak_ptr<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  std::vector<std::function<void(double)>> onValueChanged;

  double value() const { return value_; }
  double size() const { return size_; }
  void SetValue(double v, bool notify = true);
  void SetSize(double s);

  bool HandlesDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void UpdateVisuals();

 private:
  void FollowPointer(Vec2 screen);
  double value_ = 0, size_ = 0.2;
};

}  // namespace plat
