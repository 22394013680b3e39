#include "platform/render/KeptPicture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace plat {
namespace {
// Larger pictures are drawn straight away (their texture would cost more memory than it saves).
constexpr int kMaxSide = 4096;
}  // namespace

KeptPicture::KeptPicture() = default;
KeptPicture::~KeptPicture() = default;

void KeptPicture::Release() {
  texture_.reset();
  valid_ = false;
}

void KeptPicture::Draw(Renderer& r, const Key& key, Rect dest, Color tint, const Paint& paint) {
  if (!(dest.width > 0 && dest.height > 0)) return;
  const double x0 = std::floor(dest.x), y0 = std::floor(dest.y);
  const double fx = dest.x - x0, fy = dest.y - y0;
  const double w = std::ceil(fx + dest.width), h = std::ceil(fy + dest.height);
  FullKey full{};
  std::copy(key.begin(), key.end(), full.begin());
  full[key.size()] = fx;
  full[key.size() + 1] = fy;
  full[key.size() + 2] = dest.width;
  full[key.size() + 3] = dest.height;
  full[key.size() + 4] = tint.r;
  full[key.size() + 5] = tint.g;
  full[key.size() + 6] = tint.b;
  if (r.signing()) {  // what decides the pixels, without painting or changing what is kept
    const double at[4] = {x0, y0, tint.a, r.keepPictures() ? 1.0 : 0.0};
    r.Fold(full.data(), sizeof full);
    r.Fold(at, sizeof at);
    if (auto texture = texture_.lock()) r.HoldWhileDrawn(texture);  // still on the screen
    return;
  }
  // The opacity is not in the key: a picture fading in place is painted once and copied at
  // its opacity; once the opacity holds still it is painted in it, for the fastest copy.
  const bool same = seen_ && full == last_;
  const bool alphaStill = same && tint.a == lastAlpha_;
  last_ = full;
  lastAlpha_ = tint.a;
  seen_ = true;
  if (!r.keepPictures() || !std::isfinite(w) || !std::isfinite(h) || w > kMaxSide ||
      h > kMaxSide) {
    Release();
    return paint(dest, tint);
  }
  if (!(tint.a > 0)) return;  // nothing shows
  std::shared_ptr<Texture> texture = texture_.lock();
  const bool fresh = valid_ && full == key_ && texture && texture->sdl() &&
                     epoch_ == r.targetsEpoch();
  if (!fresh && !same) {
    // Changed since the last draw: it may be moving; keep it once it holds still.
    valid_ = false;
    return paint(dest, tint);
  }
  if (!fresh || (tint.a != painted_ && (alphaStill || tint.a > painted_))) {
    const float bake = alphaStill ? tint.a : 1.f;
    if (!texture || !texture->sdl() || texture->width() != int(w) ||
        texture->height() != int(h)) {
      texture = Texture::CreateTarget(r, int(w), int(h));
      texture_ = texture;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(r.sdl());
    if (!texture || !r.SetTarget(texture.get())) {
      texture_.reset();
      valid_ = false;
      SDL_SetRenderTarget(r.sdl(), previous);
      return paint(dest, tint);
    }
    r.SetClipRect(nullptr);
    r.Clear({0, 0, 0, 0});
    BlendMode mode = r.blendMode();
    r.SetBlendMode(BlendMode::Replace);
    paint({fx, fy, dest.width, dest.height}, {tint.r, tint.g, tint.b, bake});
    r.SetBlendMode(mode);
    if (r.software()) {
      // Copied from now on part by part: only where the picture shows.
      std::vector<uint8_t> px(size_t(texture->width()) * size_t(texture->height()) * 4);
      if (SDL_RenderReadPixels(r.sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(),
                               texture->width() * 4) == 0)
        texture->SetShownParts(ShownParts::Find(px.data() + 3, texture->width(),
                                                texture->height(), texture->width() * 4));
    }
    SDL_SetRenderTarget(r.sdl(), previous);
    ++paints_;
    key_ = full;
    painted_ = bake;
    epoch_ = r.targetsEpoch();
    valid_ = true;
  }
  // Unscaled and untinted: SDL's fastest blended copy (alpha modulated while fading).
  const float fade = tint.a == painted_ ? 1.f : tint.a / painted_;
  r.HoldWhileDrawn(texture);
  r.DrawSprite(*texture, {x0, y0, w, h}, 0, {1, 1, 1, fade});
}

}  // namespace plat
