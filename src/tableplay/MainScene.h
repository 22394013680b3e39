#pragma once
// The main scene "01_Main" as table play builds it: managers, camera and ball containers.
namespace plat {
class Scene;
}  // namespace plat

/// Builds table play's part of the game's main scene (the cue is added by AimingScene).
class MainScene {
 public:
  static constexpr const char* kName = "01_Main";
  static constexpr const char* kBallContainer = "Balls";
  static constexpr const char* kBallShadowContainer = "BallShadows";
  /// Fills `scene`: physics settings, templates, "Main Camera", "Mgrs/GameMgr",
  /// "Mgrs/RoundMgr", "Mgrs/BlockMgr", the ball containers and the empty "UI/GamePanel".
  static void Build(plat::Scene& scene);
};
