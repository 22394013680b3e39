#include "devtools/TableArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/Camera.h"
#include "platform/render/GeneratedArt.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"

using namespace plat;

namespace {

Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Rect ScreenRect(const Camera& cam, double x0, double z0, double x1, double z1) {
  Vec2 a = cam.WorldToScreen({x0, 0, z1}), b = cam.WorldToScreen({x1, 0, z0});
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

}  // namespace

std::vector<Vec3> TableArt::Pockets() {
  TableLayout t = Layout();
  double x = t.halfWidth + 0.15, z = t.halfLength + 0.15;
  return {{-x, 0, z}, {x, 0, z}, {-x - 0.25, 0, 0}, {x + 0.25, 0, 0}, {-x, 0, -z}, {x, 0, -z}};
}

void TableArt::FitCamera(Camera& camera, double topMargin) {
  TableLayout t = Layout();
  double hw = t.halfWidth + t.cushion + t.rail + 0.4, hl = t.halfLength + t.cushion + t.rail + 0.6;
  double w = camera.viewport.x, h = camera.viewport.y;
  double free = std::max(h - topMargin, h * 0.5);
  // Largest scale at which the table fits the width and the free height below the margin.
  double ppu = std::min(w / (2 * hw), free / (2 * hl));
  camera.orthographicHalfHeight = h / (2 * ppu);
  camera.position = {0, 50, (h - free) * 0.5 / ppu};
}

void TableArt::Draw(Renderer& r, const Camera& cam, Color cloth) {
  // The table does not change while the camera stays: draw it once into a texture, then copy it.
  char key[160];
  std::snprintf(key, sizeof key, "table/%dx%d/%.4f,%.4f,%.4f/%.3f,%.3f,%.3f", r.width(), r.height(),
                cam.position.x, cam.position.z, cam.orthographicHalfHeight, cloth.r, cloth.g,
                cloth.b);
  static std::string lastKey;      // one cached picture: a resize or a camera move replaces it
  static bool targetsWork = true;  // some drivers cannot draw into textures: then draw directly
  auto picture = targetsWork ? r.textures().Find(key) : nullptr;
  if (!picture && targetsWork) {
    picture = Texture::CreateTarget(r, r.width(), r.height());
    if (picture && r.SetTarget(picture.get())) {
      r.Clear(Color::Clear());
      DrawUncached(r, cam, cloth);
      r.SetTarget(nullptr);
      r.textures().Remove(lastKey);
      r.textures().Put(key, picture);
      lastKey = key;
    } else {
      picture.reset();
      targetsWork = false;
    }
  }
  if (picture)
    r.DrawSprite(*picture, {0, 0, double(r.width()), double(r.height())});
  else
    DrawUncached(r, cam, cloth);
}

void TableArt::DrawUncached(Renderer& r, const Camera& cam, Color cloth) {
  TableLayout t = Layout();
  double k = cam.PixelsPerUnit();
  // Night-blue room around the table, lighter toward the middle.
  if (auto room = GeneratedArt::Backdrop(r, r.width(), r.height(), Color::Bytes(28, 36, 52),
                                         Color::Bytes(10, 13, 22)))
    r.DrawSprite(*room, {0, 0, double(r.width()), double(r.height())});
  else
    r.Clear(Color::Bytes(10, 13, 22));

  double cw = t.halfWidth + t.cushion, cl = t.halfLength + t.cushion;
  double rw = cw + t.rail, rl = cl + t.rail;
  // Soft drop shadow of the whole table, then the wooden rails with a lighter inner lip.
  Rect outer = ScreenRect(cam, -rw, -rl, rw, rl);
  auto dot = GeneratedArt::SoftDot(r);
  r.FillRoundedRect({outer.x + 0.4 * k, outer.y + 0.8 * k, outer.width, outer.height}, 1.4 * k,
                    {0, 0, 0, 0.45f});
  r.FillRoundedRect(outer, 1.2 * k, Color::Bytes(74, 42, 24));
  Rect lip = ScreenRect(cam, -rw + 0.25, -rl + 0.25, rw - 0.25, rl - 0.25);
  r.FillRoundedRect(lip, 1.0 * k, Color::Bytes(104, 62, 34));
  Rect inner = ScreenRect(cam, -cw - 0.2, -cl - 0.2, cw + 0.2, cl + 0.2);
  r.FillRoundedRect(inner, 0.4 * k, Color::Bytes(52, 28, 15));

  // Cloth with fibres and a lamp's light falloff; the cushions are the same cloth, darker.
  Rect bed = ScreenRect(cam, -cw, -cl, cw, cl);
  r.FillRect(bed, Scale(cloth, 0.62f));
  Rect play = ScreenRect(cam, -t.halfWidth, -t.halfLength, t.halfWidth, t.halfLength);
  // Drawn at its own size where it fits: an unscaled copy is much cheaper than a stretched one.
  int tw = std::clamp(int(std::lround(play.width)), 16, 2048);
  int th = std::clamp(int(std::lround(play.height)), 16, 2048);
  if (auto felt = GeneratedArt::Felt(r, tw, th, cloth))
    r.DrawSprite(*felt,
                 {std::round(play.x), std::round(play.y), play.width < 2048 ? tw : play.width,
                  play.height < 2048 ? th : play.height});
  // A thin shade line where the cushion meets the bed.
  r.DrawLine({play.x, play.y}, {play.x + play.width, play.y}, 0.12 * k, {0, 0, 0, 0.35f});
  r.DrawLine({play.x, play.y + play.height}, {play.x + play.width, play.y + play.height}, 0.12 * k,
             {0, 0, 0, 0.35f});
  r.DrawLine({play.x, play.y}, {play.x, play.y + play.height}, 0.12 * k, {0, 0, 0, 0.35f});
  r.DrawLine({play.x + play.width, play.y}, {play.x + play.width, play.y + play.height}, 0.12 * k,
             {0, 0, 0, 0.35f});
  // Head string and foot spot, faint.
  double hz = -t.halfLength * 0.5;
  r.DrawLine(cam.WorldToScreen({-t.halfWidth, 0, hz}), cam.WorldToScreen({t.halfWidth, 0, hz}),
             0.06 * k, {1, 1, 1, 0.10f});
  r.FillCircle(cam.WorldToScreen({0, 0, t.halfLength * 0.5}), 0.12 * k, {1, 1, 1, 0.12f});

  // Pockets: a dark mouth with a soft inner shade and a brass-coloured rim.
  for (Vec3 p : Pockets()) {
    Vec2 s = cam.WorldToScreen(p);
    double pr = t.pocketRadius * k;
    r.FillCircle(s, pr * 1.22, Color::Bytes(40, 22, 12));
    r.DrawCircle(s, pr * 1.12, 0.14 * k, Color::Bytes(186, 150, 84));
    r.FillRadial(s, pr, Color::Bytes(2, 2, 3), Color::Bytes(18, 20, 20));
    if (dot)
      r.DrawSprite(*dot, {s.x - pr * 0.6, s.y - pr * 0.6, pr * 1.2, pr * 1.2}, 0, {0, 0, 0, 0.6f});
  }
  // Sights on the rails: three between each pair of pockets.
  Color pearl = Color::Bytes(232, 224, 200, 230);
  double sx = cw + t.rail * 0.5, sz = cl + t.rail * 0.5;
  for (int i = 1; i <= 3; ++i) {
    double fx = -t.halfWidth + 2 * t.halfWidth * i / 4;
    for (double z : {sz, -sz}) r.FillCircle(cam.WorldToScreen({fx, 0, z}), 0.16 * k, pearl);
    for (double half : {-1.0, 1.0}) {
      double fz = half * t.halfLength * i / 4;
      for (double x : {sx, -sx}) r.FillCircle(cam.WorldToScreen({x, 0, fz}), 0.16 * k, pearl);
    }
  }
}
