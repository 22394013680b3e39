#include "platform/render/ShownParts.h"

#include <algorithm>

namespace plat {

std::vector<PixelRect> ShownParts::Find(const uint8_t* alpha, int width, int height, int pitch) {
  constexpr int64_t kSmall = 64 * 64;  // below this a whole copy is as cheap as any
  if (!alpha || width <= 0 || height <= 0 || int64_t(width) * height < kSmall) return {};
  auto shows = [&](int x, int y) { return alpha[int64_t(y) * pitch + int64_t(x) * 4] != 0; };
  std::vector<PixelRect> parts;
  std::vector<int> rows;  // per column of a band: 1 + the last visible row, 0 when clear
  int64_t covered = 0;
  for (int y0 = 0; y0 < height; y0 += kBand) {
    const int y1 = std::min(height, y0 + kBand);
    // Runs of columns with something visible in the band, split at wide clear gaps.
    int start = -1, end = -1;
    auto close = [&] {
      if (start < 0) return;
      // The run's own first and last visible rows.
      int top = y1, bottom = y0;
      for (int y = y0; y < y1; ++y)
        for (int x = start; x < end; ++x)
          if (shows(x, y)) {
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
            break;
          }
      PixelRect r{start, top, end - start, bottom - top};
      // A run right under one of the same columns that reaches the band's top grows that one.
      auto above = std::find_if(parts.rbegin(), parts.rend(), [&](const PixelRect& p) {
        return p.x == r.x && p.w == r.w && p.y + p.h == y0 && r.y == y0;
      });
      if (above != parts.rend() && above->y + above->h == r.y)
        above->h += r.h;
      else
        parts.push_back(r);
      covered += int64_t(r.w) * r.h;
      start = -1;
    };
    for (int x = 0; x < width; ++x) {
      bool any = false;
      for (int y = y0; y < y1 && !any; ++y) any = shows(x, y);
      if (!any) continue;
      if (start >= 0 && x - end >= kGap) close();
      if (start < 0) start = x;
      end = x + 1;
    }
    close();
  }
  // Mostly covered anyway: one copy of the whole costs less than several calls.
  if (parts.empty() || covered * 10 > int64_t(width) * height * 8) return {};
  return parts;
}

}  // namespace plat
