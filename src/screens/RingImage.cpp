/*
 * Draws a faint disc with an outline over it, both in the graphic's final colour.
 */
#include "screens/RingImage.h"

#include <algorithm>

#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"

void RingImage::Draw(plat::UiDrawContext& ctx, const plat::UiMapping& map, plat::Rect r,
                     float alpha) {
  plat::Color c = FinalColor(alpha);
  if (c.a <= 0) return;
  const double width = std::max(1.0, thickness * map.sx);
  const double radius = std::min(r.width, r.height) / 2;
  plat::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  plat::Color inner = c;
  inner.a = static_cast<float>(c.a * fill);
  ctx.renderer.FillCircle(centre, radius, inner);
  // The line is centred on the given radius, so half its width comes off: radius 50 and width 10
  // cover 40 to 50.
  ctx.renderer.DrawCircle(centre, radius - width / 2, width, c);
}
