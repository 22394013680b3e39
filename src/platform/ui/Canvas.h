#pragma once
// The root of an interface tree: scales reference-resolution UI units to the screen.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace plat {

class RectTransform;
struct UiMapping;

/// A UI root. Screen space: the root rectangle covers the screen, and one UI unit is
/// `scale` pixels, where scale blends width and height ratios to the reference resolution
/// (`matchWidthOrHeight` 0: width, 1: height). World space: the root lies flat on the table
/// plane at the object's position; its transform scale gives world units per UI unit. The
/// scale is kept in the object's local scale (x), where screens read it.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpace, WorldSpace };
  RenderMode renderMode = RenderMode::ScreenSpace;
  Vec2 referenceResolution{1080, 1920};
  double matchWidthOrHeight = 0;
  /// Canvases draw in increasing order; higher ones get the pointer first.
  int sortOrder = 0;

  void Awake() override;
  /// Screen-space: re-fits the root rectangle and scale to a screen of `w`×`h` pixels.
  void Fit(int w, int h);
  /// The scale factor (pixels, or world units, per UI unit).
  double scale() const;
  /// Mapping of the root's local units to the screen.
  UiMapping RootMapping() const;
  RectTransform& rectTransform() const;
};

}  // namespace plat
