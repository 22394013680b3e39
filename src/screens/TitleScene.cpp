#include "screens/TitleScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "aiming/ClubsImage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/RectTransform.h"
#include "presentation/BallArt.h"
#include "presentation/BallRenderer.h"
#include "tableplay/TablePainter.h"

using plat::Color;
using plat::Quat;
using plat::Vec2;
using plat::Vec3;

namespace {

// The view: 22 table units across, the table's near left corner in the bottom left, so the
// bottom of the screen holds the pocket, the rack and the cue, below the title's buttons, and
// the felt rises behind the logo and the buttons.
constexpr double kHalfWidth = 11;
constexpr double kLeft = -13.6, kBottom = -24.4;
constexpr int kCloth = 0;  // the classic green
const Vec3 kRack{-8.4, 0, -18.7};   // centre of the triangle, just above the corner pocket
const Vec3 kCueBall{0.5, 0, -20.2};
constexpr double kBall = 1.0;       // diameter
constexpr double kCueLength = 27;   // tip to butt, table units
constexpr double kTipRadius = 0.12, kButtRadius = 0.27;

// Ball numbers by row from the apex: the 8 in the middle, a solid and a stripe at the back.
const std::vector<std::vector<int>> kRows = {{1}, {11, 5}, {2, 8, 10}, {9, 7, 14, 4}, {6, 15, 13, 3, 12}};

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double Smooth(double e0, double e1, double x) {
  double t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// An RGB picture in linear 0..1 floats, composed bottom up.
struct Canvas {
  int w, h;
  std::vector<float> rgb;
  Canvas(int w, int h) : w(w), h(h), rgb(size_t(w) * h * 3) {}
  float* At(int x, int y) { return &rgb[(size_t(y) * w + x) * 3]; }
  void Over(int x, int y, double r, double g, double b, double a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    float* p = At(x, y);
    p[0] = float(p[0] + (r - p[0]) * a);
    p[1] = float(p[1] + (g - p[1]) * a);
    p[2] = float(p[2] + (b - p[2]) * a);
  }
  void Darken(int x, int y, double a) { Over(x, y, 0, 0, 0, a); }
  // Straight-alpha RGBA bytes with their top left at (x0, y0).
  void Layer(const std::vector<uint8_t>& rgba, int x0, int y0, int lw, int lh) {
    for (int y = 0; y < lh; ++y)
      for (int x = 0; x < lw; ++x) {
        const uint8_t* s = &rgba[(size_t(y) * lw + x) * 4];
        if (s[3]) Over(x0 + x, y0 + y, s[0] / 255.0, s[1] / 255.0, s[2] / 255.0, s[3] / 255.0);
      }
  }
};

plat::Camera View(int width, int height) {
  plat::Camera cam;
  cam.viewport = {double(width), double(height)};
  cam.orthographicHalfHeight = kHalfWidth * height / width;
  cam.position = {kLeft + kHalfWidth, 50, kBottom + cam.orthographicHalfHeight};
  return cam;
}

struct Placed {
  int number;
  Vec3 at;
};

std::vector<Placed> Rack() {
  // The apex points at the cue ball.
  Vec3 u = (kCueBall - kRack).Normalized();
  Vec3 side{-u.z, 0, u.x};
  double row = kBall * 1.01 * std::sqrt(3.0) / 2;
  Vec3 apex = kRack + u * (row * 4 * 2 / 3);
  std::vector<Placed> out;
  for (size_t i = 0; i < kRows.size(); ++i)
    for (size_t j = 0; j < kRows[i].size(); ++j)
      out.push_back({kRows[i][j], apex - u * (row * double(i)) +
                                      side * ((double(j) - double(i) / 2) * kBall * 1.01)});
  out.push_back({0, kCueBall});
  return out;
}

// A fixed, varied turn per ball so the numbers and bands lie every which way.
Quat TurnOf(int number) {
  double a = number * 2.399963, b = number * 1.3 + 0.4;
  Vec3 axis{std::cos(a), 0.35 * std::sin(b), std::sin(a)};
  return Quat::AxisAngle(axis, 0.35 + 0.5 * std::fmod(number * 0.618034, 1.0));
}

void PaintBalls(Canvas& c, const plat::Camera& cam) {
  const double ppu = cam.PixelsPerUnit(), radius = 0.5 * ppu;
  auto balls = Rack();
  // Soft shadows first, thrown to the lower right by the lamp at the upper left.
  for (const Placed& b : balls) {
    Vec2 s = cam.WorldToScreen(b.at + Vec3{0.16, 0, -0.2});
    double reach = radius * 1.35;
    for (int y = int(s.y - reach); y <= int(s.y + reach); ++y)
      for (int x = int(s.x - reach); x <= int(s.x + reach); ++x) {
        double d2 = (std::pow(x + 0.5 - s.x, 2) + std::pow(y + 0.5 - s.y, 2)) / (reach * reach);
        if (d2 < 1) c.Darken(x, y, 0.6 * std::exp(-3 * d2) * (1 - d2));
      }
  }
  BallPainter& painter = BallRenderer::Painter();
  int size = 2 * int(std::ceil(radius)) + 2;
  for (const Placed& b : balls) {
    Vec2 s = cam.WorldToScreen(b.at);
    auto px = painter.Paint(BallArt::LookOfNumber(b.number), b.number ? TurnOf(b.number) : Quat{},
                            size, radius);
    c.Layer(px, int(std::lround(s.x)) - size / 2, int(std::lround(s.y)) - size / 2, size, size);
  }
}

// The cue's colour at `along` table units from its tip.
Color CueColour(const ClubsLook& look, double along, double across) {
  if (along < 0.12) return {0.22f, 0.42f, 0.78f, 1};     // chalked tip
  if (along < 0.55) return {0.95f, 0.94f, 0.90f, 1};     // ferrule
  if (along < 15) return look.shaft;
  if (along < 15.35) return look.joint;
  if (along < 19) return {0.48f, 0.27f, 0.13f, 1};       // forearm
  if (along < 24) {                                      // wrap, finely ribbed
    bool rib = std::fmod(along * 9 + across * 0.6, 1.0) < 0.5;
    Color k = look.wrap;
    return rib ? k : Color{k.r * 1.3f, k.g * 1.3f, k.b * 1.3f, 1};
  }
  if (along < kCueLength - 0.25) return look.butt;
  return {0.08f, 0.07f, 0.07f, 1};                       // butt cap
}

void PaintCue(Canvas& c, const plat::Camera& cam) {
  const double ppu = cam.PixelsPerUnit();
  // Lying ready behind the cue ball, pointing at the rack's apex, its butt off the screen.
  Vec3 aim = (kRack - kCueBall).Normalized();
  Vec3 tip3 = kCueBall - aim * 0.9, butt3 = tip3 - aim * kCueLength;
  Vec2 tip = cam.WorldToScreen(tip3), butt = cam.WorldToScreen(butt3);
  Vec2 dir = (butt - tip) * (1 / (kCueLength * ppu));
  Vec2 perp{-dir.y, dir.x};
  const double len = kCueLength * ppu, rt = kTipRadius * ppu, rb = kButtRadius * ppu;
  ClubsLook look;
  const double lx = -0.45, ly = -0.55, lz = 0.70;  // the lamp: top left, toward the viewer
  auto pass = [&](Vec2 offset, bool shadow) {
    int x0 = std::max(0, int(std::min(tip.x, butt.x) - rb - 20 + offset.x));
    int x1 = std::min(c.w - 1, int(std::max(tip.x, butt.x) + rb + 20 + offset.x));
    int y0 = std::max(0, int(std::min(tip.y, butt.y) - rb - 20 + offset.y));
    int y1 = std::min(c.h - 1, int(std::max(tip.y, butt.y) + rb + 20 + offset.y));
    const double soft = shadow ? 0.22 * ppu : 0.5;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        Vec2 p{x + 0.5 - tip.x - offset.x, y + 0.5 - tip.y - offset.y};
        double t = p.x * dir.x + p.y * dir.y;
        if (t < -rt || t > len + rb) continue;
        double s = p.x * perp.x + p.y * perp.y;
        double r = rt + (rb - rt) * Clamp01(t / len);
        double end = std::max(-t, t - len);  // beyond the tip or the butt
        double dist = std::max(std::fabs(s) - r, end);
        if (shadow) {
          double cover = Clamp01(0.5 - dist / soft);
          c.Darken(x, y, 0.42 * cover);
          continue;
        }
        double cover = Clamp01(0.5 - dist);
        if (cover <= 0) continue;
        double a = std::clamp(s / r, -1.0, 1.0);
        double nz = std::sqrt(1 - a * a);
        double nx = a * perp.x, ny = a * perp.y;
        double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
        double shine = std::pow(std::max(0.0, 2 * diffuse * nz - lz), 30);
        Color k = CueColour(look, t / ppu, s / ppu);
        double shade = 0.32 + 0.78 * diffuse;
        c.Over(x, y, k.r * shade + 0.5 * shine, k.g * shade + 0.5 * shine,
               k.b * shade + 0.45 * shine, cover);
      }
  };
  pass({0.35 * ppu, 0.5 * ppu}, true);
  pass({0, 0}, false);
}

// The lamp over the rack: a warm pool of light falling off into the room, calmer at the top
// where the logo sits.
void Light(Canvas& c, const plat::Camera& cam) {
  Vec2 centre = cam.WorldToScreen(kRack + Vec3{3.8, 0, 0.6});
  double sigma = 0.55 * c.w, inv = 1 / (2 * sigma * sigma);
  for (int y = 0; y < c.h; ++y) {
    double top = 0.8 + 0.2 * Smooth(0, 0.5 * c.h, y);
    for (int x = 0; x < c.w; ++x) {
      double d2 = std::pow(x + 0.5 - centre.x, 2) + std::pow(y + 0.5 - centre.y, 2);
      double pool = std::exp(-d2 * inv);
      double k = (0.3 + 0.8 * pool) * top;
      float* p = c.At(x, y);
      p[0] = float(p[0] * k * (1 + 0.07 * pool));
      p[1] = float(p[1] * k);
      p[2] = float(p[2] * k * (1 - 0.08 * pool));
    }
  }
}

}  // namespace

std::vector<uint8_t> TitleScene::Paint(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  Canvas c(width, height);
  // The room around the table: dark, warmer toward the table.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float* p = c.At(x, y);
      double k = 0.5 + 0.5 * double(x + y) / (width + height);
      p[0] = float(0.035 + 0.05 * k), p[1] = float(0.03 + 0.03 * k), p[2] = float(0.04 + 0.02 * k);
    }
  plat::Camera cam = View(width, height);
  TablePainter::Picture table = TablePainter::Paint(cam, kCloth);
  if (table.width > 0) c.Layer(table.rgba, table.x, table.y, table.width, table.height);
  PaintBalls(c, cam);
  PaintCue(c, cam);
  Light(c, cam);
  std::vector<uint8_t> out(size_t(width) * height * 4);
  for (size_t i = 0, n = size_t(width) * height; i < n; ++i) {
    for (int k = 0; k < 3; ++k) out[i * 4 + k] = uint8_t(Clamp01(c.rgb[i * 3 + k]) * 255 + 0.5);
    out[i * 4 + 3] = 255;
  }
  return out;
}

TitleScene* TitleScene::Add(plat::GameObject* parent) {
  if (!parent) return nullptr;
  plat::GameObject* o = parent->scene().CreateObject("TitleScene", parent);
  o->AddComponent<plat::RectTransform>()->Stretch();
  return o->AddComponent<TitleScene>();
}

void TitleScene::Draw(plat::UiDrawContext& ctx, const plat::UiMapping&, plat::Rect screenRect,
                      float alpha) {
  int w = int(std::lround(screenRect.width)), h = int(std::lround(screenRect.height));
  if (w <= 0 || h <= 0) return;
  plat::Renderer& r = ctx.renderer;
  auto tex = r.textures().GetOrCreate("title_scene " + std::to_string(w) + "x" + std::to_string(h),
                                      [&] { return plat::Texture::FromPixels(r, w, h, Paint(w, h)); });
  if (!tex) return;
  Color c = FinalColor(alpha);
  if (c.a >= 1 && c.r >= 1 && c.g >= 1 && c.b >= 1)
    r.DrawCopy(*tex, screenRect, true);
  else
    r.DrawSprite(*tex, screenRect, 0, c);
}
