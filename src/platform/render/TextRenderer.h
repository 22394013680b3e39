#pragma once
// Draws UTF-8 text (Chinese, Latin with accents) with the game's font; caches rendered text.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/core/Math.h"
#include "platform/render/Font.h"

namespace plat {

class Renderer;
class Texture;

/// How a piece of text looks.
struct TextStyle {
  int size = 32;  ///< pixel size
  Color color = Color::White();
  TextAlign align = TextAlign::Left;  ///< also where Draw's x anchor sits on the text
  int wrapWidth = 0;                  ///< wrap lines at this many pixels (0: no wrapping)
  int outline = 0;                    ///< outline width in pixels (0: none)
  Color outlineColor = Color::Black();
  bool shadow = false;  ///< a soft drop shadow under the text
  Color shadowColor{0, 0, 0, 0.55f};
  int shadowOffset = 2;  ///< pixels right and down
  bool bold = false;
};

/// Renders text into cached textures keyed by (text, size, colour, style) and draws them.
/// The cache keeps the texts used most recently within kKeptBytes of pixels: a counter rolling
/// through hundreds of values leaves no more behind than a few screens of labels do. Texts the
/// frame being drawn uses are never dropped for that bound (a screen with more text than it
/// does not draw its texts again every frame); kMaxCached texts and kMaxCachedBytes hold in
/// every case. Of the fonts opened (one per pixel size and style) it keeps the kMaxFonts used
/// most recently. Without a usable font it logs once and draws nothing.
class TextRenderer {
 public:
  /// Bounds of the cache (a frame rarely shows more than a few dozen texts, ~0.3 MB).
  static constexpr size_t kKeptBytes = size_t(1) << 20;
  static constexpr size_t kMaxCached = 512;
  static constexpr size_t kMaxCachedBytes = size_t(16) << 20;
  static constexpr size_t kMaxFonts = 24;

  /// `fontPath` empty: the game's default font (Font::FindDefaultPath).
  explicit TextRenderer(Renderer& renderer, std::string fontPath = "");
  ~TextRenderer();

  /// True when the font file opened.
  bool available();
  /// The texture of `text` in `style` (cached); nullptr for empty text or without a font.
  std::shared_ptr<Texture> Render(const std::string& text, const TextStyle& style);
  /// Draws `text` with its top at `pos.y`; `pos.x` is the left edge, centre or right edge
  /// according to `style.align`. Returns the covered rectangle (empty when nothing is drawn).
  Rect Draw(const std::string& text, Vec2 pos, const TextStyle& style, float opacity = 1);
  /// Size the text would take when drawn.
  Vec2 Measure(const std::string& text, const TextStyle& style);
  /// Drops every cached text texture.
  void ClearCache();
  /// Texts cached, and the bytes of their pixels.
  size_t cacheSize() const { return cache_.size(); }
  size_t cacheBytes() const { return cacheBytes_; }
  /// Fonts open now.
  size_t fontCount() const { return fonts_.size(); }

 private:
  std::shared_ptr<Font> GetFont(int size, int outline, bool bold);
  Renderer& renderer_;
  std::string path_;
  bool missingLogged_ = false;
  struct OpenFont {
    std::shared_ptr<Font> font;
    uint64_t used = 0;  // when it was last asked for
  };
  std::map<std::tuple<int, int, bool>, OpenFont> fonts_;
  uint64_t fontUses_ = 0;
  struct Cached {
    std::shared_ptr<Texture> texture;
    size_t bytes = 0;
    uint64_t frame = 0;                    // the renderer's frame count when last used
    std::list<std::string>::iterator use;  // its place in uses_
  };
  std::map<std::string, Cached> cache_;
  std::list<std::string> uses_;  // cached keys, the most recently used first
  size_t cacheBytes_ = 0;
};

}  // namespace plat
