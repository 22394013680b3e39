/*
 * Keeps the pressed and interactable flags and tints the target graphic from them. Whatever
 * changes a flag calls RefreshVisual afterwards, which picks the colour through state().
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace plat {

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  // Otherwise a control switched off while held would look pressed when switched on again.
  if (!on) pressed_ = false;
  RefreshVisual();
}

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(gameObject());
}

Selectable::State Selectable::state() const {
  // Looks at the control's own flag only, so a blocking group stops input without changing the
  // tint.
  if (!interactable_) return State::Disabled;
  return pressed_ ? State::Pressed : State::Normal;
}

void Selectable::OnPointerDown(const PointerEvent&) {
  pressed_ = true;
  RefreshVisual();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  pressed_ = false;
  RefreshVisual();
}

void Selectable::OnDisable() {
  pressed_ = false;
  RefreshVisual();
}

void Selectable::RefreshVisual() {
  auto g = targetGraphic.lock();
  if (!g) return;
  switch (state()) {
    case State::Normal: g->stateTint = normalColor; break;
    case State::Pressed: g->stateTint = pressedColor; break;
    case State::Disabled: g->stateTint = disabledColor; break;
  }
}

}  // namespace plat
