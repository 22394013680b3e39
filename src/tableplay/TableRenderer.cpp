#include "tableplay/TableRenderer.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "tableplay/TableCtl.h"
#include "tableplay/TableTemplate.h"

using plat::Color;
using plat::Vec2;
using plat::Vec3;

namespace {

constexpr double kW = TableTemplate::kHalfWidth;
constexpr double kL = TableTemplate::kHalfLength;
constexpr double kCushion = TableTemplate::kCushionDepth;
constexpr double kOuter = TableTemplate::kCushionDepth + TableTemplate::kRailWidth;

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The cushion band of one cushion: nose, then along the jaw faces out to the rail line.
std::vector<Vec3> CushionOutline(const TableTemplate::Cushion& c) {
  Vec3 faceFrom, faceTo;
  for (auto& p : TableTemplate::Pockets()) {
    for (auto [tip, face] : {std::pair{p.tipA, p.faceA}, std::pair{p.tipB, p.faceB}}) {
      if ((tip - c.from).Length() < 1e-9) faceFrom = face;
      if ((tip - c.to).Length() < 1e-9) faceTo = face;
    }
  }
  auto out = [&](Vec3 tip, Vec3 face) {
    double along = face.Dot(c.outward);
    return tip + face * (kCushion / (along > 1e-6 ? along : 1.0));
  };
  return {c.from, c.to, out(c.to, faceTo), out(c.from, faceFrom)};
}

std::vector<Vec2> ToScreen(const plat::Camera& cam, const std::vector<Vec3>& pts) {
  std::vector<Vec2> out;
  for (auto& p : pts) out.push_back(cam.WorldToScreen(p));
  return out;
}

void DrawDiamond(plat::Renderer& r, const plat::Camera& cam, Vec3 at, double size) {
  std::vector<Vec3> d = {at + Vec3{0, 0, size}, at + Vec3{size * 0.6, 0, 0},
                         at + Vec3{0, 0, -size}, at + Vec3{-size * 0.6, 0, 0}};
  r.FillPolygon(ToScreen(cam, d), Color::Bytes(236, 226, 200));
}

}  // namespace

std::string TableRenderer::CacheKey(const plat::Camera& cam) const {
  auto table = tableCtl.lock();
  auto pic = table ? table->material.mainTexture : nullptr;
  char key[160];
  std::snprintf(key, sizeof key, "%d %a %a %a %a %a %a %a %a %a", pic ? pic->index : -1,
                cam.position.x, cam.position.z, cam.orthographicHalfHeight, cam.viewport.x,
                cam.viewport.y, backdrop.r, backdrop.g, backdrop.b, backdrop.a);
  return key;
}

void TableRenderer::Draw(plat::Renderer& r, const plat::Camera& cam) {
  layer_.Draw(r, CacheKey(cam), backdrop.a >= 1, [&] { Paint(r, cam); });
}

void TableRenderer::Paint(plat::Renderer& r, const plat::Camera& cam) {
  r.Clear(backdrop);
  auto table = tableCtl.lock();
  double ppu = cam.PixelsPerUnit();
  // Wooden rails: a rounded frame with a darker edge and a lighter inner bevel.
  Vec2 tl = cam.WorldToScreen({-kW - kOuter, 0, kL + kOuter});
  Vec2 br = cam.WorldToScreen({kW + kOuter, 0, -kL - kOuter});
  plat::Rect outer{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
  r.FillRoundedRect(outer, 0.9 * ppu, Color::Bytes(58, 30, 14));
  double bevel = 0.18 * ppu;
  r.FillRoundedRect({outer.x + bevel, outer.y + bevel, outer.width - 2 * bevel,
                     outer.height - 2 * bevel},
                    0.75 * ppu, Color::Bytes(112, 62, 30));
  Vec2 itl = cam.WorldToScreen({-kW - kCushion, 0, kL + kCushion});
  Vec2 ibr = cam.WorldToScreen({kW + kCushion, 0, -kL - kCushion});
  r.FillRect({itl.x, itl.y, ibr.x - itl.x, ibr.y - itl.y}, Color::Bytes(84, 44, 20));

  // Cloth, with the selected picture stretched over the playing surface.
  Color base = Color::Bytes(26, 115, 64);
  std::shared_ptr<plat::Texture> cloth;
  if (table && table->material.mainTexture) {
    auto pic = table->material.mainTexture;
    base = pic->base;
    cloth = r.textures().GetOrCreate("cloth_" + std::to_string(pic->index), [&] {
      return plat::Texture::FromPixels(r, pic->width, pic->height, pic->rgba);
    });
  }
  Vec2 a = cam.WorldToScreen({-kW, 0, kL}), b = cam.WorldToScreen({kW, 0, -kL});
  Color white = Color::White();
  std::vector<plat::Vertex> quad = {
      {{a.x, a.y}, white, {0, 0}}, {{b.x, a.y}, white, {1, 0}}, {{b.x, b.y}, white, {1, 1}},
      {{a.x, a.y}, white, {0, 0}}, {{b.x, b.y}, white, {1, 1}}, {{a.x, b.y}, white, {0, 1}}};
  if (cloth) {
    r.DrawGeometry(cloth.get(), quad);
  } else {
    r.FillRect({a.x, a.y, b.x - a.x, b.y - a.y}, base);
  }

  // Cushions in a darker shade of the cloth, their noses lit.
  for (auto& c : TableTemplate::Cushions()) {
    r.FillPolygon(ToScreen(cam, CushionOutline(c)), Shade(base, 0.72f));
    r.DrawLine(cam.WorldToScreen(c.from), cam.WorldToScreen(c.to), 0.08 * ppu,
               Shade(base, 1.25f));
  }

  // Head string and foot spot, faint.
  Color mark{1, 1, 1, 0.18f};
  r.DrawLine(cam.WorldToScreen({-kW, 0, -kL / 2}), cam.WorldToScreen({kW, 0, -kL / 2}),
             0.05 * ppu, mark);
  r.FillCircle(cam.WorldToScreen({0, 0, kL / 2}), 0.12 * ppu, mark);

  // Pocket holes: a leather rim and a dark well.
  for (auto& p : TableTemplate::Pockets()) {
    Vec2 h = cam.WorldToScreen(p.hole);
    r.FillCircle(h, (p.holeRadius + 0.12) * ppu, Color::Bytes(30, 18, 10));
    r.FillRadial(h, p.holeRadius * ppu, Color::Bytes(0, 0, 0), Color::Bytes(22, 20, 18));
  }

  // Sights on the rails: three between pockets on every rail half.
  double railMid = kCushion + TableTemplate::kRailWidth * 0.5;
  for (int i = 1; i <= 3; ++i) {
    double z = kL * i / 4.0;
    for (double sx : {-1.0, 1.0})
      for (double sz : {-1.0, 1.0}) DrawDiamond(r, cam, {sx * (kW + railMid), 0, sz * z}, 0.22);
    double x = -kW + 2 * kW * i / 4.0;
    for (double sz : {-1.0, 1.0}) DrawDiamond(r, cam, {x, 0, sz * (kL + railMid)}, 0.22);
  }
}
