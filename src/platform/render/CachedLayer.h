#pragma once
// A picture that rarely changes, kept in a texture of the output's size and copied each frame.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace plat {

class Renderer;
class Texture;

/// Draws a picture into a render target once and copies it to the output every frame after.
/// The picture is drawn again only when its key changes, the output size changes or the
/// renderer lost its targets; what the picture shows is entirely up to `paint`. Without render
/// targets it paints straight to the output every frame.
class CachedLayer {
 public:
  CachedLayer();
  /// Keeps the picture in the renderer's texture cache under `slot`, one picture per slot: a
  /// new layer of the same slot (the next level's table) finds it painted for the same key.
  explicit CachedLayer(std::string slot);
  ~CachedLayer();
  CachedLayer(const CachedLayer&) = delete;
  CachedLayer& operator=(const CachedLayer&) = delete;

  /// Copies the cached picture to the output, painting it first with `paint` (into the
  /// texture, coordinates as on the output) when `key` differs from the last one. `opaque`:
  /// `paint` covers every pixel, so the copy needs no blending (the fastest copy). `source`:
  /// only that part of the picture, stretched over the whole output (a closer view of the
  /// same picture); without render targets the whole picture is painted as it is.
  void Draw(Renderer& r, const std::string& key, bool opaque, const std::function<void()>& paint,
            const Rect* source = nullptr);
  /// Forgets the picture: the next Draw paints it again.
  void Invalidate();
  /// How many times the picture was painted (for tests and benchmarks).
  int paints() const { return paints_; }

 private:
  // Paints into `target`; false when it cannot be drawn into.
  bool PaintInto(Renderer& r, Texture& target, const std::function<void()>& paint);
  std::string slot_;
  bool forget_ = false;  // the slot's picture is painted again at the next draw
  std::shared_ptr<Texture> target_;
  std::string key_;
  int width_ = 0, height_ = 0;
  unsigned epoch_ = 0;
  bool valid_ = false;
  int paints_ = 0;
};

}  // namespace plat
