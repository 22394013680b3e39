/*
 * Turns styled text into textures and keeps them for reuse. Draw and Measure both go through
 * Render, so measuring a text already makes the texture that drawing it will use. On a miss Render
 * takes fonts from a second, smaller cache, composes the layers on a surface and uploads it. The
 * entries of cache_, the keys in uses_ (latest first) and the total in cacheBytes_ describe the
 * same set and must change together.
 */
#include "platform/render/TextRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/store/Log.h"

namespace plat {
namespace {

// Three decimals are finer than one step of an 8-bit channel (about 0.004), so colours a whole
// step apart get different keys.
std::string ColorKey(Color c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,%.3f", c.r, c.g, c.b, c.a);
  return buf;
}

// Draws `src` onto `dst` at (x, y) with alpha blending.
void Blit(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
  if (!src) return;
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  SDL_Rect r{x, y, src->w, src->h};
  SDL_BlitSurface(src, nullptr, dst, &r);
}

}  // namespace

TextRenderer::TextRenderer(Renderer& renderer, std::string fontPath)
    : renderer_(renderer),
      path_(fontPath.empty() ? Font::FindDefaultPath() : std::move(fontPath)) {}

TextRenderer::~TextRenderer() = default;

// A failed open is not remembered, so each later call tries again, but the error is logged only
// once.
std::shared_ptr<Font> TextRenderer::GetFont(int size, int outline, bool bold) {
  auto key = std::make_tuple(size, outline, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.used = ++fontUses_;
    return it->second.font;
  }
  auto f = Font::Open(path_, size, outline, bold);
  if (!f) {
    if (!missingLogged_)
      Log::Error("TextRenderer: cannot open font '" + path_ + "'; text is not drawn");
    missingLogged_ = true;
    return nullptr;
  }
  if (fonts_.size() >= kMaxFonts) {
    // The font asked for least recently is closed (texts made with it stay cached).
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
      return a.second.used < b.second.used;
    });
    // This drops only the cache's reference: Render may still hold the body font while asking for
    // the outline font pushes it out.
    fonts_.erase(oldest);
  }
  fonts_[key] = {f, ++fontUses_};
  return f;
}

bool TextRenderer::available() { return GetFont(32, 0, false) != nullptr; }

std::shared_ptr<Texture> TextRenderer::Render(const std::string& text, const TextStyle& st) {
  if (text.empty() || st.size <= 0) return nullptr;
  // Each style field that changes the pixels has to be part of the key, or a text would get
  // another style's texture. Opacity is left out because Draw applies it, so a fading text keeps
  // one texture.
  std::string key =
      text + '\x1f' + std::to_string(st.size) + ColorKey(st.color) + std::to_string(int(st.align)) +
      ':' + std::to_string(st.wrapWidth) + ':' + std::to_string(st.outline) +
      ColorKey(st.outlineColor) +
      (st.shadow ? "s" + ColorKey(st.shadowColor) + std::to_string(st.shadowOffset) : "") +
      (st.bold ? "b" : "");
  if (auto it = cache_.find(key); it != cache_.end()) {
    // Splicing moves the node without invalidating the iterator stored in the entry.
    uses_.splice(uses_.begin(), uses_, it->second.use);
    it->second.frame = renderer_.frames();
    return it->second.texture;
  }

  auto font = GetFont(st.size, 0, st.bold);
  if (!font) return nullptr;
  SDL_Surface* body = font->Render(text, st.color, st.wrapWidth, st.align);
  if (!body) return nullptr;
  SDL_Surface* ring = nullptr;
  // If the outline font cannot be opened, the text is still made and cached, without its outline.
  if (st.outline > 0)
    if (auto of = GetFont(st.size, st.outline, st.bold))
      ring = of->Render(text, st.outlineColor, st.wrapWidth, st.align);
  SDL_Surface* shade =
      st.shadow ? font->Render(text, st.shadowColor, st.wrapWidth, st.align) : nullptr;

  // Compose: shadow, then outline, then the text body on top.
  int pad = ring ? st.outline : 0;
  // With outline 2, shadow offset 3, a 100 wide body and a 104 wide ring, the surface is 107 wide:
  // ring at 0, body at 2, shadow at 5. A negative offset counts as 0.
  int off = shade ? std::max(0, st.shadowOffset) : 0;
  int w = std::max(body->w + 2 * pad, ring ? ring->w : 0) + off;
  int h = std::max(body->h + 2 * pad, ring ? ring->h : 0) + off;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  std::shared_ptr<Texture> tex;
  if (out) {
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 0, 0, 0, 0));
    if (shade) Blit(shade, out, pad + off, pad + off);
    if (ring) Blit(ring, out, 0, 0);
    Blit(body, out, pad, pad);
    tex = Texture::FromSurface(renderer_, out);
    SDL_FreeSurface(out);
  }
  SDL_FreeSurface(body);
  if (ring) SDL_FreeSurface(ring);
  if (shade) SDL_FreeSurface(shade);
  if (!tex) return nullptr;
  const size_t bytes = size_t(tex->width()) * size_t(tex->height()) * 4;
  uses_.push_front(key);
  cache_[key] = {tex, bytes, renderer_.frames(), uses_.begin()};
  cacheBytes_ += bytes;
  // The least recently used texts go first; the one just made always stays, and so does
  // everything this frame uses unless a hard bound is passed.
  for (;;) {
    // Looking at the back alone is enough: each use moves a text to the front and stamps its
    // frame, so if the last one belongs to this frame, those ahead of it do too.
    auto old = cache_.find(uses_.back());
    const bool over = cache_.size() > kMaxCached || cacheBytes_ > kMaxCachedBytes ||
                      (cacheBytes_ > kKeptBytes && old->second.frame != renderer_.frames());
    if (cache_.size() <= 1 || !over) break;
    cacheBytes_ -= old->second.bytes;
    cache_.erase(old);
    uses_.pop_back();
  }
  return tex;
}

// Fonts stay open, and textures that callers still hold live on.
void TextRenderer::ClearCache() {
  cache_.clear();
  uses_.clear();
  cacheBytes_ = 0;
}

Rect TextRenderer::Draw(const std::string& text, Vec2 pos, const TextStyle& style, float opacity) {
  auto tex = Render(text, style);
  if (!tex) return {};
  double x = pos.x;
  if (style.align == TextAlign::Center) x -= tex->width() * 0.5;
  if (style.align == TextAlign::Right) x -= tex->width();
  // Whole-pixel positions keep the unscaled copy sharp: a centred text 101 wide at x 200 starts at
  // 149.5, rounded to 150.
  Rect r{std::round(x), std::round(pos.y), double(tex->width()), double(tex->height())};
  renderer_.DrawSprite(*tex, r, 0, {1, 1, 1, std::clamp(opacity, 0.f, 1.f)});
  return r;
}

// The size includes the room taken by outline and shadow, and is zero when no texture can be made.
Vec2 TextRenderer::Measure(const std::string& text, const TextStyle& style) {
  auto tex = Render(text, style);
  return tex ? Vec2{double(tex->width()), double(tex->height())} : Vec2{};
}

}  // namespace plat
