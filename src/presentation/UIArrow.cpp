/*
 * Writes one of two colours into the listed images, skipping those already gone.
 */
#include "presentation/UIArrow.h"

#include "platform/ui/Image.h"

void UIArrow::Highlight() { Tint(color_highlight); }
void UIArrow::HighlightCancel() { Tint(color_normal); }

void UIArrow::Tint(plat::Color c) {
  for (auto& w : arrowImageList)
    if (auto img = w.lock()) img->color = c;
}
