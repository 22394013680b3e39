#pragma once
// Base of every full-screen panel.
#include <memory>

#include "platform/core/Component.h"
#include "screens/ScreenFade.h"
#include "screens/UICallback.h"

namespace plat {
class CanvasGroup;
}

/// A full-screen layer, open while active. Show and Hide fade its group opacity (`cg`).
class PanelBase : public plat::Component {
 public:
  /// The group-opacity control of the panel (found or added on the object when not set).
  std::weak_ptr<plat::CanvasGroup> cg;

  /// Opacity 0 and not interactable, activate, then fade in over `fadeTime` (linear); at the
  /// end interactable and `call`. Without a fade: at once.
  virtual void Show(bool isFade, float fadeTime, UICallback call);
  /// Not interactable, fade out; at the end interactable again, deactivate, then `call`.
  virtual void Hide(bool isFade, float fadeTime, UICallback call);
  void Awake() override;
  /// True while a show or hide fade runs.
  bool fading() const { return fade_.running(); }

 protected:
  plat::CanvasGroup& Group();

 private:
  ScreenFade fade_;
};
