#pragma once
// Explains the landing area: what each of its three rings pays on the loaded level.
#include <memory>

#include "screens/WindowBase.h"

namespace plat {
class Button;
class GameObject;
class Image;
class Renderer;
class Text;
}  // namespace plat
class AreaInfoAnimation;

/// Opened at the start of the first level that plays with a landing area. Each time it is
/// shown it writes the rings' rewards and plays its animation (no button answers meanwhile);
/// Play sends the content towards the table's centre, closes the window and places the area
/// by the level's settings.
class AreaInfoWindow : public WindowBase {
 public:
  /// The dark backdrop, and the content (with its own opacity group).
  std::weak_ptr<plat::Image> bg;
  std::weak_ptr<plat::GameObject> frame;
  std::weak_ptr<AreaInfoAnimation> areaInfoAnimation;
  std::weak_ptr<plat::Text> text_areaReward_0, text_areaReward_1, text_areaReward_2;
  std::weak_ptr<plat::Button> btn_play;

  static AreaInfoWindow* Create(plat::GameObject* canvas, plat::Renderer* renderer);
  /// Buttons off while the animation runs, on again when it ends.
  void PlayAnimation();
  void OnBtn_Play();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void SetInteractable(bool on);
  /// The animation starts on the first frame the window is open.
  bool startPending_ = false;
};
