#pragma once
// One table cell of the shop.
#include <memory>
#include <optional>

#include "foundation/EventMgr.h"
#include "leveldata/TableConfig.h"
#include "platform/core/Component.h"

namespace plat {
class GameObject;
class Image;
class Renderer;
class Text;
}  // namespace plat

/// A table skin: its cloth, price and advertisement count with buy and advertisement buttons,
/// or, once owned, use / in use.
class TableSlot : public plat::Component {
 public:
  std::optional<TableConfig> tableConfig;
  std::weak_ptr<plat::Image> image_icon;
  std::weak_ptr<plat::Text> text_gold, text_adsCount;
  std::weak_ptr<plat::GameObject> btn_buy, btn_adsPlay, btn_use, btn_using;

  /// A cell (hidden) under `parent` at `pos`.
  static TableSlot* Create(plat::GameObject* parent, plat::Renderer* r, plat::Vec2 pos);

  void Init(const TableConfig& tableConfig);
  /// Forgets the table and hides.
  void Clear();
  void UpdateUI();
  void OnBtn_Buy();
  void OnBtn_PlayAds();
  void OnBtn_Use();
  void OnBtn_Using();

  void OnEnable() override;
  void OnDisable() override;
  void Event_Refresh(const EventPayload&);

 private:
  bool Owned() const;
  plat::Renderer* renderer_ = nullptr;
};
