/*
 * Opens fonts through SDL_ttf and turns UTF-8 text into RGBA32 surfaces or pixel sizes. Open hands
 * the TTF_Font to a new Font, whose destructor closes it. Render sets the wrap alignment on that
 * shared handle at each call, although it is const.
 */
#include "platform/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

namespace plat {
namespace {

bool EnsureTtf() {
  // The first call's result is kept, so after a failed start every later Open returns null as
  // well.
  static bool ok = TTF_Init() == 0;
  return ok;
}

}  // namespace

Font::~Font() {
  if (font_) TTF_CloseFont(font_);
}

std::string Font::FindDefaultPath() {
  std::error_code ec;
  for (const char* p : {VC_FONT_PATH, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"})
    if (std::filesystem::is_regular_file(p, ec)) return p;
  return {};
}

std::shared_ptr<Font> Font::Open(const std::string& path, int size, int outline, bool bold,
                                 int index) {
  if (path.empty() || size <= 0 || !EnsureTtf()) return nullptr;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  // Glyphs are loaded at 512 at most, while the Font is given the size asked for.
  TTF_Font* f = TTF_OpenFontIndex(path.c_str(), std::min(size, 512), index);
  if (!f) return nullptr;
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(f, outline);
  if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  return std::shared_ptr<Font>(new Font(f, size, std::max(0, outline)));
}

SDL_Surface* Font::Render(const std::string& text, Color color, int wrapWidth,
                          TextAlign align) const {
  if (!font_ || text.empty()) return nullptr;
  // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
  auto b = [](float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  SDL_Color c{b(color.r), b(color.g), b(color.b), b(color.a)};
  TTF_SetFontWrappedAlign(font_, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                 : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                             : TTF_WRAPPED_ALIGN_LEFT);
  // A line break needs the wrapped renderer too; a width of 0 there breaks at newlines only.
  SDL_Surface* s =
      wrapWidth > 0 || text.find('\n') != std::string::npos
          ? TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), c, std::max(0, wrapWidth))
          : TTF_RenderUTF8_Blended(font_, text.c_str(), c);
  if (!s) return nullptr;
  // The first surface is freed whether or not the conversion works; the caller must free the one
  // returned.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return rgba;
}

Vec2 Font::Measure(const std::string& text) const {
  int w = 0, h = 0;
  if (font_ && !text.empty()) TTF_SizeUTF8(font_, text.c_str(), &w, &h);
  return {double(w), double(h)};
}

int Font::lineHeight() const { return font_ ? TTF_FontLineSkip(font_) : 0; }

}  // namespace plat
