#pragma once
// An expanding, fading ring or flash on the table plane, drawn with soft additive light.
#include "platform/core/Math.h"
#include "platform/render/Renderable.h"
#include "platform/render/RingLight.h"

/// A light ring (or a filled flash when `width` is 0) centred on its object: after `delay`
/// seconds its radius grows from `startRadius` to `endRadius` (world units) over `duration`,
/// easing out, while its opacity falls from `color.a` to 0. With `repeat` > 0 it starts again
/// every `repeat` seconds.
class EffectRing : public plat::Renderable {
 public:
  plat::Color color{1, 1, 1, 1};
  double startRadius = 0.3, endRadius = 1.5;
  double width = 0.12;  ///< stroke width in world units; 0 draws a soft filled flash
  double duration = 0.6, delay = 0, repeat = 0;

  /// Seconds since the object was created.
  double age() const { return age_; }
  /// Radius and opacity now; opacity 0 while waiting or after the end.
  double Radius() const;
  double Opacity() const;

  void Update() override;
  void Draw(plat::Renderer& renderer, const plat::Camera& camera) override;

 private:
  double Progress() const;  // 0..1 within the current run, < 0 before, > 1 after
  double age_ = 0;
  plat::RingLight light_;  // the ring painted into a kept texture
};
