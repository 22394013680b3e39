#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"

namespace plat {
namespace {

TextStyle StyleFor(const Text& t, double ppu, int wrapPx) {
  TextStyle st;
  st.size = std::max(1, int(std::lround(t.fontSize * ppu)));
  st.color = t.color;
  st.align = t.align;
  st.wrapWidth = wrapPx;
  st.outline = t.outline > 0 ? std::max(1, int(std::lround(t.outline * ppu))) : 0;
  st.outlineColor = t.outlineColor;
  st.shadow = t.shadow;
  st.shadowColor = t.shadowColor;
  st.shadowOffset = std::max(1, int(std::lround(3 * ppu)));
  st.bold = t.bold;
  return st;
}

}  // namespace

void Text::Draw(UiDrawContext& ctx, const UiMapping& map, Rect r, float alpha) {
  if (!prepared.empty()) {
    // At the unscaled size, which a popping or pressed text is also made at.
    TextStyle st = StyleFor(*this, std::isfinite(map.scale) && map.scale > 0 ? map.sy / map.scale : map.sy, 0);
    if (st.size != preparedSize_ && ctx.text.Render(prepared, st)) preparedSize_ = st.size;
  }
  Color c = FinalColor(alpha);
  if (text.empty() || c.a <= 0.002f || r.width <= 0) return;
  // A text grown or shrunk by its element's scale (an effect popping up, a pressed button) is
  // made once at its unscaled size and the copy scaled, not made again at every size it passes
  // through; above its unscaled size it is made at the next eighth of an octave, so that it is
  // never enlarged by more than that.
  const double k = map.scale;
  const bool scaled =
      ctx.renderer.keepPictures() && std::isfinite(k) && k > 0 && std::fabs(k - 1) > 1e-9;
  double made = 1;  // the size the texture is made at, relative to the unscaled size
  if (scaled && k > 1) made = std::pow(2.0, std::ceil(std::log2(k) * 8 - 1e-9) / 8);
  const double ppu = scaled ? map.sy / k * made : map.sy;
  const double toScreen = scaled ? k / made : 1;  // texture pixels to screen pixels
  TextStyle st = StyleFor(*this, ppu, wrap ? std::max(1, int(r.width / toScreen)) : 0);
  // The colour is baked into the cached texture; the state tint and opacity are applied on top.
  st.color = {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, 1};
  auto tex = ctx.text.Render(text, st);
  if (!tex) return;
  // Fitted texts keep a small margin from their rectangle's sides (button edges).
  const double room = r.width * 0.92 / toScreen;  // in the texture's pixels
  if (shrinkToFit && !wrap && tex->width() > room) {
    // Shrunk by the overflow (a little more, as sizes are whole pixels), never below a third.
    const double scale = std::max(room / tex->width(), 1.0 / 3);
    st.size = std::max(1, int(std::floor(st.size * scale)));
    if (st.outline > 0) st.outline = std::max(1, int(std::lround(st.outline * scale)));
    if (auto smaller = ctx.text.Render(text, st)) tex = smaller;
  }
  double w = tex->width() * toScreen, h = tex->height() * toScreen;
  if (w < 0.5 || h < 0.5) return;
  double x = align == TextAlign::Left     ? r.x
             : align == TextAlign::Center ? r.x + (r.width - w) / 2
                                          : r.x + r.width - w;
  double y = valign == VAlign::Top      ? r.y
             : valign == VAlign::Middle ? r.y + (r.height - h) / 2
                                        : r.y + r.height - h;
  if (!scaled) {
    x = std::round(x);
    y = std::round(y);
  }
  ctx.renderer.DrawSprite(*tex, {x, y, w, h}, 0, {1, 1, 1, color.a * stateTint.a * alpha});
}

double Text::MeasurePrefix(TextRenderer& tr, const std::string& shown, size_t bytes,
                           double ppu) const {
  if (bytes == 0 || shown.empty()) return 0;
  TextStyle st = StyleFor(*this, ppu, 0);
  return tr.Measure(shown.substr(0, std::min(bytes, shown.size())), st).x / ppu;
}

}  // namespace plat
