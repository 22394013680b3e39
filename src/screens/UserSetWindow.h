#pragma once
// The settings window of the title screen.
#include "screens/SettingsWindow.h"

/// Music, sound and language, and a button that quits the game.
class UserSetWindow : public SettingsWindow {
 public:
  static UserSetWindow* Create(plat::GameObject* canvas, plat::Renderer* renderer);
  /// The button sound, then the application closes.
  void OnBtn_Quit();
};
