#pragma once
// The loading transition: two balls slide across while the next screen is prepared.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"
#include "screens/PanelBase.h"

class LoadingAnimation;
namespace plat {
class GameObject;
class RectTransform;
class Renderer;
}  // namespace plat

/// Fades in over 0.3 s (inCall when opaque) while `ball_1` then `ball_2` slide in 0.6 s each;
/// `outCall` runs 1.2 s after Show whatever inCall's work has reached. When the panel is
/// deactivated both balls go back to their recorded positions and the spin of `ball_2`'s "bg"
/// stops, so every transition starts from the same picture.
class LoadPanel : public PanelBase {
 public:
  std::weak_ptr<plat::RectTransform> ball_1, ball_2;
  plat::Vec2 old_pos_1, old_pos_2;
  UICallback outCall;
  /// The rotation controller on `ball_2`'s child "bg" (switched on for the second slide).
  std::weak_ptr<plat::Component> bgRotateCtl;
  /// The bouncing caption.
  std::weak_ptr<LoadingAnimation> loadingAnimation;

  void Show(UICallback inCall, UICallback outCall);
  /// The scene's loading panel (built under `canvas`, hidden): two balls and the bouncing
  /// caption over a dark backdrop.
  static LoadPanel* Create(plat::GameObject* canvas, plat::Renderer* renderer);
  /// Runs `work` behind the loading transition of the main scene (at once without one), then
  /// fades the transition out and runs `uncovered` once it is gone (at once without one).
  static void Cover(UICallback work, UICallback uncovered = {});
  using PanelBase::Show;
  void Awake() override;
  void OnDisable() override;

 private:
  plat::Routine Transition();
  /// Makes the caption's letters for the player's language (when it changed).
  void SetCaption();
  std::string caption_;
  plat::RoutineHandle routine_;
};
