#pragma once
// Offered when a normal level's lives run out: more lives, a retry, or quitting.
#include <memory>

#include "screens/WindowBase.h"

namespace plat {
class GameObject;
class Renderer;
class Text;
}  // namespace plat

/// The retry window. A retry costs one energy and reloads the same level on the play screen.
class TryAgainWindow : public WindowBase {
 public:
  std::weak_ptr<plat::Text> text_addLife, text_checkpoint;

  static TryAgainWindow* Create(plat::GameObject* canvas, plat::Renderer* renderer);

  /// An advertisement for three more lives; the level goes on.
  void OnBtn_PlayAds();
  /// Reloads the level with full lives (one energy; refused without energy, and free of charge
  /// with the window kept when the level's file cannot be used).
  void OnBtn_Reset();
  /// Clears the level and returns to the title.
  void OnBtn_Quit();
  /// The back key leaves the lost level, as the quit button does.
  void OnBack() override { OnBtn_Quit(); }
  void OnEnable() override;
};
