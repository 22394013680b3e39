#pragma once
// Base of the pointer-driven controls: interactable flag, pressed state, state tint.
#include <memory>

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerTarget.h"

namespace plat {

/// A control with a visual state. Its target graphic is tinted by the state colour; a control
/// that is not interactable (its own flag) shows `disabledColor` and ignores the pointer, as it
/// does while an opacity group above it is not interactable.
class Selectable : public Component, public PointerTarget {
 public:
  enum class State { Normal, Pressed, Disabled };

  std::weak_ptr<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.55f, 0.55f, 0.55f, 0.75f};

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  State state() const;
  bool pressed() const { return pressed_; }

  bool HandlesPress() const override { return true; }
  bool IsInteractable() const override;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnDisable() override;
  /// Re-tints the target graphic for the current state.
  void RefreshVisual();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace plat
