#pragma once
// The window in which the player places the cue ball by hand.
#include <memory>
#include <optional>

#include "platform/core/Math.h"
#include "screens/WindowBase.h"

namespace plat {
class GameObject;
class RectTransform;
}  // namespace plat

/// Opened (without a fade) when the player touches the cue ball while it may be moved. Once the
/// held touch has travelled a few pixels the cue ball follows it, up to 1 beyond the table's inner rectangle, and a
/// ring marks it; on release the window closes, the cue ball settles on the nearest free spot,
/// the last shot record remembers it and the cue aims again.
class DragMainBallWindow : public WindowBase {
 public:
  /// How far beyond the inner rectangle the dragged cue ball may go.
  static constexpr double kMargin = 1;
  /// The ring around the cue ball while it is dragged.
  std::weak_ptr<plat::RectTransform> circleMask;
  /// The play screen's hint that the cue ball may be moved (hidden while it is placed).
  std::weak_ptr<plat::GameObject> dragHint;

  /// Builds the window (inactive) on the screens' canvas.
  static DragMainBallWindow* Create(plat::GameObject* canvas);
  /// Where a touch at world point `p` puts the cue ball: clamped into the inner rectangle
  /// `inner` grown by kMargin on every side, on the table plane.
  static plat::Vec3 DragPoint(plat::Vec3 p, const plat::Rect& inner);

  /// Hides the aiming controls and starts the placing (GameMgr.DragMainBall set).
  void Show(bool isFade, float fadeTime, UICallback call) override;
  /// Ends the placing: the free spot, the shot record, the aim.
  void Hide(bool isFade, float fadeTime, UICallback call) override;
  /// The cue ball follows the held touch; a release closes the window.
  void Update() override;
  /// The cue ball is being placed now.
  bool IsPlacing() const { return placing_; }

 private:
  void PlaceRing(plat::Vec3 world);
  bool placing_ = false;
  /// The touch has travelled far enough to count as a drag, and where it was first seen.
  bool dragged_ = false;
  std::optional<plat::Vec2> pressScreen_;
  plat::Vec3 startPos_;
};
