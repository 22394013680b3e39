/*
 * Draws an image either straight to the target or through a kept picture. Draw makes that choice,
 * and DrawDirect does the painting in both cases, passing sliced and filled images to their own
 * methods. Those build vertex and index lists and send them to the renderer in one call. The kept
 * picture is released when the image is disabled or takes the straight path.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"

namespace plat {
namespace {

// Degrees clockwise on screen of the object's turn about z (counter-clockwise, y up).
double ScreenDegrees(const Transform& t) {
  Quat q = t.localRotation();
  return -2 * std::atan2(q.z, q.w) * 180 / M_PI;
}

// Appends two triangles that share the diagonal from top-left to bottom-right. Indices are offset
// by the vertices already present, so several quads can share one buffer.
void Quad(std::vector<Vertex>& v, std::vector<int>& idx, Rect r, Rect uv, Color c) {
  int b = int(v.size());
  v.push_back({{r.x, r.y}, c, {uv.x, uv.y}});
  v.push_back({{r.x + r.width, r.y}, c, {uv.x + uv.width, uv.y}});
  v.push_back({{r.x + r.width, r.y + r.height}, c, {uv.x + uv.width, uv.y + uv.height}});
  v.push_back({{r.x, r.y + r.height}, c, {uv.x, uv.y + uv.height}});
  for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(b + i);
}

}  // namespace

void Image::Draw(UiDrawContext& ctx, const UiMapping& map, Rect r, float alpha) {
  Color c = FinalColor(alpha);
  // Nearly transparent or empty images stop here, before the kept picture is touched.
  if (c.a <= 0.002f || r.width <= 0 || r.height <= 0) return;
  Texture* tex = sprite ? sprite->texture.get() : nullptr;
  double degrees = ScreenDegrees(transform());
  // A plain rectangle is one fast fill; a turned image would need a turned copy.
  if ((!tex && cornerRadius <= 0 && type != Type::Filled) || degrees != 0) {
    kept_.Release();
    return DrawDirect(ctx, map, r, c, degrees);
  }
  const Sprite* s = sprite.get();
  // Lists what shapes the picture apart from its rectangle and colour, which are passed to the
  // kept picture separately. A new property that alters the pixels has to be added here, or a
  // change to it would go unnoticed. Lengths are multiplied by the map's scale because the picture
  // is painted in screen pixels.
  KeptPicture::Key key{tex ? double(tex->version()) : 0,
                       double(type),
                       double(fillMethod),
                       fillOrigin ? 1.0 : 0.0,
                       fillAmount,
                       sliceScale * map.sx,
                       cornerRadius * map.sx,
                       preserveAspect ? 1.0 : 0.0,
                       s ? s->borderLeft : 0,
                       s ? s->borderBottom : 0,
                       s ? s->borderRight : 0,
                       s ? s->borderTop : 0,
                       s ? s->region.x : 0,
                       s ? s->region.y : 0,
                       s ? s->region.width : 0,
                       s ? s->region.height : 0};
  kept_.Draw(ctx.renderer, key, r, c,
             [&](Rect at, Color colour) { DrawDirect(ctx, map, at, colour, 0); });
}

void Image::OnDisable() { kept_.Release(); }

void Image::DrawDirect(UiDrawContext& ctx, const UiMapping& map, Rect r, Color c, double degrees) {
  Texture* tex = sprite ? sprite->texture.get() : nullptr;
  // Handled before the texture test because DrawFilled also works without a texture.
  if (type == Type::Filled) return DrawFilled(ctx, r, c);
  if (!tex) {
    if (cornerRadius > 0)
      ctx.renderer.FillRoundedRect(r, cornerRadius * map.sx, c);
    else
      ctx.renderer.FillRect(r, c);
    return;
  }
  if (type == Type::Sliced) return DrawSliced(ctx, r, map.sx * sliceScale, c);
  if (preserveAspect && tex->height() > 0) {
    double aspect = double(tex->width()) / tex->height();
    // Fits the largest centred rectangle: a 200×100 texture in a 100×100 area has aspect 2, giving
    // w = 100, h = 50 and a 25 pixel margin above and below.
    double w = std::min(r.width, r.height * aspect), h = w / aspect;
    r = {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
  }
  if (sprite->region.width > 0 && sprite->region.height > 0) {
    // A cell of a sheet: one quad with the cell's texture coordinates.
    const Rect& g = sprite->region;
    std::vector<Vertex> v;
    std::vector<int> idx;
    Quad(v, idx, r, {g.x / tex->width(), g.y / tex->height(), g.width / tex->width(),
                     g.height / tex->height()}, c);
    ctx.renderer.DrawGeometry(tex, v, idx);
    return;
  }
  ctx.renderer.DrawSprite(*tex, r, degrees, c);
}

void Image::DrawSliced(UiDrawContext& ctx, Rect r, double scale, Color c) {
  const Texture& t = *sprite->texture;
  double tw = t.width(), th = t.height();
  // Border sizes on screen; shrunk evenly when the rectangle is smaller than both borders.
  double l = sprite->borderLeft * scale, rt = sprite->borderRight * scale;
  double tp = sprite->borderTop * scale, bt = sprite->borderBottom * scale;
  // Borders of 20 + 20 in a width of 30 shrink by 0.75 to 15 each, so the corners meet instead of
  // overlapping. The positive sum also keeps the division valid.
  if (l + rt > r.width && l + rt > 0) {
    double k = r.width / (l + rt);
    l *= k;
    rt *= k;
  }
  if (tp + bt > r.height && tp + bt > 0) {
    double k = r.height / (tp + bt);
    tp *= k;
    bt *= k;
  }
  // Slice edges on whole pixels: the software rasteriser leaves a one-pixel gap between two
  // quads that meet inside a pixel.
  const double xs[4] = {std::round(r.x), std::round(r.x + l), std::round(r.x + r.width - rt),
                        std::round(r.x + r.width)};
  const double ys[4] = {std::round(r.y), std::round(r.y + tp), std::round(r.y + r.height - bt),
                        std::round(r.y + r.height)};
  // Texture coordinates use the unshrunk borders, so squeezed corners still show their whole
  // artwork.
  const double us[4] = {0, sprite->borderLeft / tw, 1 - sprite->borderRight / tw, 1};
  const double vs[4] = {0, sprite->borderTop / th, 1 - sprite->borderBottom / th, 1};
  std::vector<Vertex> v;
  std::vector<int> idx;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      Rect q{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      // The middle slice vanishes when the borders take up the full length, and rounding can empty
      // others.
      if (q.width <= 0 || q.height <= 0) continue;
      Quad(v, idx, q, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c);
    }
  ctx.renderer.DrawGeometry(&t, v, idx);
}

void Image::DrawFilled(UiDrawContext& ctx, Rect r, Color c) {
  double f = std::clamp(fillAmount, 0.0, 1.0);
  if (f <= 0) return;
  const Texture* tex = sprite ? sprite->texture.get() : nullptr;
  std::vector<Vertex> v;
  std::vector<int> idx;
  if (fillMethod == FillMethod::Horizontal) {
    // The texture is cropped along with the rectangle, not squeezed. With f = 0.25, a width of 200
    // and filling from the right, the quad is 50 wide, starts 150 in and reads u from 0.75 to 1.
    double w = r.width * f;
    double x = fillOrigin ? r.x : r.x + r.width - w;
    double u0 = fillOrigin ? 0 : 1 - f;
    Quad(v, idx, {x, r.y, w, r.height}, {u0, 0, f, 1}, c);
  } else if (fillMethod == FillMethod::Vertical) {
    double h = r.height * f;
    double y = fillOrigin ? r.y + r.height - h : r.y;  // from the bottom on screen
    double v0 = fillOrigin ? 1 - f : 0;
    Quad(v, idx, {r.x, y, r.width, h}, {0, v0, 1, f}, c);
  } else {
    // A fan from the centre, clockwise from the top, over f of a full turn.
    Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    // Finer steps for larger fills: a quarter turn takes 16, a full turn 64, and tiny fills still
    // get 2.
    int steps = std::max(2, int(64 * f));
    v.push_back({centre, c, {0.5, 0.5}});
    for (int i = 0; i <= steps; ++i) {
      double a = 2 * M_PI * f * i / steps * (fillOrigin ? 1 : -1);
      // Project the direction onto the rectangle's border (a square fill, as sprites are).
      double dx = std::sin(a), dy = -std::cos(a);
      // Scales the longer component to 1, which lands on the border: at 45 degrees both become 1
      // in size and uv is (1, 0), the top-right corner.
      double k = 1 / std::max(std::fabs(dx), std::fabs(dy));
      Vec2 uv{0.5 + dx * k / 2, 0.5 + dy * k / 2};
      v.push_back({{r.x + uv.x * r.width, r.y + uv.y * r.height}, c, uv});
      // Vertex 0 is the centre and rim point i is vertex i + 1, so a triangle needs the previous
      // rim point and is possible only from the second one on.
      if (i > 0) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
      }
    }
  }
  ctx.renderer.DrawGeometry(tex, v, idx);
}

}  // namespace plat
