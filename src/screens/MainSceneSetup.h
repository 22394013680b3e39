#pragma once
// The whole main scene: table play, sound, effects, the interface root and every screen.
#include "presentation/AudioMgr.h"

namespace plat {
class Engine;
class Renderer;
class Scene;
}  // namespace plat

/// Builds "01_Main" as the program runs it: MainScene's table play, "Mgrs/AudioMgr",
/// "Mgrs/PhyMgr", "Mgrs/EffectMgr", the "Canvas" with its UIMgr, the play screen with the
/// aiming parts, the title, the windows and the shot lock; then installs the screen view and shows
/// the title.
class MainSceneSetup {
 public:
  /// Fills `scene`. `renderer` (may be null: flat colours) makes the interface art; `audio`
  /// replaces the sound manager's clip loading and output (tests).
  static void Build(plat::Scene& scene, plat::Renderer* renderer, AudioMgr::Backend audio = {});
  /// Hides the title and shows the play screen at once (level runs and tests that load a
  /// level directly).
  static void ShowPlayScreen();
  /// Makes "01_Main" loadable on `engine` with this set-up. `renderer` must outlive the engine.
  static void Register(plat::Engine& engine, plat::Renderer* renderer);
};
