#pragma once
// The level choice: one map at a time, ten levels to a page, paged by buttons and swipes.
#include <memory>
#include <optional>
#include <vector>

#include "foundation/EventMgr.h"
#include "leveldata/CheckpointType.h"
#include "leveldata/MapConfig.h"
#include "platform/ui/Sprite.h"
#include "screens/PanelBase.h"

namespace plat {
class GameObject;
class Image;
class Renderer;
class RectTransform;
class Text;
}  // namespace plat

class CheckpointSlot;
class SCP_CrownProgress;
class SCP_StarProgress;
class ScrollCtl;

/// Shows map `MapConfig` on page `page`: the levels of that page as slots at the map's slot
/// places, page marks, page and map arrows and the crown chest strip (normal maps) or the
/// map's star chest strip (hero maps with a chest). While
/// active it follows passed levels and flies a crown for each crown shown the first time.
class SelectCheckpointPanel : public PanelBase {
 public:
  std::optional<::MapConfig> MapConfig;
  std::weak_ptr<plat::Image> image_left, image_bg, image_right;
  std::weak_ptr<plat::GameObject> go_btn_left, go_btn_right;
  std::vector<std::weak_ptr<CheckpointSlot>> slotList;
  std::vector<std::weak_ptr<plat::Image>> pageToggleList;
  /// Map pictures by MapID − 1, per kind (index = CheckpointType).
  std::vector<std::shared_ptr<plat::Sprite>> mapSpriteList[2];
  int page = 0, maxPage = 0;
  int fixedPage = -1;
  std::weak_ptr<plat::GameObject> go_lastMap, go_nextMap;
  std::weak_ptr<SCP_CrownProgress> crownProgress;
  std::weak_ptr<SCP_StarProgress> starProgress;
  std::weak_ptr<ScrollCtl> scrollCtl;
  std::weak_ptr<plat::RectTransform> rect_chest;
  std::weak_ptr<plat::GameObject> go_freeGuide_ClickBuyClubs;
  /// The shop button (where a claimed cue flies).
  std::weak_ptr<plat::RectTransform> rect_buyClubs;
  bool isGotoMap = false;
  /// The heading ("MAP 2" / "HERO MAP 1").
  std::weak_ptr<plat::Text> text_title;

  static SelectCheckpointPanel* Create(plat::GameObject* canvas, plat::Renderer* renderer);

  /// Opens map `mapId` of `type` at once (no fade).
  void Show(int mapId, CheckpointType type);
  using PanelBase::Show;
  /// Back from a level: the level choice comes back behind the loading transition (the guide
  /// level goes back to the title).
  static void ShowAfterLevel();

  void OnBtn_Left();
  void OnBtn_Right();
  void OnBtn_LastMap();
  void OnBtn_NextMap();
  void OnBtn_Return();
  void OnBtn_BuyClubs();
  /// Opens the map list of this panel's kind.
  void OnBtn_Maps();
  /// Keeps the current page for the next showing (not on the last page).
  void SetFixedPage();
  void SetPage();
  void UpdateUI();
  void ScrollBegin(int dire);
  void ScrollCall(int dire);
  bool ScrollLeftCond();
  bool ScrollRightCond();

  void Event_PassCheckpoint(const EventPayload&);
  void Event_PassHeroCheckpoint(const EventPayload&);
  void Event_AddCrownAnimation(const EventPayload&);
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Progress of the shown map's kind.
  int Progress() const;
  bool Shown(const std::weak_ptr<plat::GameObject>& go) const;
  bool scrollBound_ = false;
  plat::Renderer* renderer_ = nullptr;
};
