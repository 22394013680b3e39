/*
 * Combines the colour, state tint and group opacity at draw time, leaving the stored colour
 * untouched by fades and state changes.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace plat {

Color Graphic::FinalColor(float groupAlpha) const {
  return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
          color.a * stateTint.a * groupAlpha};
}

RectTransform* Graphic::rectTransform() const {
  return gameObject().GetComponent<RectTransform>();
}

}  // namespace plat
