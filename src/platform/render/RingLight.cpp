#include "platform/render/RingLight.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace plat {
namespace {

// A colour channel or opacity as the renderer turns it into a byte.
int Byte(float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

RingLight::RingLight() = default;
RingLight::~RingLight() = default;

void RingLight::Release() {
  texture_.reset();
  pixels_.clear();
  pixels_.shrink_to_fit();
}

template <class Shows, class Lit>
void RingLight::Paint(Renderer& r, Vec2 centre, double reach, const Shows& shows, const Lit& lit) {
  if (!(reach > 0) || !std::isfinite(reach) || !std::isfinite(centre.x) ||
      !std::isfinite(centre.y))
    return;
  int targetW = r.width(), targetH = r.height();
  if (SDL_Texture* target = SDL_GetRenderTarget(r.sdl()))
    SDL_QueryTexture(target, nullptr, nullptr, &targetW, &targetH);
  const int x0 = std::max(0, int(std::floor(centre.x - reach)));
  const int y0 = std::max(0, int(std::floor(centre.y - reach)));
  const int x1 = int(std::min(double(targetW), std::ceil(centre.x + reach)));
  const int y1 = int(std::min(double(targetH), std::ceil(centre.y + reach)));
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;
  // Only the tiles the shape reaches are painted and added (a thin ring leaves most of its
  // square dark): runs of lit tiles along each row of tiles, one copy per run.
  constexpr int kTile = 16;
  runs_.clear();
  for (int ty = 0; ty < h; ty += kTile) {
    const int th = std::min(kTile, h - ty);
    // Distances from the centre to the nearest and farthest point of a tile's pixel centres.
    const double ya = y0 + ty + 0.5 - centre.y, yb = ya + th - 1;
    const double dyMin = ya > 0 ? ya : (yb < 0 ? -yb : 0), dyMax = std::max(std::fabs(ya), std::fabs(yb));
    for (int tx = 0; tx < w; tx += kTile) {
      const int tw = std::min(kTile, w - tx);
      const double xa = x0 + tx + 0.5 - centre.x, xb = xa + tw - 1;
      const double dxMin = xa > 0 ? xa : (xb < 0 ? -xb : 0), dxMax = std::max(std::fabs(xa), std::fabs(xb));
      if (!shows(std::sqrt(dxMin * dxMin + dyMin * dyMin), std::sqrt(dxMax * dxMax + dyMax * dyMax)))
        continue;
      if (!runs_.empty() && runs_.back().y == ty && runs_.back().x + runs_.back().w == tx)
        runs_.back().w += tw;
      else
        runs_.push_back({tx, ty, tw, th});
    }
  }
  Renderer::ScreenPixels screen;
  if (r.OpenScreenPixels(&screen, {double(x0), double(y0), double(w), double(h)})) {
    // Added straight into the screen's pixels as SDL's additive copy would (each colour byte
    // summed and held at 255, alpha untouched), without the texture's two passes.
    for (const Run& run : runs_) {
      const int ya = std::max(y0 + run.y, screen.y0), yb = std::min(y0 + run.y + run.h, screen.y1);
      const int xa = std::max(x0 + run.x, screen.x0), xb = std::min(x0 + run.x + run.w, screen.x1);
      for (int y = ya; y < yb; ++y) {
        const double dy = y + 0.5 - centre.y;
        auto* px = reinterpret_cast<uint32_t*>(screen.pixels + size_t(y) * screen.pitch) + xa;
        for (int x = xa; x < xb; ++x, ++px) {
          const double dx = x + 0.5 - centre.x;
          uint8_t add[4] = {0, 0, 0, 0};
          lit(std::sqrt(dx * dx + dy * dy), add);
          if (!(add[0] | add[1] | add[2])) continue;
          uint32_t v = *px;
          for (int c = 0; c < 3; ++c) {
            const int sh = screen.shift[c];
            const uint32_t sum = std::min(255u, ((v >> sh) & 0xFFu) + add[c]);
            v = (v & ~(0xFFu << sh)) | (sum << sh);
          }
          *px = v;
        }
      }
    }
    r.CloseScreenPixels();
    if (texture_) Release();  // only drawing into a texture needs it
    return;
  }
  if (!texture_ || !texture_->sdl() || texture_->width() < w || texture_->height() < h) {
    // Grown to the largest square drawn so far, so that a growing ring makes it a few times.
    int tw = std::max(w, texture_ ? texture_->width() : 0);
    int th = std::max(h, texture_ ? texture_->height() : 0);
    texture_ = Texture::FromPixels(r, tw, th, std::vector<uint8_t>(size_t(tw) * th * 4, 0),
                                   /*streaming=*/true, /*opaque=*/true);
    if (!texture_) return;
  }
  pixels_.resize(size_t(w) * size_t(h) * 4);
  for (const Run& run : runs_)
    for (int y = run.y; y < run.y + run.h; ++y) {
      const double dy = y0 + y + 0.5 - centre.y;
      uint8_t* px = pixels_.data() + (size_t(y) * w + run.x) * 4;
      for (int x = run.x; x < run.x + run.w; ++x, px += 4) {
        const double dx = x0 + x + 0.5 - centre.x;
        lit(std::sqrt(dx * dx + dy * dy), px);
      }
    }
  for (const Run& run : runs_) {
    SDL_Rect part{run.x, run.y, run.w, run.h};
    if (SDL_UpdateTexture(texture_->sdl(), &part, pixels_.data() + (size_t(run.y) * w + run.x) * 4,
                          w * 4) != 0)
      return;
  }
  texture_->MarkChanged();
  for (const Run& run : runs_)
    r.DrawLight(*texture_, {double(run.x), double(run.y), double(run.w), double(run.h)},
                {double(x0 + run.x), double(y0 + run.y)});
}

void RingLight::DrawRings(Renderer& r, Vec2 centre, const std::vector<Band>& bands,
                          Color colour) {
  struct Lit {
    double inner, outer;
    int add[3];
  };
  std::vector<Lit> lit;
  double reach = 0;
  const int c[3] = {Byte(colour.r), Byte(colour.g), Byte(colour.b)};
  for (const Band& b : bands) {
    int a = Byte(b.opacity);
    if (a <= 0 || !(b.outer > b.inner) || !(b.outer > 0)) continue;
    // What a blended pixel of this colour at this opacity adds.
    lit.push_back({std::max(0.0, b.inner), b.outer, {c[0] * a / 255, c[1] * a / 255, c[2] * a / 255}});
    reach = std::max(reach, b.outer);
  }
  if (lit.empty()) return;
  if (r.signing()) {  // the rings' pixels follow from these alone
    r.Fold(&centre, sizeof centre);
    for (const Lit& l : lit) {
      const double v[4] = {l.inner, l.outer, double(l.add[0]), double(l.add[1] + 256 * l.add[2])};
      r.Fold(v, sizeof v);
    }
    return;
  }
  auto shows = [&](double nearest, double farthest) {
    for (const Lit& l : lit)
      if (farthest >= l.inner && nearest <= l.outer) return true;
    return false;
  };
  Paint(r, centre, reach, shows, [&](double d, uint8_t* px) {
    int sum[3] = {0, 0, 0};
    for (const Lit& l : lit)
      if (d >= l.inner && d <= l.outer)
        for (int i = 0; i < 3; ++i) sum[i] += l.add[i];
    px[0] = uint8_t(std::min(255, sum[0]));
    px[1] = uint8_t(std::min(255, sum[1]));
    px[2] = uint8_t(std::min(255, sum[2]));
    px[3] = 255;
  });
}

void RingLight::DrawDisc(Renderer& r, Vec2 centre, double radius, Color colour, float opacity) {
  const int a = Byte(opacity);
  if (a <= 0 || !(radius > 0)) return;
  const int c[3] = {Byte(colour.r), Byte(colour.g), Byte(colour.b)};
  if (r.signing()) {  // the disc's pixels follow from these alone
    const double v[6] = {centre.x, centre.y, radius, double(a), double(c[0]), double(c[1] + 256 * c[2])};
    r.Fold(v, sizeof v);
    return;
  }
  auto shows = [&](double nearest, double) { return nearest < radius; };
  Paint(r, centre, radius, shows, [&](double d, uint8_t* px) {
    // The opacity falls evenly to the rim, as it does across a fan of triangles.
    int at = d < radius ? int(a * (1 - d / radius)) : 0;
    px[0] = uint8_t(c[0] * at / 255);
    px[1] = uint8_t(c[1] * at / 255);
    px[2] = uint8_t(c[2] * at / 255);
    px[3] = 255;
  });
}

}  // namespace plat
