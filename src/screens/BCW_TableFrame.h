#pragma once
// The table tab of the shop: a scrolling grid of table cells, two to a row.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace plat {
class GameObject;
class Renderer;
class RectTransform;
}  // namespace plat

class TableSlot;

/// One cell per table skin, made once; only the three rows (six cells) at the scroll position
/// hold their table, 390 units a row.
class BCW_TableFrame : public plat::Component {
 public:
  static constexpr double kRowHeight = 390;
  bool init = false;
  std::vector<std::weak_ptr<TableSlot>> slotList;
  std::weak_ptr<plat::RectTransform> container;

  static BCW_TableFrame* Create(plat::GameObject* parent, plat::Renderer* r);

  void Init();
  void HideComponent();
  void UpdateUI();
  void ScrollChangeValue(plat::Vec2 value);
  void Show();
  void Hide();
  void OnEnable() override;

 private:
  plat::Renderer* renderer_ = nullptr;
};
