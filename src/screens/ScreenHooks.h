#pragma once
// Connects table play and the profile to sound, effects and the screens of the main scene.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Math.h"

/// Fills PlayHooks and UserDataMgr's hooks. Every hook looks its target up when it runs
/// (AudioMgr, EffectMgr, UIMgr of the current main scene), so a hook that runs without a scene
/// or after the scene ended does nothing.
class ScreenHooks {
 public:
  /// Installs every hook (again replaces them).
  static void Install();
  /// Restores the stand-ins (tests, program end).
  static void Uninstall();

  /// The screen change asked for by table play ("ResultWindow", "SetLifeText:5", ...); an
  /// unknown name is logged once.
  static void Screen(const std::string& name);
  /// A particle effect by name at a table point ("Goal", "BallSelect", ...); the guard light
  /// "MainBallProtectLight" is an interface effect placed over that point.
  static void Particle(const std::string& name, plat::Vec3 pos);
  /// The floating reward text at a table point.
  static void UIText(const std::string& text, plat::Vec3 pos);
  /// A full-screen interface effect by name; `done` runs when it ends, or at once when it
  /// cannot be made.
  static void UIEffect(const std::string& name, std::function<void()> done);
  /// The profile's prompt effects: gold 10007, energy 10008, aids 10009-10011.
  static void ShowEffect(int effectId, int64_t count);
  /// True while any window is open over the play screen (the shot lock included).
  static bool TopWindowOpen();
};
