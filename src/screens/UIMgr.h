#pragma once
// The interface root "Canvas": every panel and window, the open-window list, the lock mask.
#include <memory>
#include <vector>

#include "foundation/EventMgr.h"
#include "platform/core/Component.h"
#include "platform/ui/Sprite.h"

namespace plat {
class Renderer;
}

class PanelBase;
class WindowBase;
class TitleCommonPanel;
class SelectMapPanel;
class SelectCheckpointPanel;
class VideoPanel;
class VideoOperatePanel;
class LoadPanel;
class GamePanel;
class DebugPanel;
class GuidePanel;
class DebugWindow;
class SelectCheckpointWindow;
class AreaInfoWindow;
class SetWindow;
class BattleReportWindow;
class HeroBattleReportWindow;
class SeeLatentBallWindow;
class UserSetWindow;
class BuyClubsWindow;
class UseLengtheningLineWindow;
class PhyNotEnoughWindow;
class DragMainBallWindow;
class GP_MoveAreaWindow;
class TryAgainWindow;
class HeroCheckpointInfoWindow;
class HeroChestWindow;
class LockMaskWindow;
class PauseWindow;
class QuitWindow;

/// Controller of the scene object "Canvas". Holds every screen (set up with the scene), the
/// windows open now in opening order (the last is the top window) and the four icon lists.
/// From a shot (`Pow`) until it is scored (`AreaPlayEnd`) or the level is cleared, the lock
/// mask window is open, so the interface swallows every touch.
class UIMgr : public plat::Component {
 public:
  static constexpr float WindowFadeTime = 0.12f;
  static constexpr float PanelFadeTime = 0.2f;

  std::weak_ptr<TitleCommonPanel> titleCommonPanel;
  std::weak_ptr<SelectMapPanel> selectMapPanel;
  std::weak_ptr<SelectCheckpointPanel> selectCheckpointPanel;
  std::weak_ptr<VideoPanel> videoPanel;
  std::weak_ptr<VideoOperatePanel> videoOperatePanel;
  std::weak_ptr<LoadPanel> loadPanel;
  std::weak_ptr<GamePanel> gamePanel;
  std::weak_ptr<DebugPanel> debugPanel;
  std::weak_ptr<GuidePanel> guidePanel;
  std::weak_ptr<DebugWindow> debugWindow;
  std::weak_ptr<SelectCheckpointWindow> selectCheckpointWindow;
  std::weak_ptr<AreaInfoWindow> areaInfoWindow;
  std::weak_ptr<SetWindow> setWindow;
  std::weak_ptr<BattleReportWindow> battleReportWindow;
  std::weak_ptr<HeroBattleReportWindow> heroBattleReportWindow;
  std::weak_ptr<SeeLatentBallWindow> seeLatentBallWindow;
  std::weak_ptr<UserSetWindow> userSetWindow;
  std::weak_ptr<BuyClubsWindow> buyClubsWindow;
  std::weak_ptr<UseLengtheningLineWindow> useLengtheningLineWindow;
  std::weak_ptr<PhyNotEnoughWindow> phyNotEnoughWindow;
  std::weak_ptr<DragMainBallWindow> dragMainBallWindow;
  /// The landing-area move window (opened by the play screen's move-area toggle).
  std::weak_ptr<GP_MoveAreaWindow> moveAreaWindow;
  std::weak_ptr<TryAgainWindow> tryAgainWindow;
  std::weak_ptr<HeroCheckpointInfoWindow> heroCheckpointInfoWindow;
  std::weak_ptr<HeroChestWindow> heroChestWindow;
  std::weak_ptr<LockMaskWindow> lockMaskWindow;
  /// The play screen's pause window and the title's quit question (the back key opens them).
  std::weak_ptr<PauseWindow> pauseWindow;
  std::weak_ptr<QuitWindow> quitWindow;
  /// Open windows in the order opened (handles; a destroyed window drops out).
  std::vector<std::weak_ptr<WindowBase>> openWindowList;
  /// Condition-row stars (0: not earned, 1: earned), ball icons by ball number, condition-row
  /// ball icons by number, pocket icons.
  std::vector<std::shared_ptr<plat::Sprite>> starSpriteList, ballSpriteList, condBallSpriteList,
      bagSpriteList;

  /// The UIMgr of the main scene's "Canvas" (looked up once, then cached); nullptr without one.
  static UIMgr* Instance();
  /// The top (last opened) window still open, or nullptr.
  WindowBase* GetTopWindow();
  /// The root's local scale along x.
  double GetScale() const;
  /// Fills the four icon lists with the game's generated icons (scene set-up).
  void LoadIcons(plat::Renderer& r);

  void AddOpenWindow(WindowBase* w);
  void RemoveOpenWindow(WindowBase* w);

  void Awake() override;
  void Event_Pow(const EventPayload&);
  void Event_AreaPlayEnd(const EventPayload&);
  void Event_ClearCheckpoint(const EventPayload&);
};
