#pragma once
// The chest reward window: the cue a chest gives, or the gold given in its place.
#include <memory>

#include "leveldata/MapConfig.h"
#include "platform/core/Math.h"
#include "screens/WindowBase.h"

namespace plat {
class GameObject;
class Renderer;
class RectTransform;
class Text;
}  // namespace plat

/// Shows a chest's reward. A claimed cue grows, then shrinks while it flies into the shop
/// button; an owned cue shows its price in gold instead (no picture, no flight).
class HeroChestWindow : public WindowBase {
 public:
  std::weak_ptr<plat::GameObject> go_clubs, go_title;
  std::weak_ptr<plat::Text> text_Gold;
  std::weak_ptr<plat::RectTransform> clubsContainer;
  /// The shop button a claimed cue flies into (its screen place is read at the claim).
  std::weak_ptr<plat::RectTransform> buyClubsBtnPos;

  static HeroChestWindow* Create(plat::GameObject* canvas, plat::Renderer* renderer);

  /// Opens on the reward cue `clubsID`; `claim` shows the heading and the flight.
  void Show(int clubsID, bool claim);
  /// The star chest's reward of a hero map (the map's reward cue).
  void Show(const MapConfig& mapConfig, bool claim);
  void OnBtn_Close();
  using WindowBase::Show;

  /// Destroys the cue picture; shows the shop hint once cue 14 is owned and not yet used.
  void OnDisable() override;
};
