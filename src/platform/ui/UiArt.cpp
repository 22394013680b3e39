/*
 * Draws the interface pictures in code, from distance functions filled with colours, and hands
 * them out as sprites. Each getter passes a name and a drawing function to Cached, which asks the
 * texture cache for the texture and wraps it with its slice border. The glyph sheet takes a path
 * of its own: it is drawn with the font on an SDL surface, one cell per character. Distances are
 * negative inside a shape, and y grows downwards throughout.
 */
#include "platform/ui/UiArt.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeCanvas.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/UiStyle.h"

namespace plat {
namespace {

// The canvas and its shape helpers under short names.
using Pixels = ShapeCanvas;
constexpr auto RoundBox = &ShapeCanvas::RoundBox;
constexpr auto Mix = &ShapeCanvas::Mix;

// The name is the cache key, so two different pictures must not share one. Every call wraps the
// texture in a new Sprite, so a caller that changes its sprite's border or region leaves other
// sprites alone. Returns null when there is no texture.
std::shared_ptr<Sprite> Cached(Renderer& r, const std::string& name, double border,
                               const std::function<Pixels()>& make) {
  auto tex = r.textures().GetOrCreate("ui/" + name, [&] { return make().Upload(r); });
  return tex ? Sprite::Make(tex, border) : nullptr;
}

// A rounded face with a vertical gradient, a rim and a soft drop shadow; 128×128, radius 30.
Pixels RoundedFace(Color top, Color bottom, Color rim, double rimWidth, bool gloss) {
  const int S = 128;
  // Half of 128 less the margin of 12 gives a half width of 52: the face covers 12 to 116, and the
  // margin leaves room for the shadow.
  const double m = 12, rad = 30, cx = S / 2.0, hw = S / 2.0 - m;
  Pixels p(S, S);
  // The shadow: a wide, soft, dark copy a little lower.
  p.Shape([&](double x, double y) { return RoundBox(x, y, cx, cx + 5, hw, hw - 2, rad); },
          [](double, double) { return Color{0, 0, 0, 0.42f}; }, 10);
  // The whole box is painted in the rim colour; the next shape covers all but its border.
  p.Shape([&](double x, double y) { return RoundBox(x, y, cx, cx, hw, hw, rad); },
          [&](double, double) { return rim; });
  // Box and corner radius shrink by the same rimWidth, which keeps the rim equally wide around the
  // corners. The gradient runs from 0 at y 12 to 1 at y 116.
  p.Shape([&](double x, double y) { return RoundBox(x, y, cx, cx, hw - rimWidth, hw - rimWidth, rad - rimWidth); },
          [&](double, double y) { return Mix(top, bottom, (y - m) / (S - 2 * m)); });
  // The band is centred at y 40 with half height 20, so it covers y 20 to 60 while its opacity
  // falls from about 0.18 to 0.10.
  if (gloss)  // a soft light band along the upper half
    p.Shape([&](double x, double y) { return RoundBox(x, y, cx, cx - hw / 2 + 2, hw - rimWidth - 4, hw / 2 - 6, rad - 8); },
            [](double, double y) { return Color{1, 1, 1, float(0.22 - y / 128 * 0.25)}; }, 2);
  return p;
}

// The five-pointed star's distance field (centre c, outer radius R).
double StarSdf(double x, double y, double c, double R) {
  double px = x - c, py = y - c;
  // The angle is measured from straight up, which makes one tip point upwards.
  double a = std::atan2(px, -py), r = std::sqrt(px * px + py * py);
  // Folds the angle to its offset from the nearest tip, within 36 degrees either way. For 100
  // degrees: 136 modulo 72 is 64, less 36 is 28, the offset from the tip at 72.
  double seg = 2 * M_PI / 5, k = std::fmod(std::fabs(a) + seg / 2, seg) - seg / 2;
  // Distance to the star edge measured along the ray, blended between tip and notch.
  double inner = R * 0.45;
  // 0 on a tip, 1 in a notch.
  double t = std::fabs(k) / (seg / 2);
  // At t 0 this is R itself; at t 1 it is about 0.44 R, or 25.4 for a radius of 58.
  double edge = R * inner / (inner + (R - inner) * t * 1.05);
  // The gap along the ray is longer than the true distance to a slanted edge, so it is scaled
  // down.
  return (r - edge) * 0.8;
}

// Draws the text centred on (cx, cy). With no font, or when rendering fails, the surface is left
// as it was.
void BlitText(SDL_Surface* dst, const std::string& text, int size, Color c, int cx, int cy,
              int outline = 0, Color outlineColor = Color::Black()) {
  std::string path = Font::FindDefaultPath();
  if (path.empty()) return;
  auto draw = [&](int ol, Color col) {
    auto f = Font::Open(path, size, ol, true);
    if (!f) return;
    SDL_Surface* s = f->Render(text, col);
    if (!s) return;
    // Each pass is centred by its own size, so the outline and the fill line up although their
    // surfaces may differ in size.
    SDL_Rect d{cx - s->w / 2, cy - s->h / 2, s->w, s->h};
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(s, nullptr, dst, &d);
    SDL_FreeSurface(s);
  };
  // The outline goes first, so that the fill lies on top of it.
  if (outline > 0) draw(outline, outlineColor);
  draw(0, c);
}

}  // namespace

std::shared_ptr<Sprite> UiArt::Button(Renderer& r, ButtonKind kind) {
  switch (kind) {
    case ButtonKind::Gold:
      return Cached(r, "button_gold", 44, [] {
        return RoundedFace(UiStyle::GoldLight, UiStyle::Gold, UiStyle::GoldDark, 3, true);
      });
    case ButtonKind::Green:
      return Cached(r, "button_green", 44, [] {
        return RoundedFace(Color::Bytes(48, 150, 104), UiStyle::Felt, UiStyle::GoldDark, 3, true);
      });
    // Any kind other than gold and green gets the navy face.
    default:
      return Cached(r, "button_navy", 44, [] {
        return RoundedFace(UiStyle::NavyLight, UiStyle::Navy, UiStyle::Gold, 3, true);
      });
  }
}

std::shared_ptr<Sprite> UiArt::Panel(Renderer& r) {
  return Cached(r, "panel", 48, [] {
    return RoundedFace(Color::Bytes(30, 50, 84), UiStyle::Navy, UiStyle::Gold, 4, false);
  });
}

std::shared_ptr<Sprite> UiArt::FeltPanel(Renderer& r) {
  return Cached(r, "felt_panel", 60, [] {
    const int S = 128;
    Pixels p(S, S);
    // A constant distance of -1 counts every pixel as inside, so the felt fills the square to its
    // edges.
    p.Shape([](double, double) { return -1.0; }, [](double x, double y) {
      double dx = x / S - 0.5, dy = y / S - 0.5;
      double v = std::sqrt(dx * dx + dy * dy) * 1.6;  // darker towards the corners
      return Mix(UiStyle::Felt, UiStyle::FeltDark, v);
    });
    return p;
  });
}

std::shared_ptr<Sprite> UiArt::Frame(Renderer& r) {
  return Cached(r, "frame", 40, [] {
    const int S = 128;
    Pixels p(S, S);
    p.Shape([](double x, double y) {
      double d = RoundBox(x, y, 64, 64, 56, 56, 26);
      // Turns the solid box into a ring: the result is negative only for d between -5 and 0, a
      // band 5 pixels wide just inside the edge.
      return std::fabs(d + 2.5) - 2.5;
    }, [](double, double) { return UiStyle::Gold; });
    return p;
  });
}

std::shared_ptr<Sprite> UiArt::Well(Renderer& r) {
  return Cached(r, "well", 30, [] {
    const int S = 96;
    Pixels p(S, S);
    p.Shape([](double x, double y) { return RoundBox(x, y, 48, 48, 44, 44, 22); },
            [](double, double y) { return Mix(Color::Bytes(6, 14, 26), Color::Bytes(22, 36, 58), y / 96); });
    // The same ring trick as in Frame, here 2 pixels wide.
    p.Shape([](double x, double y) { return std::fabs(RoundBox(x, y, 48, 48, 44, 44, 22) + 1) - 1; },
            [](double, double) { return Color{0.88f, 0.72f, 0.38f, 0.55f}; });
    return p;
  });
}

std::shared_ptr<Sprite> UiArt::Knob(Renderer& r) {
  return Cached(r, "knob", 0, [] {
    const int S = 96;
    Pixels p(S, S);
    // The shadow is larger than the knob and centred 5 pixels lower, so most of it shows below.
    p.Shape([](double x, double y) { return std::hypot(x - 48, y - 52) - 40; },
            [](double, double) { return Color{0, 0, 0, 0.4f}; }, 8);
    p.Shape([](double x, double y) { return std::hypot(x - 48, y - 47) - 36; },
            [](double x, double y) { return Mix(UiStyle::GoldLight, UiStyle::GoldDark, (y - 10) / 76 + (x - 48) / 300); });
    p.Shape([](double x, double y) { return std::hypot(x - 48, y - 47) - 16; },
            [](double, double) { return Color{1, 0.97f, 0.88f, 0.55f}; });
    return p;
  });
}

std::shared_ptr<Sprite> UiArt::CheckBox(Renderer& r) {
  return Cached(r, "checkbox", 0, [] {
    Pixels p = RoundedFace(Color::Bytes(24, 40, 66), Color::Bytes(12, 22, 40), UiStyle::Gold, 5, false);
    return p;
  });
}

std::shared_ptr<Sprite> UiArt::CheckMark(Renderer& r) {
  return Cached(r, "checkmark", 0, [] {
    const int S = 128;
    Pixels p(S, S);
    auto seg = [](double x, double y, double ax, double ay, double bx, double by) {
      double vx = bx - ax, vy = by - ay, wx = x - ax, wy = y - ay;
      // The projection onto the segment is clamped to its ends, so points beyond them measure to
      // the end point, which rounds the stroke's caps.
      double t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0, 1.0);
      return std::hypot(wx - t * vx, wy - t * vy);
    };
    p.Shape([&](double x, double y) {
      // The smaller distance joins both strokes; taking off 10 makes them 20 pixels thick.
      return std::min(seg(x, y, 34, 66, 56, 90), seg(x, y, 56, 90, 96, 38)) - 10;
    }, [](double, double y) { return Mix(UiStyle::GoldLight, UiStyle::Gold, y / 128); }, 1.5);
    return p;
  });
}

std::shared_ptr<Sprite> UiArt::Star(Renderer& r, bool earned) {
  // Both looks need their own name, or the first one drawn would serve for both.
  return Cached(r, earned ? "star_on" : "star_off", 0, [earned] {
    const int S = 128;
    Pixels p(S, S);
    if (earned) {
      // Sampling at y - 4 moves the shadow 4 pixels down.
      p.Shape([](double x, double y) { return StarSdf(x, y - 4, 64, 58); },
              [](double, double) { return Color{0, 0, 0, 0.35f}; }, 6);
      p.Shape([](double x, double y) { return StarSdf(x, y, 64, 58); },
              [](double, double) { return UiStyle::GoldDark; });
      // Adding 4 shrinks the star, by 5 pixels along each ray given the 0.8 factor, and leaves the
      // dark gold one visible as a rim.
      p.Shape([](double x, double y) { return StarSdf(x, y, 64, 58) + 4; },
              [](double, double y) { return Mix(UiStyle::GoldLight, UiStyle::Gold, y / 110); });
    } else {
      p.Shape([](double x, double y) { return StarSdf(x, y, 64, 58); },
              [](double, double) { return Color{0.05f, 0.1f, 0.16f, 0.75f}; });
      // Covers distances from -4.5 to -0.5, an outline just inside the star's edge.
      p.Shape([](double x, double y) { return std::fabs(StarSdf(x, y, 64, 58) + 2.5) - 2; },
              [](double, double) { return Color{0.6f, 0.5f, 0.3f, 0.9f}; });
    }
    return p;
  });
}

Rect UiArt::GlyphRect(char c) {
  const char* at = std::strchr(kGlyphs, c);
  // strchr also finds the terminating zero, so a zero character is excluded here; it and
  // characters not in kGlyphs get the first cell.
  int i = at && c ? int(at - kGlyphs) : 0;
  return {double(i * kGlyphW), 0, double(kGlyphW), double(kGlyphH)};
}

std::shared_ptr<Sprite> UiArt::Glyph(Renderer& r, char c) {
  auto sheet = GlyphSheet(r);
  if (!sheet) return nullptr;
  // The sprite is new on each call, so choosing its region does not disturb other glyphs on the
  // same texture.
  sheet->region = GlyphRect(c);
  return sheet;
}

std::shared_ptr<Sprite> UiArt::GlyphSheet(Renderer& r) {
  auto tex = r.textures().GetOrCreate("ui/glyphs", [&]() -> std::shared_ptr<Texture> {
    int n = int(std::strlen(kGlyphs));
    // One row of equal cells in kGlyphs order, the layout GlyphRect counts on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n * kGlyphW, kGlyphH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // Starts fully transparent, so only the characters show.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    for (int i = 0; i < n; ++i)
      BlitText(s, std::string(1, kGlyphs[i]), 70, UiStyle::GoldLight, i * kGlyphW + kGlyphW / 2,
               kGlyphH / 2, 4, UiStyle::Ink);
    auto t = Texture::FromSurface(r, s);
    // Freed whether or not the texture could be made.
    SDL_FreeSurface(s);
    if (t) t->SetSmooth(true);
    return t;
  });
  return tex ? Sprite::Make(tex) : nullptr;
}

}  // namespace plat
