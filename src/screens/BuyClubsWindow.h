#pragma once
// The shop: cues and table skins for gold or advertisements.
#include <memory>

#include "screens/WindowBase.h"

namespace plat {
class GameObject;
class Renderer;
class Toggle;
}  // namespace plat

class BCW_ClubsFrame;
class BCW_TableFrame;

/// Two tabs, cues and tables; the table tab opens once normal level 10 is passed. The shop
/// always opens on the cue tab.
class BuyClubsWindow : public WindowBase {
 public:
  std::weak_ptr<BCW_ClubsFrame> clubsFrame;
  std::weak_ptr<BCW_TableFrame> tableFrame;
  std::weak_ptr<plat::Toggle> toggle_clubs, toggle_table;
  std::weak_ptr<plat::GameObject> guide_buyTable, guide_useClubs;

  static BuyClubsWindow* Create(plat::GameObject* canvas, plat::Renderer* renderer);

  void OnBtn_Close();
  void OnToggle_Clubs(bool isOn);
  /// Before level 10 is passed: toast 20003 and the cue tab stays.
  void OnToggle_Table(bool isOn);
  void CloseAllFrame();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};
