#include "platform/render/CachedLayer.h"

#include <SDL.h>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace plat {

CachedLayer::CachedLayer() = default;
CachedLayer::~CachedLayer() = default;

void CachedLayer::Invalidate() { valid_ = false; }

void CachedLayer::Draw(Renderer& r, const std::string& key, bool opaque,
                       const std::function<void()>& paint, const Rect* source) {
  int w = r.width(), h = r.height();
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
    SDL_Texture* previous = SDL_GetRenderTarget(r.sdl());
    if (!r.SetTarget(target_.get())) {
      target_.reset();
      ++paints_;
      paint();
      return;
    }
    r.Clear({0, 0, 0, 0});
    ++paints_;
    paint();
    SDL_SetRenderTarget(r.sdl(), previous);
    key_ = key;
    epoch_ = r.targetsEpoch();
    valid_ = true;
  }
  r.DrawCopy(*target_, {0, 0, double(w), double(h)}, opaque, source);
}

}  // namespace plat
