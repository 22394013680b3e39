#pragma once
// The energy: its number, a fill bar, the countdown to the next point and an ad button.
#include <memory>

#include "foundation/EventMgr.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace plat {
class GameObject;
class Renderer;
class Image;
class Text;
}  // namespace plat
class CountDownCtl;

/// Rebuilt from the profile when shown and on every UO_AddPhy while shown.
class PhyFrame : public plat::Component {
 public:
  std::weak_ptr<plat::Text> text_phy;
  std::weak_ptr<CountDownCtl> countDownCtl;
  /// The fill bar: energy / the cap.
  std::weak_ptr<plat::Image> scrollBar;
  std::weak_ptr<plat::Text> text_btn_adsAddPhy;

  /// Builds the bar under `parent` at `pos` (720 × 96 units).
  static PhyFrame* Create(plat::GameObject* parent, plat::Renderer* r, plat::Vec2 pos);
  void UpdateUI();
  /// An advertisement for three energy points, with the energy effect.
  void OnBtn_PlayAds();

  void OnEnable() override;
  void OnDisable() override;
  void Event_AddPhy(const EventPayload&);
};
