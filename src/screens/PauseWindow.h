#pragma once
// The play screen's pause window: the game stands still until the player resumes or leaves.
#include "screens/WindowBase.h"

namespace plat {
class GameObject;
class Renderer;
}  // namespace plat

/// Opened by the back key on the play screen (also during a shot). While it is open the game
/// is paused; Resume closes it, Leave ends the level and goes back to the level choice.
class PauseWindow : public WindowBase {
 public:
  static PauseWindow* Create(plat::GameObject* canvas, plat::Renderer* renderer);
  /// Pauses at once and shows without a fade (a fade would wait for the stopped clock).
  void Open();
  void OnBtn_Resume();
  void OnBtn_Leave();
  /// Ends the pause as soon as the window starts to close.
  void Hide(bool isFade, float fadeTime, UICallback call) override;
  void OnDisable() override;
};
