#pragma once
// The shine that runs along a cue picture.
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace plat {
class GameObject;
class Image;
struct Sprite;
}  // namespace plat

/// Plays `spriteList` on `image`: waits `interval` seconds, runs through the frames at
/// `interval2` seconds each, then waits again. Stopped, it shows frame 0 (empty).
class ClubsEffect : public plat::Component {
 public:
  std::weak_ptr<plat::Image> image;
  std::vector<std::shared_ptr<plat::Sprite>> spriteList;
  float interval = 2;
  float timeCount1 = 0;
  float interval2 = 0.05f;
  float timeCount2 = 0;
  int index = 0;
  bool isPlayAnimation = true;

  /// Lays the shine over the cue picture `cue` (its own image covers the cue's rectangle).
  static ClubsEffect* Add(plat::GameObject* cue);

  /// Shows frame 0 and plays from it.
  void ShowAnimation();
  /// Stops, back at frame 0.
  void HideAnimation();
  void Update() override;

 private:
  void ShowFrame();
};
