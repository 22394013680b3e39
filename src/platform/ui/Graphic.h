#pragma once
// Base of everything an interface element draws (images, texts).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace plat {

class Renderer;
class TextRenderer;
class RectTransform;
struct UiMapping;

/// What a graphic draws with.
struct UiDrawContext {
  Renderer& renderer;
  TextRenderer& text;
};

/// A drawn element. `color` tints it; a control tints its target graphic by its state
/// (`stateTint`). With `raycastTarget` it catches the pointer over its rectangle.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  /// Set by the control that owns this graphic (pressed, disabled, …).
  Color stateTint = Color::White();

  /// Colour to draw with: color × stateTint, alpha multiplied by the group opacity.
  Color FinalColor(float groupAlpha) const;
  /// Draws the graphic into `screenRect` (pixels) at group opacity `alpha`.
  virtual void Draw(UiDrawContext& ctx, const UiMapping& map, Rect screenRect, float alpha) = 0;
  RectTransform* rectTransform() const;
};

}  // namespace plat
