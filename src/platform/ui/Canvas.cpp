/*
 * Keeps a UI root's scale and turns it into a mapping from local units to pixels. Awake makes sure
 * a RectTransform exists before it registers with UiSystem and fits. Fit stores the scale in the
 * local scale, and RootMapping reads it back for screen space; in world space the mapping comes
 * from the camera and the object's transform instead.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace plat {

void Canvas::Awake() {
  if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  auto& ui = scene().System<UiSystem>();
  ui.Register(this);
  if (renderMode == RenderMode::ScreenSpace) Fit(int(ui.screenSize().x), int(ui.screenSize().y));
}

RectTransform& Canvas::rectTransform() const { return *gameObject().GetComponent<RectTransform>(); }

void Canvas::Fit(int w, int h) {
  if (renderMode != RenderMode::ScreenSpace || w <= 0 || h <= 0) return;
  // Blend the width and height ratios logarithmically, so 2× wider and 2× taller balance.
  double lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
  // A 2160×1920 screen against 1080×1920 gives lw = 1 and lh = 0, so match 0 scales by 2 and match
  // 0.5 by about 1.41.
  double s = std::exp2(lw + (lh - lw) * matchWidthOrHeight);
  RectTransform& rt = rectTransform();
  rt.pivot = {0.5, 0.5};
  rt.sizeDelta = {w / s, h / s};
  transform().SetLocalScale({s, s, 1});
}

double Canvas::scale() const { return transform().localScale().x; }

UiMapping Canvas::RootMapping() const {
  RectTransform& rt = rectTransform();
  if (renderMode == RenderMode::ScreenSpace) {
    Vec2 screen = scene().System<UiSystem>().screenSize();
    double s = scale();
    // UI y runs up and pixel y down, hence the subtraction.
    return {{rt.pivot.x * screen.x, screen.y - rt.pivot.y * screen.y}, s, s};
  }
  // World space: the root lies on the table plane, UI y along world +z (screen up).
  const Camera& cam = scene().System<UiSystem>().worldCamera();
  double k = cam.PixelsPerUnit() * transform().lossyScale().x;
  return {cam.WorldToScreen(transform().position()), k, k};
}

}  // namespace plat
