#pragma once
// Table cloths drawn by code: felt with fibre noise and a light pattern per cloth.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

/// Makes the cloth pictures of the table (index 0 the standard cloth, 1-10 the cloths of the
/// first ten levels, and the shop's skins by their table id). Pictures are plain RGBA pixels,
/// made once per index and shared; the table's renderer turns them into textures.
class ClothTextures {
 public:
  /// An RGBA picture (row-major, straight alpha) and the colour it is based on.
  struct Picture {
    int index = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    plat::Color base;
  };
  static constexpr int kWidth = 96;
  static constexpr int kHeight = 192;

  /// The cloth of `index` (any non-negative number; colours and patterns repeat after the
  /// palette ends). A negative index gives the standard cloth 0.
  static std::shared_ptr<const Picture> Get(int index);
  /// Base colour of a cloth.
  static plat::Color BaseColor(int index);
  /// Brightness factor of cloth `index`'s felt around 1 at cloth point (u, v) in 0..1, with the
  /// fibre grain of sample (px, py): the same felt for the small picture and for a screen-sized
  /// painting, where one sample is one pixel.
  static double Shade(int index, double u, double v, uint32_t px, uint32_t py);
};
