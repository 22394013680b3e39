/*
 * Lets a group switch off controls below it and fade its opacity through a tween.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/TweenSystem.h"

namespace plat {

bool CanvasGroup::GroupsAllowInteraction(const GameObject& obj) {
  // The walk starts at the object itself, and one non-interactable group is enough to block.
  // Disabled or destroyed groups have no say, so switching a group off lifts its block.
  for (const GameObject* o = &obj; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && !g->destroyed() && g->enabled() &&
                                                          !g->interactable)
        return false;
  return true;
}

Tween CanvasGroup::FadeTo(TweenSystem& tweens, GameObject* owner,
                          std::weak_ptr<CanvasGroup> group, double to, double seconds) {
  return tweens.Fade(
      owner,
      [group] {
        auto g = group.lock();
        return g ? double(g->alpha) : 0.0;
      },
      [group](double a) {
        if (auto g = group.lock()) g->alpha = float(a);
      },
      to, seconds);
}

}  // namespace plat
