#pragma once
// The power bar: pull back to set the power, release to strike; the table cue draws back with
// the power, snaps forward to the ball, then follows through and fades.
#include <memory>
#include <string>
#include <vector>

#include "aiming/PreviewAimingView.h"
#include "foundation/EventMgr.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/core/Tween.h"

namespace plat {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace plat
class PowSlider;

/// On the power bar's root element of the play screen.
class GP_PowCtl : public plat::Component {
 public:
  /// Pivot of the table cue at rest, at the strike, and the end of the follow-through.
  static constexpr double kRestPivot = 1.05;
  static constexpr double kStrikePivot = 1.02;
  static constexpr double kFollowPivot = 1.22;

  std::weak_ptr<PowSlider> slider_pow;
  /// The bar's own cue image holder (moves with the finger) and the parent of the image.
  std::weak_ptr<plat::RectTransform> clubs;
  std::weak_ptr<plat::GameObject> clubsContainer;
  std::weak_ptr<plat::GameObject> go_clubs;
  std::weak_ptr<plat::Image> image_back;
  std::weak_ptr<plat::Text> text_powValue;
  /// Opacity group of the table cue (faded out after the strike).
  std::weak_ptr<plat::CanvasGroup> tableClubsGroup;
  bool isTouch = false;
  std::vector<plat::Tween> twList;
  plat::Color oldColor = plat::Color::White();
  /// The play screen (does it accept input now) and the preview at a power (set by AimingUI).
  std::shared_ptr<AimingView> view = PreviewAimingView::Make();

  /// The label colour for a power value (white, green, yellow, red by quarters).
  static plat::Color PowColor(double v);
  /// The label text for a power value: "N%", empty when N is 0.
  static std::string PowText(double v);

  /// A shot is under way: from the release until the shot is judged.
  bool ShotPending() const { return pending_; }
  /// The press on the bar: true when it is taken.
  bool OnPress();
  /// The release of a taken press.
  void OnRelease();
  /// The shot routine.
  plat::Routine PowHanlder();
  /// Table cue back at rest: pivot 1.05, fully opaque.
  void ResetData();
  /// Kills every shot tween (each jumps to its end) and empties the list.
  void ClearTweens();
  /// Drops a strike that has not been fired yet (the table is cleared or taken back).
  void CancelPendingShot();
  void UpdateUI_ClubsSprite();

  /// Subscribes to Pow, AreaPlayEnd, ClearCheckpoint, UO_SelectClubs and RegretBallCall.
  void Awake() override;
  void OnEnable() override;
  /// While held: the bar's cue follows the finger, colours and label follow the power.
  void Update() override;
  void OnDestroy() override;
  void Event_Pow(const EventPayload& payload);
  void Event_AreaPlayEnd(const EventPayload& payload);
  void Event_ClearCheckpoint(const EventPayload& payload);
  void Event_SelectClubs(const EventPayload& payload);
  void Event_RegretBallCall(const EventPayload& payload);

 private:
  double Value() const;
  void SetValue(double v);
  /// The table cue's pivot, then its place at P (the tween step).
  void PlaceTableClubs(double pivot, plat::Vec3 p);
  plat::RoutineHandle routine_;
  /// The routine's handle is held (from release until the shot is judged).
  bool pending_ = false;
  /// The strike was fired by the running routine.
  bool fired_ = false;
};
