#pragma once
// Base of every component that draws itself.
#include "platform/core/Component.h"

namespace plat {

class Camera;
class Renderer;

/// A component drawn by the SceneRenderer each frame while active and enabled. Lower
/// `sortingOrder` draws first (further back); equal orders keep the scene's order.
class Renderable : public Component {
 public:
  /// Draws this component for the current frame.
  virtual void Draw(Renderer& renderer, const Camera& camera) = 0;
  int sortingOrder = 0;
};

}  // namespace plat
