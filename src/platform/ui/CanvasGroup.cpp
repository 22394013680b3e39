#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace plat {

bool CanvasGroup::GroupsAllowInteraction(const GameObject& obj) {
  for (const GameObject* o = &obj; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && !g->destroyed() && g->enabled() &&
                                                          !g->interactable)
        return false;
  return true;
}

}  // namespace plat
