#include "aiming/PowBarArt.h"

#include <algorithm>
#include <cmath>

#include "aiming/AimingUI.h"
#include "aiming/GP_PowCtl.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeCanvas.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Sprite.h"

using plat::Color;
using plat::ShapeCanvas;

namespace {

constexpr int kW = int(AimingUI::kBarWidth), kH = int(AimingUI::kBarHeight);
constexpr double kInset = PowBarArt::kInset;
constexpr double kGrooveRadius = 20;

double Smooth(double e0, double e1, double x) {
  double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

Color Scale(Color c, double k) {
  return {float(std::clamp(c.r * k, 0.0, 1.0)), float(std::clamp(c.g * k, 0.0, 1.0)),
          float(std::clamp(c.b * k, 0.0, 1.0)), c.a};
}

double Groove(double x, double y) {
  return ShapeCanvas::RoundBox(x, y, kW / 2.0, kH / 2.0, kW / 2.0 - kInset, kH / 2.0 - kInset,
                               kGrooveRadius);
}

void PaintRest(ShapeCanvas& c) {
  const double cx = kW / 2.0, cy = kH / 2.0;
  auto body = [&](double x, double y) {
    return ShapeCanvas::RoundBox(x, y, cx, cy, cx - 5, cy - 5, 38);
  };
  // A soft shadow around it, so the rest stands apart from a wooden rail behind it.
  c.Shape([&](double x, double y) { return body(x - 1, y - 2) - 3; },
          [](double, double) { return Color{0, 0, 0, 0.55f}; }, 6);
  // Walnut: grain running along the bar, a lit left edge and a shaded right one.
  c.Shape(body, [&](double x, double y) {
    double grain = 0.5 + 0.5 * std::sin(x * 0.55 + 2.2 * std::sin(y * 0.011 + x * 0.05) +
                                        0.8 * std::sin(y * 0.037));
    double fine = 0.5 + 0.5 * std::sin(x * 2.3 + y * 0.02);
    Color wood = ShapeCanvas::Mix(Color{0.30f, 0.16f, 0.08f, 1}, Color{0.45f, 0.26f, 0.13f, 1},
                                  0.65 * grain + 0.35 * fine);
    double edge = 1 - Smooth(0, 10, -body(x, y));
    double side = x < cx ? 0.35 : -0.45;
    double top = y < cy ? 0.1 : -0.1;
    return Scale(wood, 1 + edge * (side + top));
  });
  // A dark seam at its edge.
  c.Shape([&](double x, double y) { return std::fabs(body(x, y) + 0.8) - 0.8; },
          [](double, double) { return Color{0.10f, 0.05f, 0.02f, 0.9f}; });
  // The felt groove, shadowed under its upper and left walls.
  c.Shape(Groove, [&](double x, double y) {
    double wall = Smooth(0, 16, -Groove(x, y));
    double under = 0.55 + 0.45 * std::min(Smooth(kInset, kInset + 26, x), Smooth(kInset, kInset + 30, y));
    double fibre = 0.94 + 0.06 * std::sin(x * 7.1 + std::sin(y * 3.3) * 2);
    return Scale(Color{0.06f, 0.20f, 0.14f, 1}, (0.6 + 0.4 * wall) * under * fibre);
  });
  // A thin lit lip along the groove's lower right edge.
  c.Shape([&](double x, double y) { return std::fabs(Groove(x, y) - 1.2) - 0.9; },
          [&](double x, double y) {
            double lit = Smooth(cx - 10, cx + 30, x) * 0.5 + Smooth(cy, kH, y) * 0.5;
            return Color{0.85f, 0.65f, 0.42f, float(0.15 + 0.35 * lit)};
          });
  // Brass marks on both rails at each quarter of the groove; the last one red.
  for (int q = 1; q <= 4; ++q) {
    double my = kInset + (kH - 2 * kInset) * q / 4.0 - (q == 4 ? 14 : 0);
    Color metal = q == 4 ? Color{0.80f, 0.16f, 0.12f, 1} : Color{0.86f, 0.70f, 0.36f, 1};
    for (double mx : {(kInset + 5) / 2, kW - (kInset + 5) / 2}) {
      c.Shape([&](double x, double y) { return ShapeCanvas::RoundBox(x, y, mx, my, 6, 3.2, 3); },
              [&](double, double y) { return Scale(metal, y < my ? 1.25 : 0.8); });
    }
  }
}

void PaintHeat(ShapeCanvas& c) {
  const double w = c.w, h = c.h;
  // The label's colours at the middle of their quarters, blended between.
  const Color stops[] = {GP_PowCtl::PowColor(0.125), GP_PowCtl::PowColor(0.375),
                         GP_PowCtl::PowColor(0.625), GP_PowCtl::PowColor(0.875)};
  c.Shape(
      [&](double x, double y) {
        return ShapeCanvas::RoundBox(x, y, w / 2, h / 2, w / 2, h / 2, kGrooveRadius - 2);
      },
      [&](double x, double y) {
        double t = std::clamp((y / h - 0.125) / 0.25, 0.0, 3.0);
        int i = std::min(int(t), 2);
        Color col = ShapeCanvas::Mix(stops[i], stops[i + 1], t - i);
        // Round across like a cylinder lit from the left, with a glossy streak.
        double u = (x / w) * 2 - 1;
        double round = std::sqrt(std::max(0.0, 1 - u * u));
        double streak = std::exp(-std::pow((u + 0.35) / 0.18, 2));
        col = Scale(col, 0.5 + 0.4 * round);
        col = ShapeCanvas::Mix(col, Color::White(), 0.3 * streak);
        col.a = float(0.24 + 0.2 * round);
        return col;
      });
}

std::shared_ptr<plat::Sprite> Make(plat::Renderer& r, const char* name, int w, int h,
                                   void (*paint)(ShapeCanvas&)) {
  auto tex = r.textures().GetOrCreate(name, [&] {
    ShapeCanvas c(w, h);
    paint(c);
    return c.Upload(r);
  });
  return plat::Sprite::Make(tex);
}

}  // namespace

std::shared_ptr<plat::Sprite> PowBarArt::Rest(plat::Renderer& r) {
  return Make(r, "pow_rest", kW, kH, PaintRest);
}

std::shared_ptr<plat::Sprite> PowBarArt::Heat(plat::Renderer& r) {
  return Make(r, "pow_heat", kW - int(2 * kInset), kH - int(2 * kInset), PaintHeat);
}
