#include "presentation/BallPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

using namespace plat;

namespace {

constexpr int kGlyphSize = 64;
const double kStripeHalf = std::sin(35.0 * M_PI / 180.0);  // band: |z| below this
const double kDiscAngle = 0.50;                            // number disc, radians from the pole
const double kDiscCos = std::cos(kDiscAngle);
const double kGlyphHalf = std::sin(kDiscAngle) * 0.86;     // glyph box half-size on the disc
const double kDotCos = std::cos(0.17);                     // cue-ball dots
const Vec3 kLight = Vec3{-0.42, 0.55, 0.72}.Normalized();  // view space: x right, y up, z out
const Vec3 kHalf = (kLight + Vec3{0, 0, 1}).Normalized();
const Vec3 kBounce{0.03, 0.22, 0.19};  // cloth-coloured light from below

// 3×5 digits for when no font is available.
constexpr const char* kPixelDigits[10] = {
    "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
    "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"};

double Smooth(double x) {  // 0 below -0.5, 1 above 0.5, smooth between
  double t = std::clamp(x + 0.5, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

Vec3 Mix(Vec3 a, Vec3 b, double t) { return a + (b - a) * t; }

}  // namespace

double BallPainter::Glyph::Sample(double u, double v) const {
  if (size == 0 || u < 0 || v < 0 || u >= 1 || v >= 1) return 0;
  double fx = u * size - 0.5, fy = v * size - 0.5;
  int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  double tx = fx - x0, ty = fy - y0;
  auto at = [&](int x, int y) {
    return (x < 0 || y < 0 || x >= size || y >= size) ? 0.0 : double(alpha[y * size + x]);
  };
  double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
  double bot = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
  return top + (bot - top) * ty;
}

BallPainter::BallPainter(std::string fontPath)
    : fontPath_(fontPath.empty() ? Font::FindDefaultPath() : std::move(fontPath)) {}

BallPainter::~BallPainter() = default;

const BallPainter::Glyph& BallPainter::GlyphFor(int number) const {
  if (auto it = glyphs_.find(number); it != glyphs_.end()) return it->second;
  Glyph g;
  g.size = kGlyphSize;
  g.alpha.assign(kGlyphSize * kGlyphSize, 0.f);
  std::string text = std::to_string(number);
  SDL_Surface* s = nullptr;
  if (auto font = Font::Open(fontPath_, 96, 0, true)) s = font->Render(text, Color::White());
  if (s) {
    // Fit the ink box of the rendered number into the glyph square, keeping its shape.
    SDL_LockSurface(s);
    auto a = [&](int x, int y) {
      return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3] / 255.0;
    };
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        if (a(x, y) > 0.05) {
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    if (x1 >= x0) {
      double bw = x1 - x0 + 1, bh = y1 - y0 + 1;
      double scale = std::min(0.80 * kGlyphSize / bh, 0.94 * kGlyphSize / bw);  // px per src px
      double cx = (x0 + x1 + 1) * 0.5, cy = (y0 + y1 + 1) * 0.5;
      for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x) {
          // Box-filter the source area under this glyph pixel.
          double sx0 = cx + (x - kGlyphSize / 2.0) / scale,
                 sy0 = cy + (y - kGlyphSize / 2.0) / scale;
          double step = 1 / scale, sum = 0;
          int n = 0;
          for (double sy = sy0; sy < sy0 + step; sy += std::max(step / 3, 0.34))
            for (double sx = sx0; sx < sx0 + step; sx += std::max(step / 3, 0.34), ++n) {
              int ix = int(sx), iy = int(sy);
              if (ix >= 0 && iy >= 0 && ix < s->w && iy < s->h) sum += a(ix, iy);
            }
          g.alpha[y * kGlyphSize + x] = n ? float(sum / n) : 0.f;
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
  } else {
    // Built-in pixel digits, centred, 3×5 cells per digit with a one-cell gap.
    int digits = int(text.size());
    double cell = std::min(0.80 * kGlyphSize / 5, 0.94 * kGlyphSize / (digits * 4 - 1));
    double left = (kGlyphSize - cell * (digits * 4 - 1)) / 2, top = (kGlyphSize - cell * 5) / 2;
    for (int y = 0; y < kGlyphSize; ++y)
      for (int x = 0; x < kGlyphSize; ++x) {
        int cx = int(std::floor((x + 0.5 - left) / cell)),
            cy = int(std::floor((y + 0.5 - top) / cell));
        int d = cx / 4, col = cx % 4;
        if (cx < 0 || cy < 0 || cy >= 5 || d >= digits || col == 3) continue;
        if (kPixelDigits[text[d] - '0'][cy * 3 + col] == '1') g.alpha[y * kGlyphSize + x] = 1.f;
      }
  }
  return glyphs_.emplace(number, std::move(g)).first->second;
}

Quat BallPainter::ShownOrientation(const BallLook& look, Quat orientation) {
  Quat q = orientation.Normalized();
  if (look.pattern != BallPattern::Stripe) return q;
  // World: x right, y toward the camera, z up the screen. The band is symmetric about its
  // axis, so the axis is taken on the camera's side.
  Vec3 axis = q.Rotate({0, 0, 1});
  if (axis.y < 0) axis = axis * -1.0;
  double across = std::hypot(axis.x, axis.z);
  double tilt = std::atan2(axis.y, across);
  if (tilt <= kStripeMaxTilt) return q;
  // Beyond the limit the shown tilt falls back linearly to 0 when the axis faces the camera;
  // there the band lies flat across, which is also where an axis turning over the top meets
  // itself, so a rolling stripe never jumps.
  double shown = kStripeMaxTilt * (M_PI / 2 - tilt) / (M_PI / 2 - kStripeMaxTilt);
  // Facing the camera exactly, the axis gives no direction: the number poles' does (they lie
  // flat then), which is where a ball rolled over from rest arrives.
  Vec3 dir = across > 1e-9 ? Vec3{axis.x / across, 0, axis.z / across}
                           : Vec3{q.Rotate({0, 1, 0}).x, 0, q.Rotate({0, 1, 0}).z}.Normalized();
  if (dir.SqrLength() < 0.5) dir = {1, 0, 0};
  Vec3 target{dir.x * std::cos(shown), std::sin(shown), dir.z * std::cos(shown)};
  Vec3 turn = axis.Cross(target);
  double sinA = turn.Length();
  if (sinA < 1e-12) return q;
  Quat fix = Quat::AxisAngle(turn / sinA, std::atan2(sinA, axis.Dot(target)));
  return (fix * q).Normalized();
}

std::vector<uint8_t> BallPainter::Paint(const BallLook& look, Quat orientation, int size,
                                        double radius) const {
  std::vector<uint8_t> px(size_t(std::max(size, 0)) * std::max(size, 0) * 4, 0);
  if (size <= 0 || radius <= 0) return px;
  const Quat inv = ShownOrientation(look, orientation).Conjugate();
  const Vec3 white{0.97, 0.96, 0.92};
  const Vec3 ink{0.06, 0.06, 0.07};
  const Vec3 base{look.color.r, look.color.g, look.color.b};
  const Glyph* glyph = look.number > 0 ? &GlyphFor(look.number) : nullptr;
  const double c = size * 0.5, invRadius = 1 / radius;
  const double outer = (1 + 0.5 * invRadius) * (1 + 0.5 * invRadius);  // beyond: no coverage
  const double discEdge = 1 / std::sin(kDiscAngle), glyphScale = 1 / (2 * kGlyphHalf);

  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double dx = (x + 0.5 - c) * invRadius, dy = (y + 0.5 - c) * invRadius;
      double d2 = dx * dx + dy * dy;
      if (d2 >= outer) continue;
      double cover = std::clamp((1 - std::sqrt(d2)) * radius + 0.5, 0.0, 1.0);
      if (cover <= 0) continue;
      double nz = std::sqrt(1 - std::min(d2, 1.0));
      Vec3 view{dx, -dy, nz};              // x right, y up the screen, z toward the camera
      Vec3 world{view.x, view.z, view.y};  // top-down: camera along +y, screen up is +z
      Vec3 p = inv.Rotate(world);          // the same point in ball coordinates
      // Pixels per unit on the surface (inverse pixel width), for soft pattern edges.
      double sharp = radius * std::max(nz, 0.2);

      Vec3 col = base;
      if (look.pattern == BallPattern::Plain) {
        col = white;
        // Four red dots on ±x and ±y.
        double on = std::max(std::abs(p.x), std::abs(p.y));
        col = Mix(col, {0.80, 0.10, 0.12}, Smooth((on - kDotCos) * sharp / 0.17));
      } else if (look.pattern == BallPattern::Stripe) {
        col = Mix(white, base, Smooth((kStripeHalf - std::abs(p.z)) * sharp));
      }
      if (glyph) {
        double pole = std::abs(p.y);
        double disc = Smooth((pole - kDiscCos) * sharp * discEdge);
        if (disc > 0) {
          // Looking at the disc from outside, +x is to the right on +y and to the left on −y.
          double side = p.y >= 0 ? 1 : -1;
          double u = 0.5 + side * p.x * glyphScale, v = 0.5 - p.z * glyphScale;
          Vec3 discCol = Mix(white, ink, glyph->Sample(u, v));
          col = Mix(col, discCol, disc);
        }
      }

      // Light: ambient plus diffuse, a tight specular highlight and a broad sheen.
      double diff = std::max(0.0, view.Dot(kLight));
      double nh = std::max(0.0, view.Dot(kHalf));
      // Powers by multiplication: nh^70 and nh^9 (std::pow dominated the cost of a ball).
      double n2 = nh * nh, n4 = n2 * n2, n8 = n4 * n4, n64 = n8 * n8;
      n64 *= n64;
      n64 *= n64;
      double specular = 0.85 * n64 * n4 * n2 + 0.10 * n8 * nh;
      double edge = 1 - nz;
      double rim = 1 - 0.18 * edge * edge * edge;  // slightly darker toward the rim
      double shade = (0.30 + 0.74 * diff) * rim;
      // Light bounced off the cloth tints the lower rim of the ball.
      double bounce = std::max(0.0, -view.y) * (1 - nz) * 0.5;
      Vec3 out = col * shade + kBounce * bounce + Vec3{1, 1, 1} * specular;
      size_t i = (size_t(y) * size + x) * 4;
      auto b = [](double v) { return uint8_t(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
      px[i] = b(out.x), px[i + 1] = b(out.y), px[i + 2] = b(out.z), px[i + 3] = b(cover);
    }
  return px;
}

std::vector<uint8_t> BallPainter::PaintShadow(int size, double radius) {
  // Light from the upper left: a wide soft shadow a little to the lower right of the contact
  // point, plus a darker core right under the ball. Alpha only (black pixels).
  std::vector<uint8_t> px(size_t(size) * size * 4, 0);
  const double c = size * 0.5;
  auto blob = [](double dx, double dy, double r) {
    double d2 = (dx * dx + dy * dy) / (r * r);
    return d2 >= 1 ? 0.0 : std::exp(-3.2 * d2) * (1 - d2);
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double fx = x + 0.5 - c, fy = y + 0.5 - c;
      double wide = 0.72 * blob(fx - radius * 0.16, fy - radius * 0.22, radius * 1.25);
      double core = 0.6 * blob(fx - radius * 0.05, fy - radius * 0.08, radius * 0.75);
      double a = 1 - (1 - wide) * (1 - core);
      px[(size_t(y) * size + x) * 4 + 3] = uint8_t(std::clamp(a, 0.0, 1.0) * 255 + 0.5);
    }
  return px;
}

void BallPainter::DrawShadow(Renderer& r, Vec2 center, double radius, float strength) {
  if (radius <= 0) return;
  // One unscaled copy of a shadow painted for this radius (scaled copies are slow in software).
  int size = 2 * int(std::ceil(radius * 1.45)) + 2;
  int key = int(std::lround(radius * 4));
  auto it = shadows_.find(key);
  if (it == shadows_.end() || !it->second->sdl()) {
    auto tex = Texture::FromPixels(r, size, size, PaintShadow(size, key / 4.0));
    if (!tex) return;
    if (shadows_.size() >= 64) shadows_.clear();
    it = shadows_.insert_or_assign(key, tex).first;
  }
  r.DrawSprite(*it->second,
               {std::round(center.x) - size / 2, std::round(center.y) - size / 2, double(size),
                double(size)},
               0, {1, 1, 1, std::clamp(strength, 0.f, 1.f)});
}

void BallPainter::DrawBall(Renderer& r, const BallLook& look, Quat orientation, Vec2 center,
                           double radius, Color tint) {
  if (radius <= 0) return;
  int size = 2 * int(std::ceil(radius)) + 2;
  double rq = std::round(radius * 4) / 4;  // radius in quarter pixels for the cache key
  Quat q = orientation.Normalized();
  if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
  auto k = [](double v) { return int(std::lround(v * 200)); };
  char key[160];
  std::snprintf(key, sizeof key, "%d|%.3f,%.3f,%.3f|%d|%.2f|%d,%d,%d,%d", int(look.pattern),
                look.color.r, look.color.g, look.color.b, look.number, rq, k(q.x), k(q.y), k(q.z),
                k(q.w));
  ++useClock_;
  auto it = cache_.find(key);
  if (it != cache_.end() && !it->second.texture->sdl()) {
    cache_.erase(it);  // painted for a renderer that is gone
    it = cache_.end();
  }
  if (it == cache_.end()) {
    Quat qq{k(q.x) / 200.0, k(q.y) / 200.0, k(q.z) / 200.0, k(q.w) / 200.0};
    auto pixels = Paint(look, qq, size, rq);
    Entry e;
    if (cache_.size() >= kCacheCapacity) {
      // Reuse the least recently used texture when it has the same size.
      auto old = std::min_element(cache_.begin(), cache_.end(), [](auto& a, auto& b) {
        return a.second.lastUse < b.second.lastUse;
      });
      if (old->second.size == size) e = old->second;
      cache_.erase(old);
    }
    if (!e.texture || !e.texture->sdl() || !e.texture->Update(pixels))
      e.texture = Texture::FromPixels(r, size, size, pixels, true);
    if (!e.texture) return;
    e.size = size;
    it = cache_.emplace(key, e).first;
  }
  it->second.lastUse = useClock_;
  r.DrawSprite(*it->second.texture,
               {std::round(center.x) - size / 2, std::round(center.y) - size / 2, double(size),
                double(size)},
               0, tint);
}

void BallPainter::Draw(Renderer& r, const BallLook& look, Quat orientation, Vec2 center,
                       double radius) {
  DrawShadow(r, center, radius);
  DrawBall(r, look, orientation, center, radius);
}
