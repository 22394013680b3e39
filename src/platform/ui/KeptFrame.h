#pragma once
// A scene's frame drawn whole; under a still window, from one kept picture of what lies below.
#include <cstdint>
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/SceneSystem.h"

namespace plat {

class Camera;
class GameObject;
class Renderer;
class Scene;
class TextRenderer;
class Texture;

/// Draws one frame of its scene: the clear colour, the scene through a camera, the interface.
/// While a window's backdrop shows (UiSystem::TopBackdrop), everything below the window, the
/// backdrop's dim included, is kept in a picture of the screen's size and the frame is one
/// opaque copy of it plus the window. Whether anything below changed is told by a signature of
/// what would be drawn (Renderer::BeginSignature), taken every frame: a change shows in the
/// same frame, drawn straight; a picture that held still for a frame is kept. Without a
/// backdrop, or with pictures not kept, nothing is kept and the texture is let go.
class KeptFrame : public SceneSystem {
 public:
  explicit KeptFrame(Scene& scene) : scene_(scene) {}
  ~KeptFrame() override;

  /// Draws the frame onto the renderer's current output.
  void Draw(Renderer& r, TextRenderer& text, const Camera& camera, Color clear);
  /// Times the picture below a window was painted into the kept texture.
  int paints() const { return paints_; }
  /// True while a picture is kept (a window shows over a still frame).
  bool kept() const { return keptValid_; }
  void OnSceneEnd() override;

 private:
  // Everything below `split` (or all of it without one), onto the current target.
  void DrawBelow(Renderer& r, TextRenderer& text, const Camera& camera, Color clear,
                 const GameObject* split);
  void Release();

  Scene& scene_;
  std::shared_ptr<Texture> texture_;
  uint64_t keptSig_ = 0, lastSig_ = 0;
  bool keptValid_ = false, lastValid_ = false;
  int paints_ = 0;
};

}  // namespace plat
