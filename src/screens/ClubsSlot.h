#pragma once
// One cue row of the shop.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/EventMgr.h"
#include "platform/core/Component.h"

namespace plat {
class GameObject;
class Renderer;
class Text;
}  // namespace plat

class ClubsEffect;

/// A cue with its power and spin marks and the way to get it: its price, or a count of
/// advertisements; once owned, a use button (or the in-use mark and the cue's shine for the
/// cue in use). Every visible row refreshes itself when a cue is bought, chosen or an
/// advertisement counted.
class ClubsSlot : public plat::Component {
 public:
  int32_t clubsID = 0;
  int64_t price = 0;
  std::weak_ptr<plat::Text> text_adsCount;
  std::weak_ptr<plat::GameObject> go_btn_playAds;
  std::weak_ptr<plat::Text> text_price;
  std::weak_ptr<plat::GameObject> go_btn_buy, go_btn_use, go_btn_using;
  std::vector<std::weak_ptr<plat::GameObject>> forceSlotList, spinSlotList;

  /// A row (hidden) under `parent`; Init fills it.
  static ClubsSlot* Create(plat::GameObject* parent, plat::Renderer* r);

  /// Shows cue `clubsID` with its picture.
  void Init(int32_t clubsID);
  void Clear();
  void UpdateUI();
  /// Not enough gold: toast 20004. Otherwise the cue is bought and put into use at once.
  void OnBtn_Buy();
  void OnBtn_Use();
  /// Toast 20009.
  void OnBtn_Using();
  /// One advertisement counted; the last one gives the cue and puts it into use.
  void OnBtn_PlayAds();

  void OnEnable() override;
  void OnDisable() override;
  void Event_Refresh(const EventPayload&);

 private:
  bool Owned() const;
  std::weak_ptr<plat::GameObject> picture_;
  std::weak_ptr<ClubsEffect> shine_;
  /// The coin and `text_price` together.
  std::weak_ptr<plat::GameObject> priceGroup_;
};
