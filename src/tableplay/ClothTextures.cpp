#include "tableplay/ClothTextures.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Cloth colours: the standard green first, then the colours of the early levels and skins.
constexpr plat::Color kPalette[] = {
    {0.10f, 0.45f, 0.25f}, {0.08f, 0.50f, 0.30f}, {0.12f, 0.33f, 0.62f},
    {0.50f, 0.10f, 0.16f}, {0.35f, 0.18f, 0.52f}, {0.05f, 0.42f, 0.45f},
    {0.16f, 0.17f, 0.20f}, {0.45f, 0.45f, 0.48f}, {0.62f, 0.32f, 0.10f},
    {0.58f, 0.22f, 0.40f}, {0.52f, 0.42f, 0.12f}, {0.10f, 0.22f, 0.42f},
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

std::shared_ptr<const ClothTextures::Picture> Make(int index) {
  auto p = std::make_shared<ClothTextures::Picture>();
  p->index = index;
  p->width = ClothTextures::kWidth;
  p->height = ClothTextures::kHeight;
  p->base = ClothTextures::BaseColor(index);
  p->rgba.resize(size_t(p->width) * p->height * 4);
  int kind = index == 0 ? 0 : 1 + (index - 1) % 5;
  for (int y = 0; y < p->height; ++y) {
    for (int x = 0; x < p->width; ++x) {
      double u = (x + 0.5) / p->width, v = (y + 0.5) / p->height;
      // Fibres: fine grain plus a faint horizontal nap; light falls off toward the rails.
      double fibre = (Noise(x, y, index + 1) - 0.5) * 0.10 +
                     (Noise(x / 3, y, index + 101) - 0.5) * 0.05;
      double du = u - 0.5, dv = v - 0.5;
      double light = 1.06 - 0.35 * (du * du + dv * dv);
      double shade = light + fibre + Pattern(kind, u, v);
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

std::vector<std::shared_ptr<const ClothTextures::Picture>> ClothTextures::MakeList(int count) {
  std::vector<std::shared_ptr<const Picture>> out;
  for (int i = 0; i < count; ++i) out.push_back(Get(i));
  return out;
}
