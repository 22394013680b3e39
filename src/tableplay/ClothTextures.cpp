#include "tableplay/ClothTextures.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Cloth colours: the standard green first, then the colours of the early levels and skins.
// Deep, slightly muted felts, as real cloths are dyed: every one keeps the balls and the lines
// readable on it.
constexpr plat::Color kPalette[] = {
    {0.075f, 0.40f, 0.23f},  // classic green
    {0.060f, 0.43f, 0.32f},  // tournament green
    {0.090f, 0.29f, 0.54f},  // tournament blue
    {0.40f, 0.085f, 0.13f},  // burgundy
    {0.28f, 0.15f, 0.40f},   // plum
    {0.045f, 0.35f, 0.37f},  // teal
    {0.17f, 0.18f, 0.20f},   // charcoal
    {0.33f, 0.35f, 0.39f},   // slate
    {0.47f, 0.32f, 0.18f},   // camel
    {0.44f, 0.23f, 0.29f},   // dusty rose
    {0.31f, 0.34f, 0.13f},   // olive
    {0.085f, 0.16f, 0.33f},  // navy
};
constexpr int kPaletteSize = sizeof(kPalette) / sizeof(kPalette[0]);

// Deterministic hash noise in [0, 1).
double Noise(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xffffff) / double(0x1000000);
}

// A light pattern on top of the felt, one of six, chosen by index.
double Pattern(int kind, double u, double v) {
  switch (kind) {
    case 1: return 0.035 * std::sin((u + v) * 60.0);                        // fine twill
    case 2: {                                                                 // diamond lattice
      double a = std::fabs(std::fmod(u * 8 + v * 4, 1.0) - 0.5);
      double b = std::fabs(std::fmod(u * 8 - v * 4 + 8, 1.0) - 0.5);
      return std::min(a, b) < 0.03 ? 0.05 : 0.0;
    }
    case 3: return 0.03 * std::sin(u * 2 * M_PI * 6);                        // soft stripes
    case 4: {                                                                 // dots
      double du = std::fmod(u * 10, 1.0) - 0.5, dv = std::fmod(v * 20, 1.0) - 0.5;
      return du * du + dv * dv < 0.02 ? 0.04 : 0.0;
    }
    case 5: return 0.04 * std::cos((v - 0.5) * M_PI * 10) * std::cos((u - 0.5) * M_PI * 5);
    default: return 0.0;                                                      // plain felt
  }
}

uint8_t Byte(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

}  // namespace

double ClothTextures::Shade(int index, double u, double v, uint32_t px, uint32_t py) {
  if (index < 0) index = 0;
  int kind = index == 0 ? 0 : 1 + (index - 1) % 5;
  // Fibres: fine grain per sample plus a faint nap three samples long.
  // The seeds wrap (unsigned) for the largest table ids a configuration may hold.
  const uint32_t seed = static_cast<uint32_t>(index);
  double fibre = (Noise(px, py, seed + 1) - 0.5) * 0.07 +
                 (Noise(px / 3, py, seed + 101) - 0.5) * 0.035;
  return 1.0 + fibre + 0.6 * Pattern(kind, u, v);
}

namespace {

std::shared_ptr<const ClothTextures::Picture> Make(int index) {
  auto p = std::make_shared<ClothTextures::Picture>();
  p->index = index;
  p->width = ClothTextures::kWidth;
  p->height = ClothTextures::kHeight;
  p->base = ClothTextures::BaseColor(index);
  p->rgba.resize(size_t(p->width) * p->height * 4);
  for (int y = 0; y < p->height; ++y) {
    for (int x = 0; x < p->width; ++x) {
      double u = (x + 0.5) / p->width, v = (y + 0.5) / p->height;
      // Light falls off toward the rails.
      double du = u - 0.5, dv = v - 0.5;
      double light = 1.06 - 0.35 * (du * du + dv * dv);
      double shade = light - 1.0 + ClothTextures::Shade(index, u, v, x, y);
      uint8_t* px = &p->rgba[(size_t(y) * p->width + x) * 4];
      px[0] = Byte(p->base.r * shade);
      px[1] = Byte(p->base.g * shade);
      px[2] = Byte(p->base.b * shade);
      px[3] = 255;
    }
  }
  return p;
}

}  // namespace

plat::Color ClothTextures::BaseColor(int index) {
  if (index < 0) index = 0;
  return kPalette[index % kPaletteSize];
}

std::shared_ptr<const ClothTextures::Picture> ClothTextures::Get(int index) {
  if (index < 0) index = 0;
  static std::map<int, std::shared_ptr<const Picture>> cache;
  auto& slot = cache[index];
  if (!slot) slot = Make(index);
  return slot;
}
