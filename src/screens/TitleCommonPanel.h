#pragma once
// The title: the game's name, the energy and gold, and the buttons to every part of the game.
#include <memory>

#include "foundation/EventMgr.h"
#include "leveldata/CheckpointType.h"
#include "screens/PanelBase.h"

namespace plat {
class GameObject;
class Renderer;
class Text;
}  // namespace plat

/// The hub of the game, and the one way into a level (IntoCheckpoint).
class TitleCommonPanel : public PanelBase {
 public:
  /// The lock badge over the hero button (until normal level 10 is passed) and its hint.
  std::weak_ptr<plat::GameObject> go_heroLock, go_guide_hero;

  static TitleCommonPanel* Create(plat::GameObject* canvas, plat::Renderer* renderer);

  /// Toast of the hero button before hero mode opens.
  static constexpr int kHeroLockedText = 20003;

  /// Enters a level: without energy the no-energy window opens and nothing else happens; a
  /// level whose file cannot be used spends nothing, keeps (or brings back) the title and
  /// shows a toast; otherwise one energy is taken when `isDeductionPhy`, the title hides and
  /// the level loads under the play screen; once the loading transition has gone, a normal
  /// level's landing area is placed by the level's settings.
  void IntoCheckpoint(int checkpointId, bool isDeductionPhy, CheckpointType checkpointType);
  /// The level choice of normal levels, on the map of the player's frontier.
  void OnBtn_ComboMode();
  /// Before normal level 10 is passed: toast 20003. Otherwise the hero level choice.
  void OnBtn_HeroMode();
  /// Opens the settings window over the title.
  void OnBtn_UserSet();
  /// Opens the shop over the title.
  void OnBtn_BuyClubs();
  /// The hero lock and hint.
  void UpdateUI();
  /// Back from a level: the title comes back behind the loading transition.
  static void ShowAfterLevel();
  /// Opens the replay browser.
  void OnBtn_Video();

  void OnEnable() override;

 private:
  /// Places the loaded normal level's landing area (fixed or chosen) on its table.
  static void PlaceArea();
  /// Hides the title, then opens the level choice of `type`.
  void OpenMode(CheckpointType type);
  bool musicStarted_ = false;
};
