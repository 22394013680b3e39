#pragma once
// Draws the renderable components of a scene in order.
#include <vector>

namespace plat {

class Camera;
class Renderable;
class Renderer;
class Scene;

/// Collects the active, enabled Renderables of a scene and draws them by sorting order.
class SceneRenderer {
 public:
  /// The renderables that would be drawn, in drawing order (or in tree order, not `sorted`).
  static std::vector<Renderable*> Collect(const Scene& scene, bool sorted = true);
  /// Draws every collected renderable (kept in the scene's RenderList between changes).
  static void Draw(Scene& scene, Renderer& renderer, const Camera& camera);
};

}  // namespace plat
