#pragma once
// Base of the interface effects: a frame animation on one image, and the completion call.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace plat {
class Image;
class RectTransform;
struct Sprite;
}  // namespace plat

/// An interface effect. The per-frame step (Update, overridden by the subclasses that do
/// something else) plays `spriteList` on `image`, one frame every `interval` seconds at most
/// one frame per rendered frame; when the last frame shows it runs `call` and destroys the
/// effect. A single-frame list never advances, never calls back and never ends by itself.
class UIEffectCtlBase : public plat::Component {
 public:
  std::weak_ptr<plat::Image> image;
  std::vector<std::shared_ptr<plat::Sprite>> spriteList;
  int index = 0;
  float timeCount = 0;
  float interval = 0.08f;
  std::function<void()> call;

  /// Keeps the completion call.
  void Init(std::function<void()> call);
  void Update() override;

  /// Puts the effect's pivot at a screen point (pixels), or at the screen point over a point
  /// of the table (through the scene's world camera).
  void SetScreenPosition(plat::Vec2 screen);
  void PlaceAtWorld(plat::Vec3 world);
  /// Where the effect's pivot is on the screen now.
  plat::Vec2 ScreenPosition() const;

 protected:
  /// Runs `call` once at most, whoever asks.
  void RunCall();
  /// Destroys the effect's object at the end of the frame.
  void DestroySelf();
  /// The effect's own rectangle (nullptr without one).
  plat::RectTransform* Rect() const;
  /// Shows `sprite` on `image` at the sprite's native size.
  void Show(const std::shared_ptr<plat::Sprite>& sprite);

 private:
  bool called_ = false;
};
