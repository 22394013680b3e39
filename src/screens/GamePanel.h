#pragma once
// The play screen over the table: lives, combo, gold, the aids, the spin pad and the power bar.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventMgr.h"
#include "platform/core/Math.h"
#include "screens/PanelBase.h"

namespace plat {
class Button;
class GameObject;
class Image;
class RectTransform;
class Renderer;
class Slider;
class Text;
class Toggle;
class TouchPad;
}  // namespace plat
class ClubsCtl;
class CountFrame;
class GP_AimingPointWindow;
class GP_NormalModeFrame;
class GP_HeroModeFrame;
class GP_ScoreGuideFrame;
class WindowBase;

/// Controller of "Canvas/GamePanel". Follows the shot and profile events (subscribed once at
/// creation, so the texts stay right while hidden) and offers the aids; it changes the game only
/// through UserDataMgr's item operations, GameMgr.AutoAim and the windows it opens.
class GamePanel : public PanelBase {
 public:
  /// The red spin dot on the small cue-ball picture, and that picture.
  std::weak_ptr<plat::RectTransform> rect_redPoint, rect_AimingPoint;
  std::weak_ptr<plat::Text> text_totalGold, text_life, text_combo, text_checkpoint;
  /// The plate behind the lives; it flashes red when a life is lost.
  std::weak_ptr<plat::Image> image_lifePlate;
  std::weak_ptr<CountFrame> count_LengtheningLine, count_RegretBall, count_moveMainBall;
  std::weak_ptr<plat::Toggle> toggle_LengtheningLine;
  std::weak_ptr<plat::GameObject> go_btn_RegretBall;
  std::weak_ptr<plat::Button> btn_moveMainBall;
  std::weak_ptr<plat::Slider> slider_pow;
  std::weak_ptr<plat::GameObject> go_TouchPad_AimingPoint, go_dragMainBallEffect;
  /// The one-line banner under the top row (the goal, fouls, the target kind).
  std::weak_ptr<plat::Text> text_banner;
  /// The power bar's root: kept over the rail beside the table, between its pockets.
  std::weak_ptr<plat::RectTransform> rect_powBar;
  /// The hero conditions button, shown on hero levels.
  std::weak_ptr<plat::GameObject> go_btn_heroInfo;
  std::weak_ptr<GP_AimingPointWindow> aimingPointWindow;
  /// Elements kept at the left and at the right edge; the layout setting swaps the edges.
  std::vector<std::weak_ptr<plat::RectTransform>> leftUIList, rightUIList;
  /// The normal-mode caption (its letters wave on combos).
  std::weak_ptr<GP_NormalModeFrame> go_normalModeFrame;
  /// Hero levels: the stars earned and the target balls to aim at.
  std::weak_ptr<GP_HeroModeFrame> go_heroModeFrame;
  /// What the landing area's rings pay, while the level has a landing area.
  std::weak_ptr<GP_ScoreGuideFrame> scoreGuideFrame;
  /// Shows the balls waiting off the table (offered while there are any).
  std::weak_ptr<plat::Toggle> toggle_SeeLatentBall;
  /// Opens the landing-area moving window; offered while the level plays with a landing area
  /// and that window exists.
  std::weak_ptr<plat::Toggle> toggle_MoveArea;
  /// The landing-area moving window (set up with the scene once it exists).
  std::weak_ptr<WindowBase> moveAreaWindow;
  /// Parent of the waiting-ball markers on the table.
  std::weak_ptr<plat::GameObject> latentBallContainer;
  /// The spin pad has moved since it was touched.
  bool isDrag = false;
  /// True while a struck shot has not been played out (the undo button refuses then).
  std::function<bool()> shotPending;

  /// Makes `root` (an object inside a screen-space canvas) a full-screen element for the play
  /// screen; the aiming parts go in first (they must be its first children).
  static void PrepareRoot(plat::GameObject* root);
  /// Adds the HUD's own elements and the panel to a prepared root (after the aiming parts).
  /// `renderer` may be null (plain colours).
  static GamePanel* Fill(plat::GameObject* root, plat::Renderer* renderer);

  void SetUILayout();
  /// Counts the gold shown up to the level's gold over 1 s (a running count-up jumps to its end).
  void UpdateUI_TotalGold();
  void UpdateUI_ItemCount();
  /// Puts the red dot at (x, y) of the picture, -1..1 per axis spanning it.
  void SetRedPoint(double x, double y);
  /// Puts the spin point back at the centre, on the picker and on the dot, without a preview.
  void ResetSpinPoint();
  /// Writes the lives at once (level loading).
  void SetLifeText(int life);
  void HideUndoButton();

  void OnToggle_SeeLatentBall(bool isOn);
  /// Ends the waiting-ball view: the toggle off, the markers gone, the toggle usable again
  /// 0.1 s later.
  void CloseSeeLatentBall();
  void OpenInteractable();
  void OnBtn_AimingPoint();
  /// Opens the settings window over the play screen.
  void OnBtn_Set();
  /// Opens the shop over the play screen.
  void OnBtn_BuyClubs();
  void OnBtn_OpenCheckpointCondInfo();
  /// With stock, opens the longer-line window (the aid is decided when it closes).
  void OnToggle_LengtheningLine(bool isOn);
  /// The longer-line window has closed: on for this shot when `acted`, else the toggle off.
  void LengtheningLineDecided(bool acted);
  /// Switched on: opens the landing-area moving window.
  void OnToggle_MoveArea(bool isOn);
  /// The landing-area moving window has closed: the toggle goes off.
  void MoveAreaWindowHidden();
  void OnBtn_RegretBall();
  void OnBtn_MoveMainBall();
  void OnTouchPad_Start();
  void OnTouchPad_Move(plat::Vec2 v);
  void OnTouchPad_Up();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Event_Pow(const EventPayload&);
  void Event_AreaPlayEnd(const EventPayload&);
  void Event_Combo(const EventPayload&);
  void Event_ComboInterrupt(const EventPayload&);
  void Event_ClearCheckpoint(const EventPayload&);
  void Event_AreaWait(const EventPayload&);
  void Event_RegretBallCall(const EventPayload&);
  void Event_ItemCount(const EventPayload&);
  void Event_SetUILayout(const EventPayload&);
  void Event_SetLife(const EventPayload&);
  void Event_LoadCheckpointComplete(const EventPayload&);
  /// The level caption, the mode frames and the buttons that depend on the loaded level.
  void UpdateLevelCaption();
  /// The waiting-ball toggle, offered while balls wait off the table.
  void UpdateLatentToggle();
  void Event_MainBallDrop(const EventPayload&);
  void Event_ObstacleBallDrop(const EventPayload&);
  /// Shows the texts `lines` (language-table ids), one per line, in the banner for a few
  /// seconds; they follow a language change.
  void ShowBanner(std::vector<int> lines);
  /// Puts the power bar over the rail beside the table for the current view.
  void PlaceBesideTable();
  /// Rebuilds the combo caption in the new language.
  void Event_SetLanguage(const EventPayload&);

  /// The numbers the count-ups show now (tests, and the start of the next count-up).
  double ShownGold() const { return gold_.value; }
  double ShownLife() const { return life_.value; }

 private:
  /// A number moving from `from` to `to` over `duration` seconds.
  struct CountUp {
    double from = 0, to = 0, value = 0, time = 0, duration = 0;
    bool running = false, eased = false;
    void Start(double target, double seconds, bool ease);
    /// Advances by `dt`; true when the value changed.
    bool Step(double dt);
  };
  void WriteGold();
  void WriteLife();
  void SetInteractable(bool on);

  /// The banner's lines for the shot just scored; empty when nothing needs telling.
  std::vector<int> ShotBanner();
  void WriteBanner();
  std::vector<int> bannerLines_;
  CountUp gold_, life_;
  /// Seconds the banner stays; what the shot did that the banner tells.
  double bannerLeft_ = 0;
  bool cueFell_ = false, otherKind_ = false;
  /// The target kind last told (BallType as int).
  int toldTarget_ = 0;
  /// Seconds left of the lost-life flash.
  double hurt_ = 0;
};
