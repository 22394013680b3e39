#include "platform/ui/Button.h"

namespace plat {

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::Click() {
  if (!IsInteractable()) return;
  // Listeners may add listeners; run the ones present when the click happened.
  auto listeners = onClick;
  for (auto& fn : listeners)
    if (fn) fn();
}

}  // namespace plat
