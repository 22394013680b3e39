#pragma once
// Shows the balls waiting to come on; any touch closes it.
#include "screens/WindowBase.h"

namespace plat {
class GameObject;
class Renderer;
}  // namespace plat

/// A clear window over the table with a caption; the markers themselves are on the table.
/// While open, a fresh press of the primary pointer anywhere closes it and the play screen's
/// latent-ball view.
class SeeLatentBallWindow : public WindowBase {
 public:
  static SeeLatentBallWindow* Create(plat::GameObject* canvas, plat::Renderer* renderer);
  void OnEnable() override;
  void Update() override;

 private:
  bool wasPressed_ = true;
};
