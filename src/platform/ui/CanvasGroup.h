#pragma once
// Group opacity and interactivity of an element and all its children.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Tween.h"

namespace plat {

class GameObject;
class TweenSystem;

/// Multiplies the opacity of everything below it by `alpha`; with `interactable` off every
/// control below ignores input; with `blocksRaycasts` off pointers pass through the subtree.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  /// Whether every group from `obj` up to its root lets controls react.
  static bool GroupsAllowInteraction(const GameObject& obj);
  /// Tweens the group's opacity to `to` over `seconds` (default ease), owned by `owner`; once
  /// the group is gone the tween reads 0 and writes nothing.
  static Tween FadeTo(TweenSystem& tweens, GameObject* owner, std::weak_ptr<CanvasGroup> group,
                      double to, double seconds);
};

}  // namespace plat
