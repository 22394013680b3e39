/*
 * Computes small RGBA pictures pixel by pixel on the CPU and turns them into textures. Each public
 * method asks the renderer's texture cache for a name and passes along a lambda that fills a pixel
 * buffer and uploads it through Texture::FromPixels. Pictures with parameters put size, colours
 * and seed into the name, so different arguments lead to different entries. The noise depends on
 * pixel coordinates and seed alone, so the same arguments give the same pixels.
 */
#include "platform/render/GeneratedArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"

namespace plat {
namespace {

uint8_t Byte(double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

// The index counts pixels, not bytes, so the buffer needs at least (i + 1) * 4 bytes.
void Put(std::vector<uint8_t>& px, int i, double r, double g, double b, double a) {
  px[i * 4 + 0] = Byte(r);
  px[i * 4 + 1] = Byte(g);
  px[i * 4 + 2] = Byte(b);
  px[i * 4 + 3] = Byte(a);
}

// Small integer hash giving deterministic noise in [0,1).
double Hash(uint32_t x, uint32_t y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so large coordinates and negative ones cast to
  // unsigned are valid input.
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Keeps 24 bits and divides by 2^24, so the largest result is just under 1.
  return (h & 0xffffff) / double(0x1000000);
}

// Smooth value noise on a grid of `cell` pixels.
double ValueNoise(double x, double y, double cell, uint32_t seed) {
  double fx = x / cell, fy = y / cell;
  // Floor, not a plain cast, keeps cells even below zero: -0.5 falls in cell -1 with a remainder
  // of 0.5.
  int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  double tx = fx - ix, ty = fy - iy;
  // Flattens the slope at cell borders so the grid shows no creases; 0.25 becomes 0.15625.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto h = [&](int a, int b) { return Hash(uint32_t(a), uint32_t(b), seed); };
  double top = h(ix, iy) + (h(ix + 1, iy) - h(ix, iy)) * tx;
  double bot = h(ix, iy + 1) + (h(ix + 1, iy + 1) - h(ix, iy + 1)) * tx;
  return top + (bot - top) * ty;
}

}  // namespace

std::shared_ptr<Texture> GeneratedArt::SoftDot(Renderer& r) {
  return r.textures().GetOrCreate("gen/softdot", [&r] {
    const int n = 64;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Samples pixel centres on a -1..1 scale: x = 0 gives -0.984 and x = 63 gives +0.984, so
        // the dot is symmetrical.
        double dx = (x + 0.5) / n * 2 - 1, dy = (y + 0.5) / n * 2 - 1;
        double d2 = dx * dx + dy * dy;
        double a = d2 >= 1 ? 0 : std::exp(-3.2 * d2) * (1 - d2);  // gaussian, zero at the rim
        Put(px, y * n + x, 1, 1, 1, a);
      }
    auto t = Texture::FromPixels(r, n, n, px);
    if (t) t->SetSmooth(true);
    return t;
  });
}

std::shared_ptr<Texture> GeneratedArt::Dash(Renderer& r) {
  return r.textures().GetOrCreate("gen/dash", [&r] {
    const int w = 32, h = 16;
    std::vector<uint8_t> px(w * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Capsule from x 3..17, half-height 5; coverage from the distance to its edge.
        double cx = std::clamp(x + 0.5, 8.0, 14.0), cy = h / 2.0;
        // Distance to the segment from x 8 to 14. Alpha is 1 up to 4.5 px away, 0.5 at 5 px and 0
        // from 5.5 px on, which softens the edge.
        double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        Put(px, y * w + x, 1, 1, 1, std::clamp(5.5 - d, 0.0, 1.0));
      }
    auto t = Texture::FromPixels(r, w, h, px);
    if (t) t->SetSmooth(true);
    return t;
  });
}

std::shared_ptr<Texture> GeneratedArt::Arrow(Renderer& r) {
  return r.textures().GetOrCreate("gen/arrow", [&r] {
    const int w = 32, h = 32;
    std::vector<uint8_t> px(w * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // A chevron ">" whose arms are 5 px thick, tip at x = 22.
        double fx = x + 0.5, fy = std::abs(y + 0.5 - h / 2.0);
        // Zero on an arm's centre line, for example at fx 12, fy 10. Dividing by the root of 2
        // turns the horizontal offset into the distance across a 45 degree arm.
        double d = std::abs((22 - fx) - fy) / std::sqrt(2.0);
        bool inside = fx <= 22 + 2 && fy <= 12 && fx >= 6;
        Put(px, y * w + x, 1, 1, 1, inside ? std::clamp(3.2 - d, 0.0, 1.0) : 0);
      }
    auto t = Texture::FromPixels(r, w, h, px);
    if (t) t->SetSmooth(true);
    return t;
  });
}

std::shared_ptr<Texture> GeneratedArt::Backdrop(Renderer& r, int width, int height, Color inner,
                                                Color outer) {
  char name[128];
  // Colours enter the name with three decimals, so closer ones share a texture. Alpha is left out
  // because the picture is written opaque.
  std::snprintf(name, sizeof name, "gen/backdrop/%dx%d/%.3f,%.3f,%.3f/%.3f,%.3f,%.3f", width,
                height, inner.r, inner.g, inner.b, outer.r, outer.g, outer.b);
  return r.textures().GetOrCreate(name, [&] {
    std::vector<uint8_t> px(size_t(width) * height * 4);
    double cx = width * 0.5, cy = height * 0.5, rad = std::hypot(cx, cy);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        double t = std::min(1.0, std::hypot(x + 0.5 - cx, y + 0.5 - cy) / rad);
        t = t * t * (3 - 2 * t);
        Put(px, y * width + x, inner.r + (outer.r - inner.r) * t, inner.g + (outer.g - inner.g) * t,
            inner.b + (outer.b - inner.b) * t, 1);
      }
    return Texture::FromPixels(r, width, height, px);
  });
}

std::shared_ptr<Texture> GeneratedArt::Felt(Renderer& r, int width, int height, Color base,
                                            uint32_t seed) {
  char name[96];
  std::snprintf(name, sizeof name, "gen/felt/%dx%d/%.3f,%.3f,%.3f/%u", width, height, base.r,
                base.g, base.b, seed);
  return r.textures().GetOrCreate(name, [&] {
    std::vector<uint8_t> px(size_t(width) * height * 4);
    // The light's centre sits above the middle, so the bottom corners lie beyond `rad` and come
    // out darker than the top ones, where light is 0.80.
    double cx = width * 0.5, cy = height * 0.45, rad = std::hypot(cx, cy);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        double fibre = Hash(uint32_t(x), uint32_t(y), seed) - 0.5;
        // The next seed keeps the 48-pixel clouds unrelated to the per-pixel fibres.
        double cloud = ValueNoise(x, y, 48, seed + 1) - 0.5;
        double light = 1.08 - 0.28 * std::pow(std::hypot(x - cx, y - cy) / rad, 2);
        double k = light * (1 + 0.045 * fibre + 0.06 * cloud);
        Put(px, y * width + x, base.r * k, base.g * k, base.b * k, 1);
      }
    return Texture::FromPixels(r, width, height, px);
  });
}

}  // namespace plat
