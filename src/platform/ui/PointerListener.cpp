/*
 * Ties a listener's readiness to its enabled state and the canvas groups' permission.
 */
#include "platform/ui/PointerListener.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace plat {

bool PointerListener::IsInteractable() const {
  return isActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(gameObject());
}

}  // namespace plat
