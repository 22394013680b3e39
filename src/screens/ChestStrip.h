#pragma once
// What the crown and star chest strips share: the bar, the chest's glow and lid, and its state.
#include <memory>

#include "platform/core/Component.h"
#include "screens/ChestArt.h"

namespace plat {
class GameObject;
class RectTransform;
class Text;
}  // namespace plat

/// A chest strip's bar and chest: filled by a count towards a goal, glowing when the chest can be
/// claimed, without its lid once claimed.
class ChestStrip : public plat::Component {
 public:
  enum class ChestState { CannotClaim = 0, CanClaim = 1, Claimed = 2 };

  std::weak_ptr<plat::RectTransform> sliderBG, sliderMask;
  std::weak_ptr<plat::GameObject> go_BackLight, go_light, go_chestLid;
  ChestState chestState = ChestState::CannotClaim;

 protected:
  /// Takes the bar, the mask and the chest's glow, sparkles and lid from the built strip.
  void Bind(const ChestArt::Strip& art);
  /// Writes "count/goal" into `text`, fills the bar by count / goal (full when there is no goal)
  /// and sets the chest: claimed (no lid), full (glowing) or not yet.
  void Fill(const std::weak_ptr<plat::Text>& text, int count, int goal, bool claimed);
};
