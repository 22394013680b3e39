#pragma once
// The title: the game's name, the energy and a Play button into the next level.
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
  /// The level Play enters.
  std::weak_ptr<plat::Text> text_next;

  static TitleCommonPanel* Create(plat::GameObject* canvas, plat::Renderer* renderer);

  /// The level Play enters: the one after the highest passed, at most the last level.
  static int NextCheckpoint();
  /// Toast shown when a level's file cannot be used.
  static constexpr int kLevelUnreadableText = 20101;

  /// Enters a level: without energy the no-energy window opens and nothing else happens; a
  /// level whose file cannot be used spends nothing, keeps (or brings back) the title and
  /// shows a toast; otherwise one energy is taken when `isDeductionPhy`, the title hides and
  /// the level loads under the play screen; once the loading transition has gone, a normal
  /// level's landing area is placed by the level's settings.
  void IntoCheckpoint(int checkpointId, bool isDeductionPhy, CheckpointType checkpointType);
  void OnBtn_Play();
  /// Opens the settings window over the title.
  void OnBtn_UserSet();
  /// Back from a level: the title comes back behind the loading transition.
  static void ShowAfterLevel();
  /// Opens the replay browser.
  void OnBtn_Video();

  void Awake() override;
  void OnEnable() override;
  void Event_Refresh(const EventPayload&);

 private:
  void Refresh();
  /// Places the loaded normal level's landing area (fixed or chosen) on its table.
  static void PlaceArea();
};
