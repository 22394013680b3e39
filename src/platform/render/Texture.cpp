#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

#include "platform/store/Log.h"

namespace plat {
namespace {
// The byte order of RGBA32 with the alpha byte ignored.
constexpr Uint32 kOpaqueFormat =
    SDL_BYTEORDER == SDL_LIL_ENDIAN ? SDL_PIXELFORMAT_XBGR8888 : SDL_PIXELFORMAT_RGBX8888;

// Live textures by kind: count and pixel bytes (4 per pixel in every format made here).
std::atomic<int64_t> liveCount[Texture::kKinds], liveBytes[Texture::kKinds];
}  // namespace

Texture::Texture(SDL_Texture* t, int w, int h, std::weak_ptr<void> alive, Kind kind)
    : texture_(t), width_(w), height_(h), version_(NextVersion()), alive_(std::move(alive)),
      kind_(kind) {
  liveCount[int(kind_)] += 1;
  liveBytes[int(kind_)] += int64_t(w) * h * 4;
}

Texture::~Texture() {
  liveCount[int(kind_)] -= 1;
  liveBytes[int(kind_)] -= int64_t(width_) * height_ * 4;
  if (texture_ && !alive_.expired()) SDL_DestroyTexture(texture_);
}

Texture::Live Texture::Alive(Kind kind) {
  return {liveCount[int(kind)].load(), liveBytes[int(kind)].load()};
}

std::shared_ptr<Texture> Texture::FromPixels(Renderer& r, int width, int height,
                                             const std::vector<uint8_t>& rgba, bool streaming,
                                             bool opaque) {
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
    Log::Error("Texture: pixel buffer does not match " + std::to_string(width) + "x" +
               std::to_string(height));
    return nullptr;
  }
  SDL_Texture* t = SDL_CreateTexture(
      r.sdl(), opaque ? kOpaqueFormat : Uint32(SDL_PIXELFORMAT_RGBA32),
      streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) {
    Log::Error(std::string("Texture: cannot create: ") + SDL_GetError());
    return nullptr;
  }
  std::shared_ptr<Texture> tex(new Texture(t, width, height, r.aliveToken(),
                                           streaming ? Kind::Streaming : Kind::Pixels));
  tex->opaque_ = opaque;
  tex->Update(rgba);
  return tex;
}

std::shared_ptr<Texture> Texture::CreateTarget(Renderer& r, int width, int height,
                                               bool likeOutput) {
  SDL_Texture* t = width > 0 && height > 0
                       ? SDL_CreateTexture(r.sdl(), likeOutput ? r.outputFormat() : Uint32(SDL_PIXELFORMAT_RGBA32),
                                           SDL_TEXTUREACCESS_TARGET, width, height)
                       : nullptr;
  if (!t) {
    Log::Error("Texture: cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
               " target: " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return std::shared_ptr<Texture>(new Texture(t, width, height, r.aliveToken(), Kind::Target));
}

std::shared_ptr<Texture> Texture::FromFile(Renderer& r, const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    Log::Error("Texture: cannot read " + path + ": " + IMG_GetError());
    return nullptr;
  }
  auto tex = FromSurface(r, s);
  SDL_FreeSurface(s);
  return tex;
}

std::shared_ptr<Texture> Texture::FromSurface(Renderer& r, SDL_Surface* surface) {
  if (!surface) {
    Log::Error("Texture: no surface");
    return nullptr;
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(r.sdl(), surface);
  if (!t) {
    Log::Error(std::string("Texture: cannot convert surface: ") + SDL_GetError());
    return nullptr;
  }
  std::shared_ptr<Texture> tex(
      new Texture(t, surface->w, surface->h, r.aliveToken(), Kind::Surface));
  // The software renderer copies only the parts that show (texts are mostly clear space).
  const SDL_PixelFormat* f = surface->format;
  if (r.software() && f->BytesPerPixel == 4 && f->Amask && f->Ashift % 8 == 0 &&
      SDL_LockSurface(surface) == 0) {
    const int alphaByte = SDL_BYTEORDER == SDL_LIL_ENDIAN ? f->Ashift / 8 : 3 - f->Ashift / 8;
    tex->shownParts_ = ShownParts::Find(static_cast<const uint8_t*>(surface->pixels) + alphaByte,
                                        surface->w, surface->h, surface->pitch);
    SDL_UnlockSurface(surface);
  }
  return tex;
}

uint64_t Texture::NextVersion() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

bool Texture::Update(const std::vector<uint8_t>& rgba) {
  if (!texture_ || alive_.expired() || rgba.size() < size_t(width_) * size_t(height_) * 4)
    return false;
  version_ = NextVersion();
  shownParts_.clear();
  return SDL_UpdateTexture(texture_, nullptr, rgba.data(), width_ * 4) == 0;
}

void Texture::SetSmooth(bool on) {
  if (!texture_ || alive_.expired()) return;
  version_ = NextVersion();
  SDL_SetTextureScaleMode(texture_, on ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

}  // namespace plat
