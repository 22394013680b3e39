#pragma once
// What both settings windows share: music and sound switches and the language choice.
#include <memory>

#include "screens/WindowBase.h"

namespace plat {
class GameObject;
class Renderer;
class Toggle;
}  // namespace plat

/// Base of the settings windows. Keeps no state: every time it is shown and after every
/// change it redraws its toggles from the profile.
class SettingsWindow : public WindowBase {
 public:
  std::weak_ptr<plat::Toggle> toggle_bgm, toggle_se, toggle_chn, toggle_gbr, toggle_prt;

  /// Sets every toggle from the profile (without running its handler).
  virtual void UpdateUI();
  /// Music on sets its volume to exactly 1, off to 0.
  void OnToggle_BGM(bool isOn);
  void OnToggle_SE(bool isOn);
  /// When turned on: the button sound, then the language.
  void OnToggle_CHN(bool isOn);
  void OnToggle_GBR(bool isOn);
  void OnToggle_PRT(bool isOn);
  void OnBtn_Close();

  void OnEnable() override;

 protected:
  /// Puts the music, sound and language rows into `frame`, starting at height `top`, and
  /// binds them to `w`'s handlers.
  static void BuildCommon(SettingsWindow* w, plat::GameObject* frame, plat::Renderer* r,
                          double top);
};
