#pragma once
// The main scene "01_Main": managers, camera, ball containers and the cue.
namespace plat {
class Engine;
class Scene;
}  // namespace plat

/// Builds the game's main scene.
class MainScene {
 public:
  static constexpr const char* kName = "01_Main";
  static constexpr const char* kBallContainer = "Balls";
  static constexpr const char* kBallShadowContainer = "BallShadows";
  /// Fills `scene`: physics settings, templates, "Main Camera", "Mgrs/GameMgr",
  /// "Mgrs/RoundMgr", "Mgrs/BlockMgr", the ball containers and the cue.
  static void Build(plat::Scene& scene);
  /// Makes "01_Main" loadable on `engine`.
  static void Register(plat::Engine& engine);
};
