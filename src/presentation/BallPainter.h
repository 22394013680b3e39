#pragma once
// Paints pool balls as lit, rotating spheres.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace plat {
class Renderer;
class Texture;
}  // namespace plat

/// The surface pattern of a ball.
enum class BallPattern {
  Plain,   ///< white, with small red dots that show its roll (the cue ball)
  Solid,   ///< one colour all over
  Stripe,  ///< white with a coloured band around its equator
};

/// What a ball looks like.
struct BallLook {
  BallPattern pattern = BallPattern::Solid;
  plat::Color color = plat::Color::White();
  int number = 0;  ///< printed in two white discs on opposite poles; 0: none
  bool operator==(const BallLook&) const = default;
};

/// Paints a ball's visible hemisphere per pixel: each pixel's surface point is turned through the
/// inverse of the ball's orientation into ball coordinates, coloured by the pattern, then lit by
/// a fixed light (diffuse and specular). Ball coordinates: the number discs sit on ±y, the stripe
/// band is |z| < sin 35°, so with the identity orientation a ball shows its number to the camera.
/// Painted balls are cached per (look, quantised orientation, size) in small textures of the
/// renderer they were drawn with: use one painter per renderer.
class BallPainter {
 public:
  /// `fontPath` for the numbers; empty: the game's default font; when it cannot be opened the
  /// numbers use a built-in pixel font.
  explicit BallPainter(std::string fontPath = "");
  ~BallPainter();

  /// The orientation a ball is painted with. Seen from above, a stripe whose band axis points
  /// nearly at the camera would show two white caps ringed with colour and read as a cue ball;
  /// so for stripes the band axis's tilt toward the camera is kept physical up to
  /// kStripeMaxTilt and eased back to the screen plane beyond it: the band always crosses the
  /// ball. Other patterns are painted as they lie.
  static plat::Quat ShownOrientation(const BallLook& look, plat::Quat orientation);
  /// Largest tilt (radians) of a stripe's band axis toward the camera that is painted as it is.
  static constexpr double kStripeMaxTilt = 0.52;
  /// Paints into a `size`×`size` RGBA buffer a ball of `radius` pixels centred in it
  /// (transparent outside, anti-aliased rim), turned as ShownOrientation says.
  std::vector<uint8_t> Paint(const BallLook& look, plat::Quat orientation, int size,
                             double radius) const;
  /// Draws the ball's soft contact shadow, then the ball, centred at `center` (pixels).
  void Draw(plat::Renderer& r, const BallLook& look, plat::Quat orientation, plat::Vec2 center,
            double radius);
  /// Only the shadow (to draw every shadow before every ball).
  void DrawShadow(plat::Renderer& r, plat::Vec2 center, double radius, float strength = 1);
  /// Only the ball, without shadow, multiplied by `tint` (a ball sinking into a pocket darkens).
  void DrawBall(plat::Renderer& r, const BallLook& look, plat::Quat orientation,
                plat::Vec2 center, double radius, plat::Color tint = plat::Color::White());

  /// Number of painted textures kept.
  size_t cacheSize() const { return cache_.size(); }
  /// Textures kept before the least recently used one is repainted for a new key.
  static constexpr size_t kCacheCapacity = 192;

 private:
  // Coverage mask of one number, square, values 0..1.
  struct Glyph {
    int size = 0;
    std::vector<float> alpha;
    double Sample(double u, double v) const;
  };
  const Glyph& GlyphFor(int number) const;
  static std::vector<uint8_t> PaintShadow(int size, double radius);
  struct Entry {
    std::shared_ptr<plat::Texture> texture;
    uint64_t lastUse = 0;
    int size = 0;
  };
  std::string fontPath_;
  mutable std::map<int, Glyph> glyphs_;
  std::map<std::string, Entry> cache_;
  std::map<int, std::shared_ptr<plat::Texture>> shadows_;  // by radius in quarter pixels
  uint64_t useClock_ = 0;
};

