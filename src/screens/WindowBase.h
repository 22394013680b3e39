#pragma once
// Base of every pop-up window.
#include <memory>

#include "platform/core/Component.h"
#include "screens/ScreenFade.h"
#include "screens/UICallback.h"

namespace plat {
class CanvasGroup;
}

/// A pop-up over the panels. Besides the panel fades, a window joins `UIMgr.openWindowList`
/// when shown (right after the show starts) and leaves it as soon as it is hidden.
class WindowBase : public plat::Component {
 public:
  std::weak_ptr<plat::CanvasGroup> cg;

  /// As PanelBase::Show, then the window is added to the open list unless already there
  /// (without a fade, `call` therefore runs before the window joins the list).
  virtual void Show(bool isFade, float fadeTime, UICallback call);
  /// Leaves the open list at once, then as PanelBase::Hide.
  virtual void Hide(bool isFade, float fadeTime, UICallback call);
  /// What the back key does while this is the top window: by default it closes (0.12 s fade).
  virtual void OnBack();
  void Awake() override;
  bool fading() const { return fade_.running(); }

 protected:
  plat::CanvasGroup& Group();

 private:
  ScreenFade fade_;
};
