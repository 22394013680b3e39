#pragma once
// The parts of a picture that hold visible pixels, for copying only those.
#include <cstdint>
#include <vector>

namespace plat {

/// A rectangle of whole pixels (x, y its top-left corner).
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

/// Finds rectangles of a picture that do not overlap and together hold every pixel whose
/// alpha is not zero. A blended or additive copy of only these parts changes the same screen
/// pixels in the same way as a copy of the whole picture (a pixel of alpha zero changes
/// nothing), and skips the clear space of texts and icons, which the software renderer
/// otherwise reads and blends pixel by pixel.
class ShownParts {
 public:
  /// Rows looked at together, and the clear columns that split such a band in two.
  static constexpr int kBand = 8;
  static constexpr int kGap = 16;

  /// `alpha` points at the first pixel's alpha byte; pixels are 4 bytes, rows `pitch` bytes
  /// apart. Empty when copying the whole picture costs about the same (the parts would cover
  /// most of it, the picture is small, or nothing shows).
  static std::vector<PixelRect> Find(const uint8_t* alpha, int width, int height, int pitch);
};

}  // namespace plat
