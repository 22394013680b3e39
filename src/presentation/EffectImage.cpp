/*
 * Delays texture creation until drawing, while sizing needs only the sprite's picture.
 */
#include "presentation/EffectImage.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "presentation/EffectArt.h"

void EffectImage::SetSpriteNative(std::shared_ptr<plat::Sprite> s) {
  sprite = std::move(s);
  // Clearing the sprite leaves the rectangle at its previous size.
  if (!sprite) return;
  if (auto* rt = gameObject().GetComponent<plat::RectTransform>()) {
    plat::Vec2 size = EffectArt::NativeSize(*sprite);
    rt->SetSizeWithCurrentAnchors(0, size.x);
    rt->SetSizeWithCurrentAnchors(1, size.y);
  }
}

void EffectImage::Draw(plat::UiDrawContext& ctx, const plat::UiMapping& map, plat::Rect r,
                       float alpha) {
  // Must precede the base draw, which needs the texture.
  if (sprite) EffectArt::EnsureTexture(ctx.renderer, *sprite);
  Image::Draw(ctx, map, r, alpha);
}
