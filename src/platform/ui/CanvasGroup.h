#pragma once
// Group opacity and interactivity of an element and all its children.
#include "platform/core/Component.h"

namespace plat {

class GameObject;

/// Multiplies the opacity of everything below it by `alpha`; with `interactable` off every
/// control below ignores input; with `blocksRaycasts` off pointers pass through the subtree.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  /// Whether every group from `obj` up to its root lets controls react.
  static bool GroupsAllowInteraction(const GameObject& obj);
};

}  // namespace plat
