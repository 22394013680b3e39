#pragma once
// The cue tab of the shop: a scrolling list of cue rows.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace plat {
class GameObject;
class Renderer;
class RectTransform;
}  // namespace plat

class ClubsSlot;

/// Lists the cues on sale, and the not-for-sale cues the player owns, 200 units a row. Only the
/// six rows at the scroll position are active. Rows are made when the tab shows and destroyed
/// when it hides.
class BCW_ClubsFrame : public plat::Component {
 public:
  static constexpr double kRowHeight = 200;
  std::vector<std::weak_ptr<ClubsSlot>> clubsSlotList;
  std::weak_ptr<plat::RectTransform> rect_container;
  /// Rows keep the places they were given (the list's layout is frozen).
  bool isHideGrid = false;

  static BCW_ClubsFrame* Create(plat::GameObject* parent, plat::Renderer* r);

  void Init();
  void HideComponent();
  void UpdateUI();
  void ScrollChangeValue(plat::Vec2 value);
  void Show();
  void Hide();
  void Update() override;
  /// Each showing makes the rows again (Init); hiding destroys them.
  void OnEnable() override;
  void OnDisable() override;

 private:
  plat::Renderer* renderer_ = nullptr;
};
