#pragma once
// The window in which the player drags the landing area before a shot.
#include <array>
#include <functional>
#include <memory>

#include "foundation/EventMgr.h"
#include "platform/core/Math.h"
#include "screens/WindowBase.h"

namespace plat {
class GameObject;
class RectTransform;
struct PointerEvent;
}  // namespace plat
class AreaCtl;

/// Opened by the play screen's move-area toggle. While open the rings pulse and a marker sits on
/// the area; a press on the area starts a drag that keeps the area's centre inside the table's
/// inner rectangle. Presses on the table elsewhere do nothing; the controls around the table
/// stay usable. A shot, or the toggle switched off, closes it.
class GP_MoveAreaWindow : public WindowBase {
 public:
  /// The marker on the landing area.
  std::weak_ptr<plat::RectTransform> dragImage;
  /// A drag of the area is in progress.
  bool isDrag = false;
  /// Screen offset from the touch to the area's screen position, fixed when the drag starts.
  plat::Vec3 offset;
  /// Called when the window has closed (the play screen switches its toggle off).
  std::function<void()> onHidden;

  /// Builds the window (inactive) on the screens' canvas.
  static GP_MoveAreaWindow* Create(plat::GameObject* canvas);
  /// Where the area goes for world point `p`: clamped into the inner rectangle, on the plane.
  static plat::Vec3 AreaPoint(plat::Vec3 p, const plat::Rect& inner);

  /// Listens to Pow, puts the marker on the area and starts the rings pulsing.
  void Show(bool isFade, float fadeTime, UICallback call) override;
  /// Stops listening and pulsing, and tells the play screen.
  void Hide(bool isFade, float fadeTime, UICallback call) override;
  /// A press on the area starts a drag; elsewhere it does nothing.
  void OnPointerDown(plat::Vec2 screen);
  void OnPointerUp();
  /// The area follows the held touch.
  void Update() override;
  void OnDestroy() override;
  /// A shot was fired: the window closes.
  void Event_Pow(const EventPayload& payload);

 private:
  static std::shared_ptr<AreaCtl> Area();
  void PlaceMarker();
  /// Lays the cover over the table's screen rectangle when it moved since the last fit.
  void FitCover();
  std::weak_ptr<plat::RectTransform> cover_;
  /// The table's screen corners and the cover's parent mapping and rectangle at the last fit.
  std::array<double, 12> fitted_{};
  bool listening_ = false;
};
