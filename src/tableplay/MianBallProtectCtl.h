#pragma once
// The flash shown where the cue ball hits the tutorial's pocket guard.
#include "platform/core/Math.h"
#include "platform/core/Tween.h"
#include "platform/render/Renderable.h"

/// On each guard collider (layer MainBallProtect). Draws its flash image over the pocket mouth.
class MianBallProtectCtl : public plat::Renderable {
 public:
  /// The flash image: its colour (alpha fades out) and its rotation about the view axis.
  struct Image {
    plat::Color color{1, 1, 1, 0};
    double rotationZ = 0;  ///< degrees
    double size = 2.2;     ///< world units across
  };
  Image image;
  /// The running fade and rotation tweens.
  plat::Tween tw;
  plat::Tween tw2;

  /// During a shot: restart the flash (opaque white fading out over 0.6 s while turning from
  /// 15° to -15°) and show the guard light effect at the first contact point.
  void OnCollisionEnter(const plat::Collision& collision) override;
  void Draw(plat::Renderer& renderer, const plat::Camera& camera) override;
};
