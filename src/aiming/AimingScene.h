#pragma once
// The main scene "01_Main" with the cue: table play's part, then the aiming controller.
namespace plat {
class Engine;
class Scene;
}  // namespace plat

/// Builds the game's main scene: MainScene's managers, camera and ball containers, and the
/// cue ("UI/GamePanel/ClubsCtl") last, as the game had it.
class AimingScene {
 public:
  /// Fills `scene` (MainScene::Build, then the cue).
  static void Build(plat::Scene& scene);
  /// Makes "01_Main" loadable on `engine` with this builder.
  static void Register(plat::Engine& engine);
};
