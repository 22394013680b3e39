#pragma once
// A picture for interface images: a texture and its nine-slice borders.
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace plat {

/// A texture (or the `region` of it, in texture pixels; empty: all of it) with borders in
/// texture pixels (left, bottom, right, top) kept unscaled when the image is drawn sliced.
struct Sprite {
  std::shared_ptr<Texture> texture;
  double borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  Rect region;

  static std::shared_ptr<Sprite> Make(std::shared_ptr<Texture> t, double border = 0) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(t);
    s->borderLeft = s->borderBottom = s->borderRight = s->borderTop = border;
    return s;
  }
};

}  // namespace plat
