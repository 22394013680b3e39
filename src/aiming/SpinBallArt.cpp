#include "aiming/SpinBallArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "aiming/APW_AimingPointCtl.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Sprite.h"

namespace {

// How far the strike point may go, as a share of the picker's half-size.
constexpr double kMaxSpin = APW_AimingPointCtl::kMaxNormalised;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// A straight-alpha RGBA picture painted from the bottom up.
struct Canvas {
  int size;
  std::vector<double> r, g, b, a;
  explicit Canvas(int s) : size(s), r(s * s), g(s * s), b(s * s), a(s * s) {}
  void Over(int i, double cr, double cg, double cb, double cover) {
    if (cover <= 0) return;
    double na = cover + a[i] * (1 - cover);
    if (na <= 0) return;
    r[i] = (cr * cover + r[i] * a[i] * (1 - cover)) / na;
    g[i] = (cg * cover + g[i] * a[i] * (1 - cover)) / na;
    b[i] = (cb * cover + b[i] * a[i] * (1 - cover)) / na;
    a[i] = na;
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out(size_t(size) * size * 4);
    auto byte = [](double v) { return uint8_t(Clamp01(v) * 255 + 0.5); };
    for (int i = 0; i < size * size; ++i) {
      out[i * 4] = byte(r[i]), out[i * 4 + 1] = byte(g[i]), out[i * 4 + 2] = byte(b[i]);
      out[i * 4 + 3] = byte(a[i]);
    }
    return out;
  }
};

// Lighting of a sphere point seen face on: (x, y) in the unit disc, y down the screen.
struct Lit {
  double diffuse, shine;
};
Lit Light(double x, double y) {
  double z = std::sqrt(std::max(0.0, 1 - x * x - y * y));
  const double lx = -0.42, ly = -0.52, lz = 0.74;  // from the top left, toward the viewer
  double d = std::max(0.0, x * lx + y * ly + z * lz);
  // Reflection of the light about the normal, against the view direction (0, 0, 1).
  double rz = 2 * d * z - lz;
  return {d, std::pow(std::max(0.0, rz), 48)};
}

std::shared_ptr<plat::Sprite> Make(plat::Renderer& r, const char* name, int size,
                                   void (*paint)(Canvas&)) {
  auto tex = r.textures().GetOrCreate(name, [&] {
    Canvas c(size);
    paint(c);
    return plat::Texture::FromPixels(r, size, size, c.Bytes());
  });
  return plat::Sprite::Make(tex);
}

void PaintBall(Canvas& c) {
  const int S = c.size;
  // The ball fills its picture (the picker's rectangle is the ball), its centre in the middle.
  const double R = S * 0.47, cx = S * 0.5, cy = S * 0.5;
  const double maxRing = S * 0.5 * kMaxSpin;
  for (int py = 0; py < S; ++py) {
    for (int px = 0; px < S; ++px) {
      int i = py * S + px;
      double x = px + 0.5 - cx, y = py + 0.5 - cy;
      double d = std::hypot(x, y);
      // A soft shadow under the ball.
      double sd = std::hypot(x - S * 0.01, y - S * 0.018);
      c.Over(i, 0, 0, 0, 0.45 * Clamp01((R * 1.055 - sd) / (R * 0.08)));
      double cover = Clamp01(R - d + 0.5);
      if (cover <= 0) continue;
      double ux = x / R, uy = y / R;
      Lit l = Light(std::clamp(ux, -1.0, 1.0), std::clamp(uy, -1.0, 1.0));
      double rim = std::pow(Clamp01(d / R), 6);  // the edge turns away from the light
      double k = (0.30 + 0.70 * l.diffuse) * (1 - 0.25 * rim);
      double cr = 0.97 * k + 0.55 * l.shine, cg = 0.955 * k + 0.55 * l.shine, cb = 0.91 * k + 0.5 * l.shine;
      c.Over(i, cr, cg, cb, cover);
      // Guides: a crosshair, the centre ring and the ring at the strongest spin.
      double line = 0.0045 * S;
      double onCross = std::max(Clamp01(line - std::fabs(x) + 0.5), Clamp01(line - std::fabs(y) + 0.5));
      if (d > R * 0.9) onCross = 0;
      double ring = std::max(Clamp01(line - std::fabs(d - maxRing) + 0.5),
                             Clamp01(line * 0.8 - std::fabs(d - R * 0.4) + 0.5) * 0.7);
      c.Over(i, 0.32, 0.36, 0.42, 0.55 * std::max(onCross, ring));
    }
  }
}

void PaintPoint(Canvas& c) {
  const int S = c.size;
  const double R = S * 0.40, cx = S * 0.5, cy = S * 0.5;
  for (int py = 0; py < S; ++py) {
    for (int px = 0; px < S; ++px) {
      int i = py * S + px;
      double x = px + 0.5 - cx, y = py + 0.5 - cy, d = std::hypot(x, y);
      // A light ring around the dot so it shows on the ivory and on the guides.
      c.Over(i, 1, 1, 1, 0.85 * Clamp01(R * 1.22 - d + 0.5));
      double cover = Clamp01(R - d + 0.5);
      if (cover <= 0) continue;
      Lit l = Light(std::clamp(x / R, -1.0, 1.0), std::clamp(y / R, -1.0, 1.0));
      double k = 0.45 + 0.55 * l.diffuse;
      c.Over(i, 0.86 * k + 0.6 * l.shine, 0.07 * k + 0.6 * l.shine, 0.09 * k + 0.6 * l.shine, cover);
    }
  }
}

}  // namespace

std::shared_ptr<plat::Sprite> SpinBallArt::Ball(plat::Renderer& r) {
  return Make(r, "spin_ball", 256, PaintBall);
}

std::shared_ptr<plat::Sprite> SpinBallArt::Point(plat::Renderer& r) {
  return Make(r, "spin_point", 64, PaintPoint);
}
