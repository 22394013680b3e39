#pragma once
// A virtual touch pad: reports where a finger presses and drags inside an area.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerTarget.h"

namespace plat {

/// While pressed, `value` is the pointer's position in the pad, -1..1 per axis from the
/// centre (y up), clamped to the pad. Callbacks fire on press, on every move and on release.
class TouchPad : public Component, public PointerTarget {
 public:
  std::function<void(Vec2)> onPress, onMove, onRelease;

  Vec2 value() const { return value_; }
  bool pressed() const { return pressed_; }

  bool HandlesPress() const override { return true; }
  bool HandlesDrag() const override { return true; }
  bool IsInteractable() const override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override { pressed_ = false; }

 private:
  void Track(Vec2 screen);
  Vec2 value_;
  bool pressed_ = false;
};

}  // namespace plat
