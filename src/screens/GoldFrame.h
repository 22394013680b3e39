#pragma once
// The player's gold, counting up when gold is added, with a gold-for-an-advertisement button.
#include <cstdint>
#include <memory>

#include "foundation/EventMgr.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace plat {
class GameObject;
class Renderer;
class Text;
}  // namespace plat

/// Listens to UO_AddGold while shown.
class GoldFrame : public plat::Component {
 public:
  std::weak_ptr<plat::Text> text_gold;
  /// The advertisement button's caption (the gold it gives).
  std::weak_ptr<plat::Text> text_btn_ads;

  /// Builds the bar under `parent` at `pos` (720 × 96 units).
  static GoldFrame* Create(plat::GameObject* parent, plat::Renderer* r, plat::Vec2 pos);
  /// With 0 writes the gold at once; otherwise counts from gold − addGold up to the gold over
  /// 0.8 s (a running count stops where it is).
  void UpdateUI_Gold(int64_t addGold);
  /// An advertisement for 500 gold per level passed (levels 1 to 200 count).
  void OnBtn_PlayAds();
  /// The gold one advertisement gives at `checkpoint` levels passed.
  static int64_t AdsGold(int32_t checkpoint);
  /// The number shown now.
  double shown() const { return value_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Event_AddGold(const EventPayload&);

 private:
  void Write();
  double from_ = 0, to_ = 0, value_ = 0, time_ = 0;
  bool running_ = false;
};
