#pragma once
// The power bar's slider: a standard slider that asks before it follows a press.
#include <memory>

#include "platform/ui/Slider.h"

class GP_PowCtl;

/// A press is taken only when the power bar (`powCtl`) takes it. The value then follows the
/// finger from where it was pressed: a press alone is 0, pulling along the bar raises it by the
/// distance pulled, and pulling back to the press point (or past it) brings it to 0 again,
/// which releases no shot. The release goes to the power bar. A refused press neither moves the
/// value nor releases anything.
class PowSlider : public plat::Slider {
 public:
  /// The power bar that decides on a press and fires on the release; none refuses presses.
  std::weak_ptr<GP_PowCtl> powCtl;
  /// The current press was taken.
  bool held() const { return held_; }

  void OnPointerDown(const plat::PointerEvent& e) override;
  void OnDrag(const plat::PointerEvent& e) override;
  void OnPointerUp(const plat::PointerEvent& e) override;
  void OnDisable() override;

 private:
  bool held_ = false;
  /// Where along the bar (0..1) the press was taken.
  double pressedAt_ = 0;
};
