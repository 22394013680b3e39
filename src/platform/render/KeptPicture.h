#pragma once
// A small picture that rarely changes, kept in a texture of its own size and copied unscaled.
#include <array>
#include <functional>
#include <memory>

#include "platform/core/Math.h"

namespace plat {

class Renderer;
class Texture;

/// Keeps what `paint` draws into a rectangle (a stretched or sliced interface image) in a
/// texture of that rectangle's size, so later frames copy it one to one instead of stretching
/// it again: on the software renderer a plain blended copy is many times cheaper than a scaled,
/// tinted or triangle-drawn one. The picture is painted into the texture in its tint with its
/// pixels written as they are (alpha included), so the untinted copy blends exactly as the
/// picture drawn straight onto the screen would. A picture fading in place is painted once
/// and copied at its opacity (alpha modulation); when the opacity holds still it is painted in
/// that opacity, for the fastest copy. A picture whose key, tint colour or place changes from
/// one draw to the next (moving, growing) is drawn straight away instead, so keeping never
/// costs extra work. The renderer holds the texture while the picture is drawn and lets it go
/// once the picture has not been drawn for a while (Renderer::HoldWhileDrawn).
class KeptPicture {
 public:
  /// Everything besides the tint and the position that decides the pixels.
  using Key = std::array<double, 20>;
  /// Draws the picture into `at` tinted by `colour` (onto the screen or into the texture).
  using Paint = std::function<void(Rect at, Color colour)>;

  KeptPicture();
  ~KeptPicture();
  KeptPicture(const KeptPicture&) = delete;
  KeptPicture& operator=(const KeptPicture&) = delete;

  /// Draws the picture covering `dest`, tinted by `tint`, from the kept texture when `key`, the
  /// tint's colour and the position within a pixel are those of the last draw.
  void Draw(Renderer& r, const Key& key, Rect dest, Color tint, const Paint& paint);
  /// Lets go of the texture (the next draw paints again).
  void Release();
  /// How many times the picture was painted into the texture (for tests and benchmarks).
  int paints() const { return paints_; }
  /// True while a texture is kept.
  bool kept() const { return !texture_.expired(); }

 private:
  // The key with the tint's colour, the rectangle's size and its offset within the first pixel.
  using FullKey = std::array<double, 28>;
  std::weak_ptr<Texture> texture_;  // held by the renderer while drawn
  FullKey key_{}, last_{};
  bool valid_ = false, seen_ = false;
  float lastAlpha_ = 1, painted_ = 1;  // the tint's opacity last time, and in the texture
  unsigned epoch_ = 0;
  int paints_ = 0;
};

}  // namespace plat
