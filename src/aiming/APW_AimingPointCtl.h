#pragma once
// The spin picker: a big cue ball with a red point the player drags; the point is the spin.
#include <memory>

#include "aiming/PreviewAimingView.h"
#include "foundation/EventMgr.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace plat {
class RectTransform;
}
class GP_PowCtl;

/// On the picker's root element inside the spin window. The spin point (`aimingPoint`) is the
/// normalised red-point position × 0.5, so it stays within 0.4 of the ball's centre; it is
/// copied to the cue controller, which strikes with it.
class APW_AimingPointCtl : public plat::Component {
 public:
  /// Largest normalised distance of the red point from the centre.
  static constexpr double kMaxNormalised = 0.8;
  /// Where the picker sits, opposite the cue's direction (interface units).
  static constexpr double kOffsetX = 300, kOffsetY = 150;

  std::weak_ptr<GP_PowCtl> powCtl;
  std::weak_ptr<plat::RectTransform> rect_redPoint;
  std::weak_ptr<plat::RectTransform> rect_sprite;
  /// The spin point: x sideways, y vertical, world units of offset on the cue ball.
  plat::Vec2 aimingPoint;
  /// The red point is being dragged.
  bool isTouch = false;
  /// Clamp radius of the red point, interface units (0.8 × half the picture's width).
  double redPointMaxDistance = 0;

  /// The play screen's small spin icon and spin window, and the preview (set by AimingUI).
  std::shared_ptr<AimingView> view = PreviewAimingView::Make();

  /// Derives the spin point from the red point, tells the play screen, optionally previews.
  void Confirm(bool isSimulatePath);
  /// Places the red point from a normalised point (clamped to 0.8), then Confirm.
  void SetPoint(plat::Vec2 pos, bool isSimulatePath);
  /// The picture's place for a shot direction: on the side away from the cue's aim.
  static plat::Vec2 PickerPosition(plat::Vec3 powDire);
  void OnPress();
  void OnRelease();

  /// Fixes the clamp radius.
  void Awake() override;
  /// Places the picture and listens for the shot while shown.
  void OnEnable() override;
  void OnDisable() override;
  /// While dragged: the red point follows the finger inside its circle.
  void Update() override;
  void Event_Pow(const EventPayload& payload);
};
