#include "tableplay/TablePainter.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/render/Camera.h"
#include "tableplay/ClothTextures.h"
#include "tableplay/TableTemplate.h"

using plat::Color;
using plat::Vec2;
using plat::Vec3;

namespace {

constexpr double kW = TableTemplate::kHalfWidth;
constexpr double kL = TableTemplate::kHalfLength;
constexpr double kCushion = TableTemplate::kCushionDepth;
constexpr double kOuterW = kW + kCushion + TableTemplate::kRailWidth;
constexpr double kOuterL = kL + kCushion + TableTemplate::kRailWidth;
constexpr double kCorner = 0.9;     // rounding of the rail's outer corners
constexpr double kBevel = 0.45;     // width of the rounded outer edge of the rail
constexpr double kRimWidth = 0.30;  // leather rim around a pocket hole
constexpr double kSight = 0.24;     // half-length of an inlaid sight

// Light comes from the top left of the screen (world −x, +z).
const double kLightX = -0.6, kLightZ = 0.8;

// A colour as three doubles, for mixing.
struct Rgb {
  double r = 0, g = 0, b = 0;
  Rgb operator*(double k) const { return {r * k, g * k, b * k}; }
  Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
};
Rgb Mix(Rgb a, Rgb b, double t) { return a * (1 - t) + b * t; }
Rgb FromColor(Color c) { return {c.r, c.g, c.b}; }

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double Smooth(double e0, double e1, double x) {
  double t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
double Rand(int32_t x, int32_t y, uint32_t seed) { return (Hash(x, y, seed) & 0xffffff) / 16777216.0; }

// Smooth value noise in [0, 1).
double ValueNoise(double x, double y, uint32_t seed) {
  double fx = std::floor(x), fy = std::floor(y);
  int32_t ix = int32_t(fx), iy = int32_t(fy);
  double tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  double a = Rand(ix, iy, seed), b = Rand(ix + 1, iy, seed);
  double c = Rand(ix, iy + 1, seed), d = Rand(ix + 1, iy + 1, seed);
  return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

// Signed distance to a rectangle of half-size (bx, bz) centred on the origin, corners rounded by r.
double RoundRect(double x, double z, double bx, double bz, double r) {
  double qx = std::fabs(x) - bx + r, qz = std::fabs(z) - bz + r;
  double ox = std::max(qx, 0.0), oz = std::max(qz, 0.0);
  return std::sqrt(ox * ox + oz * oz) + std::min(std::max(qx, qz), 0.0) - r;
}

// A convex polygon as its edge lines, for a signed distance (exact along the edges, which is all
// the smoothing needs).
struct Convex {
  struct Edge {
    double nx, nz, d;  // outward normal and offset: distance = nx·x + nz·z − d
  };
  std::vector<Edge> edges;
  double minX = 1e9, maxX = -1e9, minZ = 1e9, maxZ = -1e9;
  double Distance(double x, double z) const {
    double worst = -1e9;
    for (auto& e : edges) worst = std::max(worst, e.nx * x + e.nz * z - e.d);
    return worst;
  }
};

Convex MakeConvex(const std::vector<Vec3>& pts) {
  Convex c;
  double area = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    auto& a = pts[i];
    auto& b = pts[(i + 1) % pts.size()];
    area += a.x * b.z - b.x * a.z;
  }
  double sign = area > 0 ? 1 : -1;  // counter-clockwise in (x, z): outward is to the right
  for (size_t i = 0; i < pts.size(); ++i) {
    auto& a = pts[i];
    auto& b = pts[(i + 1) % pts.size()];
    double ex = b.x - a.x, ez = b.z - a.z, len = std::sqrt(ex * ex + ez * ez);
    if (len < 1e-12) continue;
    double nx = sign * ez / len, nz = -sign * ex / len;
    c.edges.push_back({nx, nz, nx * a.x + nz * a.z});
    c.minX = std::min(c.minX, a.x), c.maxX = std::max(c.maxX, a.x);
    c.minZ = std::min(c.minZ, a.z), c.maxZ = std::max(c.maxZ, a.z);
  }
  return c;
}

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

// Where the sights sit: three between the pockets on every rail half.
std::vector<Vec3> Sights() {
  std::vector<Vec3> out;
  double railMid = kCushion + TableTemplate::kRailWidth * 0.5;
  for (int i = 1; i <= 3; ++i) {
    double z = kL * i / 4.0;
    for (double sx : {-1.0, 1.0})
      for (double sz : {-1.0, 1.0}) out.push_back({sx * (kW + railMid), 0, sz * z});
    double x = -kW + 2 * kW * i / 4.0;
    for (double sz : {-1.0, 1.0}) out.push_back({x, 0, sz * (kL + railMid)});
  }
  return out;
}

// Everything the painting of one pixel needs, worked out once per picture.
struct Scene {
  int clothIndex = 0;
  Rgb cloth;
  double aa = 0.05;  // one pixel in world units
  std::vector<Convex> cushions;
  std::vector<TableTemplate::Pocket> pockets;
  std::vector<Vec3> sights;
};

double Cover(double distance, double aa) { return Clamp01(0.5 - distance / aa); }

// Premultiplied colour with coverage, painted over from the bottom up.
struct Paint {
  Rgb c;
  double a = 0;
  void Over(Rgb col, double cover) {
    if (cover <= 0) return;
    c = col * cover + c * (1 - cover);
    a = cover + a * (1 - cover);
  }
};

Rgb Wood(const Scene& s, double x, double z, int px, int py) {
  // The grain runs along each rail; the long and short rails meet at mitred corners.
  bool longRail = std::fabs(x) - kW > std::fabs(z) - kL;
  double along = longRail ? z : x, across = longRail ? x : z;
  double warp = ValueNoise(along * 0.11, across * 1.7, 7) * 2.6 + ValueNoise(along * 0.5, across * 4, 8) * 0.4;
  double ring = 0.5 + 0.5 * std::sin((across * 2.4 + warp) * 2 * M_PI);
  double figure = std::pow(ring, 5.0);
  Rgb light{0.50, 0.27, 0.125}, dark{0.27, 0.125, 0.05};
  Rgb wood = Mix(light, dark, 0.25 + 0.55 * figure + 0.2 * ValueNoise(along * 1.3, across * 9, 9));
  wood = wood * (1 + (Rand(px, py, 11) - 0.5) * 0.05);

  // The rounded outer edge: lit where it faces the light, dark at the very rim.
  double inside = -RoundRect(x, z, kOuterW, kOuterL, kCorner);
  if (inside < kBevel) {
    double e = 0.01;
    double gx = RoundRect(x + e, z, kOuterW, kOuterL, kCorner) - RoundRect(x - e, z, kOuterW, kOuterL, kCorner);
    double gz = RoundRect(x, z + e, kOuterW, kOuterL, kCorner) - RoundRect(x, z - e, kOuterW, kOuterL, kCorner);
    double gl = std::sqrt(gx * gx + gz * gz);
    double facing = gl > 0 ? (gx * kLightX + gz * kLightZ) / gl : 0;
    double slope = 1 - inside / kBevel;
    wood = wood * (1 + 0.45 * facing * slope * slope) * (0.55 + 0.45 * Smooth(0, 0.12, inside));
  }
  // A gloss along the middle of the rail, and a dark groove where the rail meets the cushion.
  double railIn = RoundRect(x, z, kW + kCushion, kL + kCushion, 0);
  double mid = std::fabs(railIn - TableTemplate::kRailWidth * 0.42);
  wood = wood * (1 + 0.10 * std::exp(-mid * mid / 0.08));
  wood = wood * (0.55 + 0.45 * Smooth(0, 0.1, railIn));
  return wood;
}

Rgb Felt(const Scene& s, double x, double z, int px, int py, double brightness) {
  double u = (x + kW) / (2 * kW), v = (kL - z) / (2 * kL);
  double shade = ClothTextures::Shade(s.clothIndex, u, v, uint32_t(px), uint32_t(py));
  double mottle = 1 + (ValueNoise(x * 0.7, z * 0.7, 21) - 0.5) * 0.035;
  return s.cloth * (shade * mottle * brightness);
}

Rgb ClothAt(const Scene& s, double x, double z, int px, int py) {
  // Light brightest over the middle of the bed, falling off softly toward the rails.
  double du = x / kW, dv = z / kL;
  double light = 1.08 - 0.16 * du * du - 0.12 * dv * dv;
  // The cushions cast a soft shadow on the cloth, deeper under the ones nearer the light.
  double left = x + kW, right = kW - x, top = kL - z, bottom = z + kL;
  double shadow = 0.30 * std::exp(-left / 0.35) + 0.30 * std::exp(-top / 0.35) +
                  0.14 * std::exp(-right / 0.22) + 0.14 * std::exp(-bottom / 0.22);
  Rgb felt = Felt(s, x, z, px, py, light * (1 - std::min(shadow, 0.45)));
  // The head string and the foot spot, faint chalk marks.
  double mark = Cover(std::fabs(z + kL / 2) - 0.025, s.aa) * 0.14;
  double sx = x, sz = z - kL / 2;
  mark = std::max(mark, Cover(std::sqrt(sx * sx + sz * sz) - 0.12, s.aa) * 0.22);
  return Mix(felt, {0.95, 0.95, 0.92}, mark);
}

Rgb CushionAt(const Scene& s, double x, double z, int px, int py) {
  // Darker than the bed; the rubber nose catches the light, the back falls into shadow.
  double nose = std::max(std::fabs(x) - kW, std::fabs(z) - kL);  // 0 at the nose, kCushion at the back
  double t = Clamp01(nose / kCushion);
  double lit = std::exp(-nose * nose / 0.006);
  Rgb felt = Felt(s, x, z, px, py, 0.80 - 0.12 * t);
  return Mix(felt, FromColor({0.95f, 0.98f, 0.92f}) * 0.5 + s.cloth * 0.9, 0.45 * lit);
}

Rgb HoleAt(const TableTemplate::Pocket& p, double x, double z, int px, int py) {
  double dx = x - p.hole.x, dz = z - p.hole.z;
  double r = std::sqrt(dx * dx + dz * dz) / p.holeRadius;
  // A deep well: black at the bottom, the far wall lit, the near wall in shadow.
  double facing = r > 1e-6 ? -(dx * kLightX + dz * kLightZ) / (r * p.holeRadius) : 0;
  double wall = Smooth(0.35, 1.0, r);
  double k = 0.02 + 0.09 * wall + 0.10 * std::max(facing, 0.0) * wall * wall;
  k *= 1 + (Rand(px, py, 31) - 0.5) * 0.06;
  return Rgb{0.9, 0.85, 0.8} * k;
}

Rgb RimAt(const TableTemplate::Pocket& p, double x, double z) {
  double dx = x - p.hole.x, dz = z - p.hole.z;
  double d = std::sqrt(dx * dx + dz * dz);
  double t = Clamp01((d - p.holeRadius) / kRimWidth);  // 0 at the hole, 1 at the outer edge
  double facing = d > 1e-6 ? (dx * kLightX + dz * kLightZ) / d : 0;
  // Leather rolled over the edge: rounded, lit on the side that faces the light.
  double round = std::sin(t * M_PI);
  Rgb leather{0.20, 0.115, 0.065};
  double k = 0.55 + 0.55 * round + 0.35 * facing * round;
  return leather * k;
}

Rgb SightAt(double dx, double dz) {
  // Mother of pearl: a soft sheen across the shape.
  double sheen = 0.5 + 0.5 * std::sin((dx * 3 - dz * 5) * 3.0);
  return Mix(Rgb{0.86, 0.84, 0.78}, Rgb{0.98, 0.97, 0.93}, sheen);
}

void PaintPixel(const Scene& s, double x, double z, int px, int py, uint8_t* out) {
  Paint paint;
  double aa = s.aa;
  double outer = RoundRect(x, z, kOuterW, kOuterL, kCorner);
  if (outer > aa) {
    out[0] = out[1] = out[2] = out[3] = 0;
    return;
  }
  paint.Over(Wood(s, x, z, px, py), Cover(outer, aa));

  // Inlaid sights on the rail, set in a thin dark groove.
  for (auto& at : s.sights) {
    double dx = x - at.x, dz = z - at.z;
    if (std::fabs(dx) > 0.5 || std::fabs(dz) > 0.5) continue;
    bool longRail = std::fabs(at.x) > kW;
    double a = longRail ? dz : dx, b = longRail ? dx : dz;  // a along the rail
    double shape = (std::fabs(a) + std::fabs(b) / 0.55) * 0.86 - kSight;
    paint.Over({0.12, 0.06, 0.03}, Cover(shape - 0.035, aa) * 0.8);
    paint.Over(SightAt(dx, dz), Cover(shape, aa));
  }

  double box = RoundRect(x, z, kW + kCushion, kL + kCushion, 0);
  if (box < aa) {
    // The pocket throats between the cushions: dark liner under the cushions and the bed.
    paint.Over({0.045, 0.035, 0.03}, Cover(box, aa));
    double cloth = RoundRect(x, z, kW, kL, 0);
    if (cloth > -kCushion - aa) {
      for (auto& c : s.cushions) {
        if (x < c.minX - aa || x > c.maxX + aa || z < c.minZ - aa || z > c.maxZ + aa) continue;
        paint.Over(CushionAt(s, x, z, px, py), Cover(c.Distance(x, z), aa));
      }
    }
    if (cloth < aa) paint.Over(ClothAt(s, x, z, px, py), Cover(cloth, aa));
  }

  for (auto& p : s.pockets) {
    double dx = x - p.hole.x, dz = z - p.hole.z;
    double reach = p.holeRadius + kRimWidth + aa;
    if (dx * dx + dz * dz > reach * reach) continue;
    double d = std::sqrt(dx * dx + dz * dz);
    // The rim lies on the rail and the throat, never on the cloth or the cushions.
    double onCloth = Cover(RoundRect(x, z, kW, kL, 0), aa);
    double onCushion = 0;
    for (auto& c : s.cushions) onCushion = std::max(onCushion, Cover(c.Distance(x, z), aa));
    double rim = Cover(d - p.holeRadius - kRimWidth, aa) * (1 - std::max(onCloth, onCushion));
    paint.Over(RimAt(p, x, z), rim);
    paint.Over(HoleAt(p, x, z, px, py), Cover(d - p.holeRadius, aa));
  }

  double a = paint.a;
  if (a <= 0) {
    out[0] = out[1] = out[2] = out[3] = 0;
    return;
  }
  auto byte = [](double v) { return uint8_t(Clamp01(v) * 255.0 + 0.5); };
  out[0] = byte(paint.c.r / a);
  out[1] = byte(paint.c.g / a);
  out[2] = byte(paint.c.b / a);
  out[3] = byte(a);
}

}  // namespace

plat::Rect TablePainter::Area(const plat::Camera& cam) {
  Vec2 a = cam.WorldToScreen({-kOuterW, 0, kOuterL}), b = cam.WorldToScreen({kOuterW, 0, -kOuterL});
  int x0 = std::max(0, int(std::floor(std::min(a.x, b.x))) - 1);
  int y0 = std::max(0, int(std::floor(std::min(a.y, b.y))) - 1);
  int x1 = std::min(int(cam.viewport.x), int(std::ceil(std::max(a.x, b.x))) + 1);
  int y1 = std::min(int(cam.viewport.y), int(std::ceil(std::max(a.y, b.y))) + 1);
  if (x1 <= x0 || y1 <= y0) return {};
  return {double(x0), double(y0), double(x1 - x0), double(y1 - y0)};
}

TablePainter::Picture TablePainter::Paint(const plat::Camera& cam, int clothIndex) {
  Scene s;
  s.clothIndex = std::max(clothIndex, 0);
  s.cloth = FromColor(ClothTextures::BaseColor(s.clothIndex));
  s.pockets = TableTemplate::Pockets();
  for (auto& c : TableTemplate::Cushions()) s.cushions.push_back(MakeConvex(CushionOutline(c)));
  s.sights = Sights();

  // The camera looks straight down: a pixel maps to the table plane by scale and offset.
  Vec2 o = cam.WorldToScreen({0, 0, 0});
  double sx = cam.WorldToScreen({1, 0, 0}).x - o.x;
  double sz = cam.WorldToScreen({0, 0, 1}).y - o.y;
  Picture pic;
  if (std::fabs(sx) < 1e-9 || std::fabs(sz) < 1e-9) return pic;
  s.aa = 1.0 / std::fabs(sx);

  plat::Rect area = Area(cam);
  if (area.width <= 0 || area.height <= 0) return pic;
  int x0 = int(area.x), y0 = int(area.y);
  pic.x = x0, pic.y = y0, pic.width = int(area.width), pic.height = int(area.height);
  pic.rgba.assign(size_t(pic.width) * pic.height * 4, 0);

  // Rows are independent: split them over a few threads (the picture is the same either way).
  auto rows = [&](int from, int to) {
    for (int py = from; py < to; ++py) {
      double z = (py + y0 + 0.5 - o.y) / sz;
      uint8_t* row = &pic.rgba[size_t(py) * pic.width * 4];
      for (int px = 0; px < pic.width; ++px) {
        double x = (px + x0 + 0.5 - o.x) / sx;
        PaintPixel(s, x, z, px + x0, py + y0, row + px * 4);
      }
    }
  };
  int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::vector<std::thread> pool;
  int step = (pic.height + threads - 1) / threads;
  for (int t = 1; t < threads; ++t) {
    int from = t * step, to = std::min(pic.height, from + step);
    if (from < to) pool.emplace_back(rows, from, to);
  }
  rows(0, std::min(pic.height, step));
  for (auto& th : pool) th.join();
  return pic;
}
