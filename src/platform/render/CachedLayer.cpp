#include "platform/render/CachedLayer.h"

#include <SDL.h>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"

namespace plat {

CachedLayer::CachedLayer() = default;
CachedLayer::CachedLayer(std::string slot) : slot_(std::move(slot)) {}
CachedLayer::~CachedLayer() = default;

void CachedLayer::Invalidate() {
  valid_ = false;
  forget_ = true;
}

bool CachedLayer::PaintInto(Renderer& r, Texture& target, const std::function<void()>& paint) {
  SDL_Texture* previous = SDL_GetRenderTarget(r.sdl());
  if (!r.SetTarget(&target)) return false;
  r.Clear({0, 0, 0, 0});
  ++paints_;
  paint();
  SDL_SetRenderTarget(r.sdl(), previous);
  return true;
}

void CachedLayer::Draw(Renderer& r, const std::string& key, bool opaque,
                       const std::function<void()>& paint, const Rect* source) {
  int w = r.width(), h = r.height();
  if (r.signing()) {  // the key decides the picture
    const Rect none{-1, -1, -1, -1};
    const double head[3] = {double(w), double(h), opaque ? 1.0 : 0.0};
    r.Fold(head, sizeof head);
    r.Fold(key.data(), key.size());
    r.Fold(source ? source : &none, sizeof(Rect));
    return;
  }
  const Rect whole{0, 0, double(w), double(h)};
  if (!slot_.empty()) {
    // Kept in the renderer's cache: another layer of the same slot may have painted it.
    if (forget_) r.textures().Remove(slot_);
    forget_ = false;
    const std::string full =
        key + " " + std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(r.targetsEpoch());
    auto target = r.textures().GetOrReplace(slot_, full, [&]() -> std::shared_ptr<Texture> {
      auto t = Texture::CreateTarget(r, w, h);
      return t && PaintInto(r, *t, paint) ? t : nullptr;
    });
    if (target && target->sdl()) return r.DrawCopy(*target, whole, opaque, source);
    r.textures().Remove(slot_);
    ++paints_;  // no render targets here: draw the picture as it is, every frame
    return paint();
  }
  if (!target_ || !target_->sdl() || width_ != w || height_ != h) {
    target_ = Texture::CreateTarget(r, w, h);
    width_ = w;
    height_ = h;
    valid_ = false;
  }
  if (!target_) {  // no render targets here: draw the picture as it is, every frame
    ++paints_;
    paint();
    return;
  }
  if (!valid_ || key != key_ || epoch_ != r.targetsEpoch()) {
    if (!PaintInto(r, *target_, paint)) {
      target_.reset();
      ++paints_;
      paint();
      return;
    }
    key_ = key;
    epoch_ = r.targetsEpoch();
    valid_ = true;
  }
  r.DrawCopy(*target_, whole, opaque, source);
}

}  // namespace plat
