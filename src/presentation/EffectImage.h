#pragma once
// An interface image whose code-drawn sprite gets its texture when it is first drawn.
#include <memory>

#include "platform/ui/Image.h"

/// A plat::Image for the sprites of EffectArt: it uploads the sprite's picture to the renderer
/// it draws with, so effects and glyphs can be built (and laid out) before any renderer exists.
class EffectImage : public plat::Image {
 public:
  /// Shows `s` and sizes the object's rectangle to the sprite's picture (its native size).
  void SetSpriteNative(std::shared_ptr<plat::Sprite> s);
  void Draw(plat::UiDrawContext& ctx, const plat::UiMapping& map, plat::Rect screenRect,
            float alpha) override;
};
