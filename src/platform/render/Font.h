#pragma once
// One opened TrueType font at one size (and outline width), through SDL2_ttf.
#include <memory>
#include <string>

#include "platform/core/Math.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace plat {

/// Horizontal alignment of text lines.
enum class TextAlign { Left, Center, Right };

/// A font face at a pixel size. Needs no renderer: it renders into surfaces.
class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// The game's font file: VC_FONT_PATH, else the usual Debian location; empty when neither exists.
  static std::string FindDefaultPath();
  /// Opens face `index` of `path` (a .ttc holds several) at `size` pixels with an outline of
  /// `outline` pixels (0: none). nullptr when the file cannot be opened (the caller logs).
  static std::shared_ptr<Font> Open(const std::string& path, int size, int outline = 0,
                                    bool bold = false, int index = 0);

  /// UTF-8 text as an RGBA surface (caller frees); wrapped at `wrapWidth` pixels when > 0.
  /// nullptr for empty text or when rendering fails.
  SDL_Surface* Render(const std::string& text, Color color, int wrapWidth = 0,
                      TextAlign align = TextAlign::Left) const;
  /// Size of the rendered text in pixels (unwrapped).
  Vec2 Measure(const std::string& text) const;
  int size() const { return size_; }
  int outline() const { return outline_; }
  int lineHeight() const;

 private:
  Font(TTF_Font* f, int size, int outline) : font_(f), size_(size), outline_(outline) {}
  TTF_Font* font_ = nullptr;
  int size_ = 0, outline_ = 0;
};

}  // namespace plat
