/*
 * Paints the game's effect sprites in code, computing each sheet the first time its path is asked
 * for and keeping it for the life of the process. Sheet calls MakeSheet, whose painters draw on a
 * float Canvas and turn it into 8-bit pixels; the pictures go into a shared Store, next to sprites
 * that have no texture yet. PictureOf and NativeSize read those pixels, so layout needs no
 * renderer. EnsureTexture has to run before a generated sprite is drawn: it uploads the picture,
 * and does so again when the renderer changes.
 */
#include "presentation/EffectArt.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/store/Log.h"
#include "platform/ui/Sprite.h"

using plat::Color;
using plat::Vec2;

namespace {

// A premultiplied float canvas that the pictures are painted on.
struct Canvas {
  // Over and Add drop pixels outside w×h, so a painter may draw past the edge and its shape is
  // cropped.
  int w, h;
  std::vector<float> p;  // premultiplied r, g, b, a per pixel
  Canvas(int w_, int h_) : w(w_), h(h_), p(size_t(w_) * h_ * 4, 0.f) {}

  // Paints `c` over the pixel with coverage `cover` (0..1).
  void Over(int x, int y, Color c, float cover) {
    if (x < 0 || y < 0 || x >= w || y >= h || cover <= 0) return;
    // Source-over on premultiplied values: a = 0.5 over opaque white keeps half the white, and
    // alpha stays 0.5 + 1 × 0.5 = 1.
    float a = c.a * std::min(cover, 1.f);
    float* q = &p[(size_t(y) * w + x) * 4];
    q[0] = c.r * a + q[0] * (1 - a);
    q[1] = c.g * a + q[1] * (1 - a);
    q[2] = c.b * a + q[2] * (1 - a);
    q[3] = a + q[3] * (1 - a);
  }
  // Adds light: brightens colour and opacity (glows, sparkles).
  void Add(int x, int y, Color c, float cover) {
    if (x < 0 || y < 0 || x >= w || y >= h || cover <= 0) return;
    // Nothing below is dimmed and only opacity is capped, so overlapping lights drift towards
    // white: full kGold added twice sums to (2, 1.56, 0.5), which ToPicture clamps to (1, 1, 0.5).
    float a = c.a * cover;
    float* q = &p[(size_t(y) * w + x) * 4];
    q[0] += c.r * a;
    q[1] += c.g * a;
    q[2] += c.b * a;
    q[3] = std::min(1.f, q[3] + a);
  }
  // Runs `f(x, y)` at every pixel centre (in pixels from the top-left); `f` returns the colour
  // and the coverage to paint there.
  void Shade(const std::function<std::pair<Color, float>(double, double)>& f, bool additive) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // `f` runs over the whole canvas, however small the shape, so it must return zero coverage
        // outside the shape and cope with any x, y.
        auto [c, cover] = f(x + 0.5, y + 0.5);
        if (additive)
          Add(x, y, c, cover);
        else
          Over(x, y, c, cover);
      }
  }
  EffectArt::Picture ToPicture() const {
    EffectArt::Picture out{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    for (size_t i = 0; i < size_t(w) * h; ++i) {
      float a = std::clamp(p[i * 4 + 3], 0.f, 1.f);
      for (int k = 0; k < 3; ++k) {
        // Back to straight alpha: a stored 0.25 at alpha 0.5 is a colour of 0.5, written as 128.
        // Near-zero alpha gives black instead of a division by zero.
        float v = a > 1e-6f ? p[i * 4 + k] / a : 0.f;
        out.rgba[i * 4 + k] = uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255));
      }
      out.rgba[i * 4 + 3] = uint8_t(std::lround(a * 255));
    }
    return out;
  }
};

double Smooth(double e0, double e1, double x) {
  // Needs e0 < e1, as equal edges divide by zero. Halfway between them the result is 0.5, so a rim
  // eased over ±0.8 pixel has half coverage exactly on its radius.
  double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}
Color Mix(Color a, Color b, double t) {
  // Clamping holds the end colours outside a gradient; the painters rely on it, because their
  // colour functions also run at pixels beyond the shape.
  float f = float(std::clamp(t, 0.0, 1.0));
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
          a.a + (b.a - a.a) * f};
}
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Palette shared by the effects: warm gold, soft white, cool cyan.
constexpr Color kGoldLight{1.0f, 0.95f, 0.62f};
constexpr Color kGold{1.0f, 0.78f, 0.25f};
constexpr Color kGoldDeep{0.85f, 0.45f, 0.08f};
constexpr Color kOutline{0.30f, 0.14f, 0.04f};
constexpr Color kCyan{0.45f, 0.9f, 1.0f};
constexpr Color kNavy{0.06f, 0.09f, 0.18f};

// A soft glow: bright core falling off to nothing at `radius`.
void Glow(Canvas& cv, Vec2 c, double radius, Color col, double strength = 1) {
  cv.Shade([&](double x, double y) {
    double d = std::hypot(x - c.x, y - c.y) / radius;
    // The d >= 1 test guards pow, which gives NaN for a negative base with exponent 2.2. Halfway
    // out, the glow has 0.5^2.2, about 0.22, of its strength.
    double v = d >= 1 ? 0 : std::pow(1 - d, 2.2) * strength;
    return std::pair{col, float(v)};
  }, true);
}
// A ring of `width` pixels at `radius`, with a soft halo.
void Ring(Canvas& cv, Vec2 c, double radius, double width, Color col, double halo = 2.5) {
  cv.Shade([&](double x, double y) {
    double d = std::abs(std::hypot(x - c.x, y - c.y) - radius);
    // The halo peaks at 0.45 and falls by a factor e at width × halo pixels: width 6 and halo 2.5
    // leave about 0.17 at 15 pixels. Width must stay above zero, since the halo divides by it.
    double core = 1 - Smooth(width * 0.5 - 0.8, width * 0.5 + 0.8, d);
    double glow = std::exp(-std::pow(d / (width * halo), 2)) * 0.45;
    return std::pair{col, float(std::max(core, glow))};
  }, true);
}
// A four-pointed sparkle: two thin light streaks and a bright centre.
void Sparkle(Canvas& cv, Vec2 c, double radius, Color col, double degrees = 0) {
  double ca = std::cos(degrees * M_PI / 180), sa = std::sin(degrees * M_PI / 180);
  cv.Shade([&](double x, double y) {
    double dx = x - c.x, dy = y - c.y;
    // The offset expressed in axes turned by `degrees`, so the streaks lie along u and v.
    double u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
    double d = std::hypot(u, v) / radius;
    if (d >= 1) return std::pair{col, 0.f};
    double fall = std::pow(1 - d, 1.5);
    // Each term is 1 on its axis and drops by a factor e every radius / 24 pixels away from it, so
    // streaks keep their proportions at any size. `fall` tapers them to nothing at the radius.
    double streak = std::exp(-std::abs(v) * 6 / radius * 4) + std::exp(-std::abs(u) * 6 / radius * 4);
    double core = std::exp(-d * d * 30);
    return std::pair{col, float(std::min(1.0, fall * streak * 0.9 + core))};
  }, true);
}
// A filled polygon (pixel coordinates), anti-aliased by 4×4 supersampling.
void Polygon(Canvas& cv, const std::vector<Vec2>& pts,
             const std::function<Color(double, double)>& colour) {
  auto inside = [&](double x, double y) {
    bool in = false;
    // Even-odd rule: each edge crossing the row to the right of x flips the answer. The last point
    // joins the first, so callers don't repeat it. Comparing the sides first also skips horizontal
    // edges, which would divide by zero.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
      if ((pts[i].y > y) != (pts[j].y > y) &&
          x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
        in = !in;
    return in;
  };
  cv.Shade([&](double x, double y) {
    int n = 0;
    // x, y is the pixel's centre, so samples sit at 0.125, 0.375, 0.625 and 0.875 across it each
    // way. With 8 of the 16 inside, coverage is 0.5.
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) n += inside(x - 0.5 + (i + 0.5) / 4, y - 0.5 + (j + 0.5) / 4);
    return std::pair{colour(x, y), float(n / 16.0)};
  }, false);
}
// A filled disc with a colour function, anti-aliased at the rim.
void Disc(Canvas& cv, Vec2 c, double radius, const std::function<Color(double, double)>& colour) {
  cv.Shade([&](double x, double y) {
    double d = std::hypot(x - c.x, y - c.y);
    return std::pair{colour(x, y), float(1 - Smooth(radius - 0.8, radius + 0.8, d))};
  }, false);
}
// A thick stroke from a to b with round ends.
void Stroke(Canvas& cv, Vec2 a, Vec2 b, double width, Color col) {
  Vec2 ab = b - a;
  // The floor lets a stroke of zero length become a round dot at `a` instead of dividing by zero.
  double len2 = std::max(ab.Dot(ab), 1e-9);
  cv.Shade([&](double x, double y) {
    Vec2 ap{x - a.x, y - a.y};
    // Clamping to the segment measures points beyond an end from that end, which rounds the caps.
    double t = std::clamp(ap.Dot(ab) / len2, 0.0, 1.0);
    double d = (ap - ab * t).Length();
    return std::pair{col, float(1 - Smooth(width / 2 - 0.8, width / 2 + 0.8, d))};
  }, false);
}

// The alpha channel of a text rendered with the game's font at `size` (outline > 0 widens it).
struct Mask {
  // Stays 0×0 when the font or the rendering fails; StyledText tests this to choose its fallback.
  int w = 0, h = 0;
  std::vector<float> a;
  float At(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : a[y * w + x]; }
};
Mask TextMask(const std::string& text, int size, int outline) {
  Mask m;
  // Looked up once per process. An empty result is kept too, so later calls also return a blank
  // mask.
  static std::string path = plat::Font::FindDefaultPath();
  auto font = path.empty() ? nullptr : plat::Font::Open(path, size, outline, true);
  if (!font) {
    static bool logged = false;
    if (!logged) plat::Log::Warning("EffectArt: the font is missing, glyph pictures are blank");
    logged = true;
    return m;
  }
  SDL_Surface* s = font->Render(text, Color::White());
  if (!s) return m;
  // RGBA32 fixes the byte order as r, g, b, a on any machine, so alpha is byte 3 of a pixel. Rows
  // are stepped by pitch because SDL may pad them.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return m;
  m.w = rgba->w;
  m.h = rgba->h;
  m.a.resize(size_t(m.w) * m.h);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x)
      m.a[y * m.w + x] = static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3] /
                         255.f;
  SDL_FreeSurface(rgba);
  return m;
}

// Text in the game's title style: a gold gradient face, a dark outline and a drop shadow.
// `face` and `faceLow` colour the top and bottom of the letters.
EffectArt::Picture StyledText(const std::string& text, int size, Color face = kGoldLight,
                              Color faceLow = kGoldDeep, Color outline = kOutline) {
  // Integer division with a floor of 2: size 64 gives outline 4 and shadow 3, size 96 gives 6 and
  // 5.
  const int ol = std::max(2, size / 14), shadow = std::max(2, size / 18);
  Mask inner = TextMask(text, size, 0), outer = TextMask(text, size, ol);
  if (outer.w == 0) {
    // No font: a plain block keeps layouts sized sensibly.
    Canvas cv(size * 6 / 10, size + 2 * ol);
    // For size 64 the block is 38 × 72 pixels.
    cv.Shade([&](double, double) { return std::pair{WithAlpha(face, 0.6f), 1.f}; }, false);
    return cv.ToPicture();
  }
  // Layers go down back to front: shadow, outline, face. The extra rows hold the part of the
  // shadow that hangs below the outline.
  Canvas cv(outer.w, outer.h + shadow);
  for (int y = 0; y < outer.h; ++y)
    for (int x = 0; x < outer.w; ++x) cv.Over(x, y + shadow, Color{0, 0, 0, 0.45f}, outer.At(x, y));
  for (int y = 0; y < outer.h; ++y)
    for (int x = 0; x < outer.w; ++x) cv.Over(x, y, outline, outer.At(x, y));
  for (int y = 0; y < inner.h; ++y)
    for (int x = 0; x < inner.w; ++x) {
      // 0 in the top row, 1 in the bottom one; the max guards a mask one row high.
      double t = double(y) / std::max(1, inner.h - 1);
      // A bright band just above the middle gives the face a metallic sheen.
      Color c = Mix(face, faceLow, Smooth(0.25, 0.9, t));
      c = Mix(c, Color::White(), 0.35 * std::exp(-std::pow((t - 0.38) / 0.07, 2)));
      // The outlined mask is larger by `ol` on each side, so the plain one moves by `ol` to sit
      // inside it.
      cv.Over(x + ol, y + ol, c, inner.At(x, y));
    }
  return cv.ToPicture();
}

using Named = std::vector<std::pair<std::string, EffectArt::Picture>>;

// The name ends in the character itself: the digit 7 is found as artwords01_7.
Named GlyphSheet() {
  Named out;
  for (std::string c : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "+", "-", ".", "x", "K",
                        "M", "G"})
    out.push_back({"artwords01_" + c, StyledText(c, 64)});
  return out;
}

// The frames of the combo banner: a ring bursts open and the word (the language's "COMBO")
// swells in.
Named ComboShowFrames(const std::string& text) {
  Named out;
  const int n = 8;
  // Rendered once and resampled for each frame, as only its size and opacity change.
  EffectArt::Picture word = StyledText(text, 72);
  for (int i = 0; i < n; ++i) {
    double t = double(i) / (n - 1);
    Canvas cv(420, 220);
    Vec2 c{210, 110};
    Glow(cv, c, 80 + 120 * t, kGold, 0.55 * (1 - t * 0.6));
    Ring(cv, c, 30 + 150 * t, 6 * (1 - t) + 1.5, WithAlpha(kGoldLight, float(1 - t * 0.8)));
    for (int k = 0; k < 6; ++k) {
      double ang = k * M_PI / 3 + 0.3;
      double r = 40 + 140 * t;
      Sparkle(cv, {c.x + std::cos(ang) * r, c.y + std::sin(ang) * r * 0.55}, 22 * (1 - t) + 6,
              kGoldLight, 45 * t);
    }
    // Grows from half size to full size at t = 0.625: frame 4 (t = 0.57) is at 0.96, frame 5 at 1.
    double s = 0.5 + 0.5 * std::min(1.0, t * 1.6);
    int ww = int(word.width * s), wh = int(word.height * s);
    for (int y = 0; y < wh; ++y)
      for (int x = 0; x < ww; ++x) {
        // Nearest-neighbour lookup in the full-size word; x < ww and y < wh keep it in range.
        // Opacity reaches 1 at t = 0.4, so the word is invisible in frame 0 and solid from frame
        // 3.
        const uint8_t* q = &word.rgba[(size_t(y * word.height / wh) * word.width +
                                       x * word.width / ww) * 4];
        cv.Over(int(c.x) - ww / 2 + x, int(c.y) - wh / 2 + y,
                Color::Bytes(q[0], q[1], q[2]), q[3] / 255.f * float(std::min(1.0, t * 2.5)));
      }
    out.push_back({"UIEffect_10001_" + std::to_string(i), cv.ToPicture()});
  }
  return out;
}

// The combo breaks: a red ring cracks into arcs that drift apart and fade.
Named ComboInterruptFrames() {
  Named out;
  const int n = 8;
  Color red{1.0f, 0.32f, 0.25f};
  for (int i = 0; i < n; ++i) {
    double t = double(i) / (n - 1);
    Canvas cv(256, 256);
    Vec2 c{128, 128};
    Glow(cv, c, 110, red, 0.35 * (1 - t));
    for (int k = 0; k < 6; ++k) {
      // Each arc fills 0.8 of its 1.05 radians, leaving cracks of about 0.25. It moves outwards by
      // up to 40 pixels while the t² term drops it by up to 30, y growing downwards.
      double mid = k * M_PI / 3 + 0.5, push = 40 * t;
      Vec2 o{c.x + std::cos(mid) * push, c.y + std::sin(mid) * push + 30 * t * t};
      for (double a = mid - 0.4; a <= mid + 0.4; a += 0.04)
        Glow(cv, {o.x + std::cos(a) * 70, o.y + std::sin(a) * 70}, 9, red, 0.7 * (1 - t));
    }
    // At t = 1 all the strengths are 0, so the last frame is fully transparent.
    out.push_back({"UIEffect_10002_" + std::to_string(i), cv.ToPicture()});
  }
  return out;
}

// A tap on a ball: two white ripples spread out.
Named ClickBallFrames() {
  Named out;
  const int n = 7;
  for (int i = 0; i < n; ++i) {
    double t = double(i) / (n - 1);
    Canvas cv(160, 160);
    Vec2 c{80, 80};
    // The constant 1.2 keeps the width above zero at t = 1, where Ring's halo would otherwise
    // divide by zero.
    Ring(cv, c, 14 + 58 * t, 5 * (1 - t) + 1.2, WithAlpha(Color::White(), float(1 - t)));
    // The second ripple trails by a quarter of the run: it first shows in frame 2 (t = 0.33), at
    // radius 18.8.
    if (t > 0.25)
      Ring(cv, c, 14 + 58 * (t - 0.25), 4 * (1 - t) + 1, WithAlpha(kCyan, float(1 - t)));
    Glow(cv, c, 30, Color::White(), 0.6 * (1 - t));
    out.push_back({"UIEffect_10004_" + std::to_string(i), cv.ToPicture()});
  }
  return out;
}

// A ball appears: sparkles turn around a brightening flash.
Named BallShowFrames() {
  Named out;
  const int n = 8;
  for (int i = 0; i < n; ++i) {
    double t = double(i) / (n - 1);
    Canvas cv(200, 200);
    Vec2 c{100, 100};
    // The flash is 0.1 strong in the first and last frames and about 0.88 in the middle ones.
    Glow(cv, c, 40 + 50 * t, kCyan, 0.8 * std::sin(t * M_PI) + 0.1);
    for (int k = 0; k < 5; ++k) {
      // The angle gains 2.2 radians while the radius shrinks from 70 to 30, so the sparkles spiral
      // inwards.
      double ang = k * 2 * M_PI / 5 + t * 2.2;
      double r = 70 - 40 * t;
      Sparkle(cv, {c.x + std::cos(ang) * r, c.y + std::sin(ang) * r}, 26 - 10 * t,
              Color::White(), 60 * t);
    }
    out.push_back({"UIEffect_10006_" + std::to_string(i), cv.ToPicture()});
  }
  return out;
}

// A crown: a gold body with three points, jewels and a soft glow.
EffectArt::Picture Crown(int size) {
  // Shapes are laid out on a 128-unit grid and scaled by s, so one drawing serves at 128 pixels
  // and at 96 (s = 0.75).
  double s = size / 128.0;
  Canvas cv(size, size);
  Glow(cv, {64 * s, 70 * s}, 62 * s, kGold, 0.5);
  std::vector<Vec2> body{{22, 96}, {14, 40}, {42, 66}, {64, 28}, {86, 66}, {114, 40}, {106, 96}};
  for (auto& p : body) p = p * s;
  // Colour functions receive canvas pixels, so y / s goes back to grid units; the gradient then
  // spans the body's own height, 28 to 96.
  Polygon(cv, body, [&](double, double y) { return Mix(kGoldLight, kGoldDeep, (y / s - 28) / 68); });
  Polygon(cv, {Vec2{22, 98} * s, Vec2{106, 98} * s, Vec2{104, 108} * s, Vec2{24, 108} * s},
          [&](double, double) { return kGoldDeep; });
  for (Vec2 j : {Vec2{14, 38}, Vec2{64, 26}, Vec2{114, 38}})
    Disc(cv, j * s, 7 * s, [&](double x, double y) {
      return Mix(Color{1, 0.5f, 0.6f}, Color{0.75f, 0.1f, 0.25f}, (y / s - j.y + 7) / 14);
    });
  Disc(cv, Vec2{64, 82} * s, 8 * s, [&](double, double) { return Color{0.3f, 0.75f, 1.0f}; });
  Sparkle(cv, Vec2{44, 52} * s, 20 * s, Color::White(), 0);
  return cv.ToPicture();
}

// A gold coin with a rim, a star stamp and a highlight.
EffectArt::Picture Coin(int size) {
  // The two-pixel margin leaves room for the soft rim, which reaches 0.8 pixel past r.
  double r = size / 2.0 - 2;
  Vec2 c{size / 2.0, size / 2.0};
  Canvas cv(size, size);
  Disc(cv, c, r, [&](double, double y) { return Mix(kGold, kGoldDeep, (y - c.y + r) / (2 * r)); });
  Disc(cv, c, r * 0.78, [&](double, double y) {
    return Mix(kGoldLight, kGold, (y - c.y + r) / (2 * r));
  });
  std::vector<Vec2> star;
  for (int k = 0; k < 10; ++k) {
    // Even k are the star's points, odd k the notches between them. Starting at -90° puts the
    // first point at the top, as y grows downwards.
    double a = -M_PI / 2 + k * M_PI / 5, rr = (k % 2 ? 0.22 : 0.5) * r;
    star.push_back({c.x + std::cos(a) * rr, c.y + std::sin(a) * rr});
  }
  Polygon(cv, star, [&](double, double) { return kGoldDeep; });
  Sparkle(cv, {c.x - r * 0.45, c.y - r * 0.45}, r * 0.7, Color::White(), 0);
  return cv.ToPicture();
}

// A round badge: a dark disc with a coloured rim, for the item icons.
void Badge(Canvas& cv, Color rim) {
  Vec2 c{cv.w / 2.0, cv.h / 2.0};
  // Taken from the width alone, so the canvas must be square, as it is for each icon below.
  double r = cv.w / 2.0 - 3;
  // The glow goes first, so the disc covers its middle and leaves only the light around the rim.
  Glow(cv, c, r + 2, rim, 0.6);
  Disc(cv, c, r * 0.92, [&](double, double y) { return Mix(Color{0.16f, 0.22f, 0.38f}, kNavy, y / cv.h); });
  Ring(cv, c, r * 0.92, 3, rim, 1.2);
}

EffectArt::Picture EnergyIcon(int size) {
  Canvas cv(size, size);
  Badge(cv, Color{0.55f, 1.0f, 0.45f});
  // Item icons are laid out on a 96-unit grid and scaled by s.
  double s = size / 96.0;
  std::vector<Vec2> bolt{{56, 12}, {26, 54}, {46, 54}, {38, 86}, {72, 40}, {51, 40}, {60, 12}};
  for (auto& p : bolt) p = p * s;
  Polygon(cv, bolt, [&](double, double y) {
    return Mix(Color{1, 1, 0.6f}, Color{0.55f, 0.95f, 0.2f}, y / size);
  });
  return cv.ToPicture();
}

EffectArt::Picture AimLineIcon(int size) {
  Canvas cv(size, size);
  Badge(cv, kCyan);
  double s = size / 96.0;
  // Each dash starts 14 units right of and above the last: the first runs from (24, 70) to (31,
  // 63), the next starts at (38, 56). Round ends of 2.5 units leave a gap of about 4.9.
  for (int k = 0; k < 4; ++k) {
    Vec2 a{(24 + k * 14) * s, (70 - k * 14) * s};
    Stroke(cv, a, a + Vec2{7 * s, -7 * s}, 5 * s, Color::White());
  }
  // The discs are painted after the dashes so that they cover the ends of the line.
  Disc(cv, Vec2{74, 24} * s, 9 * s, [&](double, double) { return kCyan; });
  Disc(cv, Vec2{24, 72} * s, 10 * s, [&](double, double) { return Color::White(); });
  return cv.ToPicture();
}

EffectArt::Picture UndoIcon(int size) {
  Canvas cv(size, size);
  Badge(cv, Color{1.0f, 0.7f, 0.3f});
  double s = size / 96.0;
  Vec2 c{48 * s, 50 * s};
  double r = 22 * s;
  // Dots 0.05 radian apart are about 1.1 units apart with a radius of 5, so they merge into a
  // line. The arc spans 4.8 of the circle's 6.28 radians.
  for (double a = -0.2; a < 4.6; a += 0.05)
    Glow(cv, {c.x + std::cos(a) * r, c.y + std::sin(a) * r}, 5 * s, Color::White(), 0.9);
  // Has to match the start of the loop above, or the arrowhead leaves the end of the arc.
  double a0 = -0.2;
  Vec2 tip{c.x + std::cos(a0) * r, c.y + std::sin(a0) * r};
  Polygon(cv, {tip + Vec2{-12 * s, -2 * s}, tip + Vec2{12 * s, -2 * s}, tip + Vec2{0, 12 * s}},
          [&](double, double) { return Color::White(); });
  return cv.ToPicture();
}

EffectArt::Picture MoveBallIcon(int size) {
  Canvas cv(size, size);
  Badge(cv, Color{0.8f, 0.6f, 1.0f});
  double s = size / 96.0;
  Vec2 c{48 * s, 48 * s};
  Disc(cv, c, 14 * s, [&](double x, double y) {
    // Measured from a point 5 units left of and above the centre, which places the highlight
    // there.
    double d = std::hypot(x - c.x + 5 * s, y - c.y + 5 * s) / (20 * s);
    return Mix(Color::White(), Color{0.75f, 0.78f, 0.85f}, d);
  });
  for (int k = 0; k < 4; ++k) {
    // d points right, down, left and up in turn, and n is d turned by 90° to spread the
    // arrowhead's base. The heads reach from 24 to 36 units, outside the ball's 14.
    Vec2 d{std::cos(k * M_PI / 2), std::sin(k * M_PI / 2)};
    Vec2 n{-d.y, d.x};
    Vec2 tip = c + d * (36 * s), base = c + d * (24 * s);
    Polygon(cv, {tip, base + n * (7 * s), base - n * (7 * s)},
            [&](double, double) { return Color::White(); });
  }
  return cv.ToPicture();
}

// The guard light: a cyan ring with a soft halo, drawn large so it stays crisp when scaled.
EffectArt::Picture ProtectLight(int size) {
  Canvas cv(size, size);
  Vec2 c{size / 2.0, size / 2.0};
  Glow(cv, c, size * 0.45, kCyan, 0.35);
  Ring(cv, c, size * 0.32, size * 0.04, kCyan, 2.2);
  // Same radius but thinner: at size 192 the widths are 7.7 and 2.3 pixels. As light adds up, this
  // whitens the middle of the cyan ring.
  Ring(cv, c, size * 0.32, size * 0.012, Color::White(), 1.0);
  return cv.ToPicture();
}

// The rounded backing of a toast: translucent navy with a thin gold edge (nine-sliced).
EffectArt::Picture ToastBacking() {
  const int size = 96;
  const double radius = 30;
  Canvas cv(size, size);
  auto box = [&](double x, double y, double inset) {
    // Distance to the edge of a rounded box, negative inside. With inset 2 the inner core reaches
    // 16 pixels from the centre, so on the middle row x = 2 gives 46 - 16 - 30 = 0, the edge.
    // Inside the core it is a flat -30.
    double qx = std::max(std::abs(x - size / 2.0) - (size / 2.0 - radius - inset), 0.0);
    double qy = std::max(std::abs(y - size / 2.0) - (size / 2.0 - radius - inset), 0.0);
    return std::hypot(qx, qy) - radius;
  };
  cv.Shade([&](double x, double y) {
    double d = box(x, y, 2);
    return std::pair{Mix(Color{0.12f, 0.16f, 0.30f, 0.92f}, Color{0.05f, 0.07f, 0.15f, 0.92f},
                         y / size),
                     float(1 - Smooth(-0.8, 0.8, d))};
  }, false);
  cv.Shade([&](double x, double y) {
    double d = std::abs(box(x, y, 2) + 1.5);
    return std::pair{WithAlpha(kGold, 0.85f), float(1 - Smooth(0.4, 1.6, d))};
  }, false);
  return cv.ToPicture();
}

// The light behind the all-combo banner: a wide gold glow with sun rays.
EffectArt::Picture AllComboRays(int w, int h) {
  Canvas cv(w, h);
  Vec2 c{w / 2.0, h / 2.0};
  cv.Shade([&](double x, double y) {
    // Dividing by the half sizes makes d = 1 an ellipse that touches the canvas edges, so the
    // light fades out within the picture at any aspect ratio.
    double dx = (x - c.x) / (w / 2.0), dy = (y - c.y) / (h / 2.0);
    double d = std::hypot(dx, dy);
    // The cosine peaks twelve times around the circle, giving twelve rays. Before the falloff,
    // strength swings between 0.35 and 0.75.
    double rays = 0.5 + 0.5 * std::cos(std::atan2(dy, dx) * 12);
    double v = d >= 1 ? 0 : std::pow(1 - d, 1.6) * (0.35 + 0.4 * rays);
    return std::pair{kGold, float(v)};
  }, true);
  return cv.ToPicture();
}

// A glint running along a cue from butt to tip: frame 0 is empty (the shine at rest), then a
// soft band of light with a sparkle at its head crosses the picture.
Named ClubsShineFrames() {
  Named out;
  const int n = 14, w = 260, h = 40;
  out.push_back({"ClubsShine_0", Canvas(w, h).ToPicture()});
  for (int i = 1; i < n; ++i) {
    // Frame 0 is the empty one, so the 13 moving frames divide i - 1 by 12 to run from 0 to 1.
    double t = double(i - 1) / (n - 2);
    Canvas cv(w, h);
    // Runs from -20 to 280. The sparkle's radius of 19 puts it wholly outside the picture in the
    // first and last moving frames.
    double head = -20 + (w + 40) * t;
    float fade = float(std::sin(t * M_PI) * 0.6 + 0.4);
    cv.Shade([&](double x, double y) {
      // Leans the band: 10 pixels below the middle it trails the head by 6.
      double slant = (y - h / 2.0) * 0.6;
      double d = std::abs(x - head + slant);
      // The second factor holds the light to the middle of the picture: full up to 7.2 pixels from
      // the centre line, gone at 12.8.
      double band = std::exp(-d * d / 180.0) * (1 - Smooth(h * 0.18, h * 0.32, std::abs(y - h / 2.0)));
      return std::pair{kGoldLight, float(band * 0.85 * fade)};
    }, true);
    Sparkle(cv, {head, h / 2.0}, 19, Color::White(), 20 + 50 * t);
    out.push_back({"ClubsShine_" + std::to_string(i), cv.ToPicture()});
  }
  return out;
}

// The names are the keys Find compares, and the sizes are what NativeSize reports, so changing
// either reaches the callers.
Named PartsSheet() {
  Named out;
  out.push_back({"ProtectLight", ProtectLight(192)});
  out.push_back({"Coin", Coin(72)});
  out.push_back({"Energy", EnergyIcon(96)});
  out.push_back({"AimLine", AimLineIcon(96)});
  out.push_back({"RegretBall", UndoIcon(96)});
  out.push_back({"MoveMainBall", MoveBallIcon(96)});
  out.push_back({"Crown", Crown(128)});
  out.push_back({"ToastBacking", ToastBacking()});
  out.push_back({"AllComboRays", AllComboRays(760, 420)});
  return out;
}

// Everything known about one generated sprite.
struct Item {
  EffectArt::Picture picture;
  // Weak, so it doesn't keep the renderer's token alive; empty until the first upload.
  std::weak_ptr<void> uploadedFor;  // the renderer its texture belongs to
};

// `sheets` shares ownership of each sprite and drops none, so the raw addresses that key `items`
// stay valid and can't be reused by another sprite.
struct Store {
  std::map<std::string, std::vector<EffectArt::Entry>> sheets;
  std::map<const plat::Sprite*, Item> items;
};
Store& TheStore() {
  static Store s;
  return s;
}

Named MakeSheet(const std::string& path) {
  if (path == "UI/artwords01") return GlyphSheet();
  if (path == "UI/UIEffect/Parts") return PartsSheet();
  // The banners' words come in the language asked for: "<sheet>/<word>".
  const std::string combo = "UI/UIEffect/UIEffect_10001/", allCombo = "UI/UIEffect/AllComboWord/";
  // rfind at position 0 is a prefix test: "UI/UIEffect/UIEffect_10001/COMBO" yields COMBO. The
  // whole path is the cache key, so each word gets its own sheet.
  if (path.rfind(combo, 0) == 0) return ComboShowFrames(path.substr(combo.size()));
  if (path.rfind(allCombo, 0) == 0)
    return {{"AllComboWord", StyledText(path.substr(allCombo.size()), 96)}};
  if (path == "UI/UIEffect/UIEffect_10002") return ComboInterruptFrames();
  if (path == "UI/UIEffect/UIEffect_10004") return ClickBallFrames();
  if (path == "UI/UIEffect/UIEffect_10006") return BallShowFrames();
  if (path == "UI/UIEffect/UIEffect_10012") return {{"UIEffect_10012_0", Crown(96)}};
  if (path == "UI/UIEffect/ClubsShine") return ClubsShineFrames();
  // Sheet takes an empty list to mean an unknown path.
  return {};
}

}  // namespace

// The returned reference stays valid while other sheets are added, because map nodes don't move.
const std::vector<EffectArt::Entry>& EffectArt::Sheet(const std::string& path) {
  Store& st = TheStore();
  auto it = st.sheets.find(path);
  if (it != st.sheets.end()) return it->second;
  std::vector<Entry> entries;
  for (auto& [name, pic] : MakeSheet(path)) {
    auto sprite = std::make_shared<plat::Sprite>();
    // The corner curve ends 32 pixels in (inset 2 + radius 30), so a border of 34 leaves only
    // straight edges to stretch.
    if (name == "ToastBacking") {
      sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = 34;
    }
    // Has to come before the sprite is moved into `entries`, after which get() would return null.
    st.items[sprite.get()] = Item{std::move(pic), {}};
    entries.push_back({name, std::move(sprite)});
  }
  // The empty sheet is cached as well, so an unknown path warns once.
  if (entries.empty()) plat::Log::Warning("EffectArt: no sprite sheet \"" + path + "\"");
  return st.sheets.emplace(path, std::move(entries)).first->second;
}

// The first lookup in a sheet paints all of it. A name it doesn't hold gives null.
std::shared_ptr<plat::Sprite> EffectArt::Find(const std::string& path, const std::string& name) {
  for (auto& e : Sheet(path))
    if (e.name == name) return e.sprite;
  return nullptr;
}

// Null for a sprite that Sheet didn't make.
const EffectArt::Picture* EffectArt::PictureOf(const plat::Sprite& sprite) {
  auto& items = TheStore().items;
  auto it = items.find(&sprite);
  return it == items.end() ? nullptr : &it->second.picture;
}

// The picture is asked first, so a generated sprite has its size before any upload. Other sprites
// use their texture, and without one the result is a default Vec2.
plat::Vec2 EffectArt::NativeSize(const plat::Sprite& sprite) {
  if (const Picture* p = PictureOf(sprite)) return {double(p->width), double(p->height)};
  if (sprite.texture) return {double(sprite.texture->width()), double(sprite.texture->height())};
  return {};
}

// Leaves sprites that Sheet didn't make untouched, and returns early when the texture already
// belongs to this renderer.
void EffectArt::EnsureTexture(plat::Renderer& renderer, plat::Sprite& sprite) {
  auto& items = TheStore().items;
  auto it = items.find(&sprite);
  if (it == items.end()) return;
  auto token = renderer.aliveToken().lock();
  // Both conditions matter: a texture made for another renderer is replaced, and a missing one is
  // made even if the token matches, so an upload that gave none is tried again on the next call.
  if (sprite.texture && it->second.uploadedFor.lock() == token) return;
  const Picture& p = it->second.picture;
  sprite.texture = plat::Texture::FromPixels(renderer, p.width, p.height, p.rgba);
  if (sprite.texture) sprite.texture->SetSmooth(true);
  it->second.uploadedFor = token;
}
