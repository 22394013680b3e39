#pragma once
// One frame of the game's main scene drawn as the program draws it.

namespace plat {
class Camera;
class Renderer;
class Scene;
class TextRenderer;
}  // namespace plat

/// Draws a frame the way the program does, for the level runs, the soak and the benchmarks.
class FrameDrawer {
 public:
  /// The navy backdrop beyond the table, the scene through the drawn camera (the replay camera
  /// inside `mainCamera`'s view while a replay plays, else `mainCamera`) and the interface;
  /// under a still window from the scene's kept picture of what lies below it (KeptFrame).
  static void Draw(plat::Scene& scene, plat::Renderer& renderer, plat::TextRenderer& text,
                   const plat::Camera& mainCamera);
};
