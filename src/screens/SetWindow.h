#pragma once
// The settings window of the play screen.
#include <memory>

#include "screens/SettingsWindow.h"

namespace plat {
class Text;
}

/// Music, sound, language and the left/right layout; restarts or leaves the level.
class SetWindow : public SettingsWindow {
 public:
  /// The current level's number.
  std::weak_ptr<plat::Text> text_checkpoint;
  std::weak_ptr<plat::Toggle> toggle_left, toggle_right;

  static SetWindow* Create(plat::GameObject* canvas, plat::Renderer* renderer);

  /// Adds the level number and the layout toggles to the shared rows.
  void UpdateUI() override;
  void OnToggle_Left(bool isOn);
  void OnToggle_Right(bool isOn);
  /// Without energy the no-energy window opens over this one; a level whose file cannot be
  /// used costs nothing and the window stays; otherwise one energy is spent, the level reloads
  /// and the window closes.
  void OnBtn_ResetPlay();
  /// Back from the level at no cost: the play screen goes, the table is cleared.
  void OnBtn_Quit();
};
