#pragma once
// A set of arrow images that light up together.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace plat {
class Image;
}  // namespace plat

/// Tints every arrow image with the highlight or the normal colour.
class UIArrow : public plat::Component {
 public:
  plat::Color color_normal = plat::Color::White();
  plat::Color color_highlight{1, 0.85f, 0.3f, 1};
  std::vector<std::weak_ptr<plat::Image>> arrowImageList;

  void Highlight();
  void HighlightCancel();

 private:
  void Tint(plat::Color c);
};
