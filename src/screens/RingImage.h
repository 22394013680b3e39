#pragma once
// A ring drawn inside its rectangle: the marker around what the player drags.
#include "platform/ui/Graphic.h"

/// A circle outline filling its rectangle, `thickness` interface units wide, over a faint disc.
class RingImage : public plat::Graphic {
 public:
  double thickness = 10;
  /// Opacity of the disc inside the ring, relative to the ring's.
  double fill = 0.18;
  void Draw(plat::UiDrawContext& ctx, const plat::UiMapping& map, plat::Rect screenRect,
            float alpha) override;
};
