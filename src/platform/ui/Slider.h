#pragma once
// A value between two bounds set by dragging along a bar.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Selectable.h"

namespace plat {

class RectTransform;

/// The value follows the pointer along the slider's rectangle (press and drag). The fill
/// rectangle's anchors grow from the start side to the value; the handle's anchors sit at it.
class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  std::weak_ptr<RectTransform> fillRect;
  std::weak_ptr<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  double minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  std::vector<std::function<void(double)>> onValueChanged;

  double value() const { return value_; }
  /// Clamps (and rounds when whole), updates the visuals, notifies when it changed.
  void SetValue(double v);
  void SetValueWithoutNotify(double v);
  /// Value as a fraction 0..1 of the range.
  double normalizedValue() const;
  void AddListener(std::function<void(double)> fn) { onValueChanged.push_back(std::move(fn)); }

  bool HandlesDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void Awake() override { UpdateVisuals(); }
  void UpdateVisuals();
  /// Where a screen point lies along the bar, as a fraction 0..1 from the start side (clamped);
  /// nullopt when the bar has no size.
  std::optional<double> FractionAt(Vec2 screen) const;

 private:
  void Set(double v, bool notify);
  void FollowPointer(Vec2 screen);
  double value_ = 0;
};

}  // namespace plat
