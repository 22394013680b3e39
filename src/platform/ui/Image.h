#pragma once
// A sprite or a flat (optionally rounded) colour in an element's rectangle.
#include <memory>

#include "platform/render/KeptPicture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace plat {

/// Draws `sprite` tinted by its colour: stretched (Simple), nine-sliced (Sliced) or partly
/// revealed (Filled, by `fillAmount` 0..1). Without a sprite it fills its rectangle with the
/// colour, rounded by `cornerRadius` UI units.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Horizontal: from the left (false: from the right); vertical: from the bottom; radial:
  /// clockwise from the top.
  bool fillOrigin = true;
  double fillAmount = 1;
  /// Sliced borders are drawn at texture pixels × this many UI units.
  double sliceScale = 1;
  double cornerRadius = 0;
  /// Keeps the sprite's aspect ratio inside the rectangle (Simple).
  bool preserveAspect = false;

  /// Drawn from a kept texture of its on-screen size while its picture holds still; turned
  /// images and plain rectangles are drawn straight away.
  void Draw(UiDrawContext& ctx, const UiMapping& map, Rect screenRect, float alpha) override;
  /// How often the kept picture was painted (for tests and benchmarks).
  int keptPaints() const { return kept_.paints(); }

 protected:
  void OnDisable() override;

 private:
  // The picture as drawn straight onto the current target.
  void DrawDirect(UiDrawContext& ctx, const UiMapping& map, Rect r, Color c, double degrees);
  void DrawSliced(UiDrawContext& ctx, Rect r, double scale, Color c);
  void DrawFilled(UiDrawContext& ctx, Rect r, Color c);
  KeptPicture kept_;
};

}  // namespace plat
