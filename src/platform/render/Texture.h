#pragma once
// A picture on the GPU (or in the software renderer), owned by one Renderer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/ShownParts.h"

struct SDL_Texture;
struct SDL_Surface;

namespace plat {

/// Owns an SDL_Texture (drawn with the renderer's current blend mode). Created from code-generated
/// RGBA pixels, a PNG file or a surface. Safe to outlive its renderer (SDL frees the texture with
/// the renderer; this then does nothing).
class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// From `width`×`height` RGBA bytes (row-major, 4 bytes per pixel, straight alpha).
  /// `streaming` textures can be refilled cheaply with Update. `opaque` ignores the alpha
  /// bytes: the picture covers its rectangle and is copied without per-pixel blending (much
  /// faster on the software renderer). nullptr on failure (logged).
  static std::shared_ptr<Texture> FromPixels(Renderer& r, int width, int height,
                                             const std::vector<uint8_t>& rgba,
                                             bool streaming = false, bool opaque = false);
  /// A blank (transparent) texture that can be drawn into with Renderer::SetTarget.
  /// `likeOutput`: in the output's own pixel format (Renderer::outputFormat), so that what is
  /// drawn into it blends exactly as it would on the screen (a kept picture of the screen).
  static std::shared_ptr<Texture> CreateTarget(Renderer& r, int width, int height,
                                               bool likeOutput = false);
  /// From a PNG (or any SDL_image format) file. nullptr on failure (logged).
  static std::shared_ptr<Texture> FromFile(Renderer& r, const std::string& path);
  /// From an SDL surface (the caller keeps the surface). nullptr on failure (logged).
  static std::shared_ptr<Texture> FromSurface(Renderer& r, SDL_Surface* surface);

  /// Replaces every pixel (same size as created, RGBA bytes).
  bool Update(const std::vector<uint8_t>& rgba);
  /// Linear (true) or nearest filtering when scaled.
  void SetSmooth(bool on);

  int width() const { return width_; }
  /// True for a picture without transparency (made with `opaque`).
  bool opaque() const { return opaque_; }
  int height() const { return height_; }
  /// Differs for every texture made in this process and changes whenever the pixels or the
  /// filtering change, so a picture made from this one can tell that it is out of date.
  uint64_t version() const { return version_; }
  /// Marks the pixels changed by other means (drawing into it as a render target); the shown
  /// parts are forgotten.
  void MarkChanged() {
    version_ = NextVersion();
    shownParts_.clear();
  }
  /// The parts that hold visible pixels (ShownParts), found on the software renderer for
  /// pictures made from surfaces and kept pictures; empty: copy the whole picture.
  const std::vector<PixelRect>& shownParts() const { return shownParts_; }
  void SetShownParts(std::vector<PixelRect> parts) { shownParts_ = std::move(parts); }
  /// The SDL texture; nullptr once its renderer is gone.
  SDL_Texture* sdl() const { return alive_.expired() ? nullptr : texture_; }

  /// How a texture was made, for the memory read-out.
  enum class Kind { Pixels, Streaming, Target, Surface };
  static constexpr int kKinds = 4;
  /// Textures of one kind alive in this process and the bytes of their pixels.
  struct Live {
    int64_t count = 0, bytes = 0;
  };
  static Live Alive(Kind kind);

 private:
  Texture(SDL_Texture* t, int w, int h, std::weak_ptr<void> alive, Kind kind);
  static uint64_t NextVersion();
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  bool opaque_ = false;
  uint64_t version_ = 0;
  std::weak_ptr<void> alive_;
  Kind kind_ = Kind::Pixels;
  std::vector<PixelRect> shownParts_;
};

}  // namespace plat
