#include "aiming/ClubsImage.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"

using plat::Color;
using plat::Vec2;

namespace {

// Counter-clockwise turn of an object about z, in radians.
double ZAngle(const plat::GameObject& o) {
  plat::Quat q = o.transform().localRotation();
  return 2 * std::atan2(q.z, q.w);
}

Color Shade(Color c, float k, float alpha) { return {c.r * k, c.g * k, c.b * k, c.a * alpha}; }

}  // namespace

ClubsLook ClubsImage::LookOf(int id) {
  // Each cue gets its own wood, joint metal and wrap; ids past the table cycle the palette.
  static const ClubsLook looks[] = {
      {{0.93f, 0.84f, 0.66f, 1}, {0.80f, 0.80f, 0.82f, 1}, {0.16f, 0.16f, 0.18f, 1},
       {0.30f, 0.30f, 0.33f, 1}, {0.42f, 0.24f, 0.11f, 1}, 0},
      {{0.95f, 0.88f, 0.72f, 1}, {0.90f, 0.75f, 0.30f, 1}, {0.10f, 0.28f, 0.55f, 1},
       {0.85f, 0.85f, 0.90f, 1}, {0.12f, 0.12f, 0.20f, 1}, 4},
      {{0.90f, 0.78f, 0.58f, 1}, {0.85f, 0.85f, 0.88f, 1}, {0.60f, 0.08f, 0.10f, 1},
       {0.10f, 0.05f, 0.05f, 1}, {0.30f, 0.05f, 0.06f, 1}, 6},
      {{0.96f, 0.90f, 0.78f, 1}, {0.95f, 0.80f, 0.25f, 1}, {0.08f, 0.40f, 0.22f, 1},
       {0.90f, 0.80f, 0.30f, 1}, {0.05f, 0.20f, 0.10f, 1}, 3},
      {{0.82f, 0.66f, 0.45f, 1}, {0.75f, 0.75f, 0.80f, 1}, {0.35f, 0.12f, 0.50f, 1},
       {0.75f, 0.60f, 0.90f, 1}, {0.15f, 0.05f, 0.22f, 1}, 8},
      {{0.97f, 0.93f, 0.84f, 1}, {0.95f, 0.70f, 0.20f, 1}, {0.05f, 0.05f, 0.05f, 1},
       {0.95f, 0.70f, 0.20f, 1}, {0.55f, 0.10f, 0.05f, 1}, 5},
      {{0.88f, 0.72f, 0.50f, 1}, {0.92f, 0.92f, 0.95f, 1}, {0.85f, 0.45f, 0.05f, 1},
       {0.20f, 0.10f, 0.02f, 1}, {0.10f, 0.10f, 0.10f, 1}, 7},
      {{0.98f, 0.95f, 0.88f, 1}, {1.00f, 0.84f, 0.30f, 1}, {0.75f, 0.62f, 0.15f, 1},
       {1.00f, 0.95f, 0.60f, 1}, {0.95f, 0.95f, 0.95f, 1}, 10},
  };
  constexpr int n = sizeof(looks) / sizeof(looks[0]);
  int i = ((id % n) + n) % n, cycle = (id - i) / n;
  ClubsLook look = looks[i];
  if (cycle != 0) {
    // Later cues reuse a palette with its wrap and stripe colours swapped and more stripes.
    if (cycle % 2) std::swap(look.wrap, look.wrapStripe);
    look.wrapStripes += 2 * std::abs(cycle) + 1;
  }
  return look;
}

Vec2 ClubsImage::ToScreen(Vec2 local) const {
  const plat::RectTransform* rt = rectTransform();
  if (!rt) return local;
  Vec2 p = rt->Mapping().ToScreen(local);
  // Innermost first: this element turns about its own pivot, then each parent about its pivot.
  for (const plat::GameObject* o = &gameObject(); o; o = o->parent()) {
    auto* ort = o->GetComponent<plat::RectTransform>();
    if (!ort) continue;
    double a = ZAngle(*o);
    if (std::abs(a) < 1e-12) continue;
    Vec2 c = ort->Mapping().origin;
    double dx = p.x - c.x, dy = p.y - c.y;
    // Screen y points down: a counter-clockwise turn on screen.
    p = {c.x + dx * std::cos(a) + dy * std::sin(a), c.y - dx * std::sin(a) + dy * std::cos(a)};
  }
  return p;
}

void ClubsImage::Draw(plat::UiDrawContext& ctx, const plat::UiMapping&, plat::Rect, float alpha) {
  const plat::RectTransform* rt = rectTransform();
  if (!rt) return;
  Color tint = FinalColor(alpha);
  if (tint.a <= 0.002f) return;
  plat::Rect r = rt->rect();
  double len = r.width, h = r.height;
  double x0 = r.x, yMid = r.y + h / 2;
  // A band of the cue from fraction a to b of its length (0: butt, 1: tip), tapering from the
  // full thickness at the butt to 60 % at the tip.
  auto band = [&](double a, double b, Color c) {
    auto half = [&](double t) { return h / 2 * (1.0 - 0.4 * t); };
    std::vector<Vec2> pts = {ToScreen({x0 + len * a, yMid - half(a)}),
                             ToScreen({x0 + len * b, yMid - half(b)}),
                             ToScreen({x0 + len * b, yMid + half(b)}),
                             ToScreen({x0 + len * a, yMid + half(a)})};
    ctx.renderer.FillPolygon(pts, {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
  };
  band(0.0, 0.02, Shade(look.butt, 0.6f, 1));  // bumper
  band(0.02, 0.22, look.butt);
  band(0.22, 0.45, look.wrap);
  if (look.wrapStripes > 0) {
    double step = 0.23 / (look.wrapStripes * 2);
    for (int i = 0; i < look.wrapStripes; ++i) {
      double a = 0.22 + step * (2 * i + 0.5);
      band(a, a + step, look.wrapStripe);
    }
  }
  band(0.45, 0.48, look.joint);
  band(0.48, 0.955, look.shaft);
  band(0.955, 0.975, {0.97f, 0.97f, 0.95f, 1});  // ferrule
  band(0.975, 1.0, {0.25f, 0.45f, 0.75f, 1});    // chalked tip
  // A highlight along the upper edge gives the shaft some roundness.
  Vec2 a = ToScreen({x0 + len * 0.02, yMid + h * 0.22});
  Vec2 b = ToScreen({x0 + len * 0.95, yMid + h * 0.12});
  double stroke = std::max(1.0, h * 0.12 * rt->Mapping().sx);
  ctx.renderer.DrawLine(a, b, stroke, {1, 1, 1, 0.25f * tint.a});
}
