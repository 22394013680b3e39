#pragma once
// The show and hide fades shared by panels and windows.
#include <memory>

#include "platform/core/Tween.h"
#include "screens/UICallback.h"

namespace plat {
class CanvasGroup;
class Component;
}  // namespace plat

/// Runs a screen's fades. One fade per screen: a new Show or Hide kills the running one (its
/// callback is dropped), so a hide that would end after a re-show never deactivates the
/// screen that is showing again.
class ScreenFade {
 public:
  /// Opacity 0, interactable off, activate; then fade to 1 (or jump there) and, at the end,
  /// interactable on and `call`.
  void Show(plat::Component& screen, plat::CanvasGroup& cg, bool isFade, float fadeTime,
            UICallback call);
  /// Interactable off; fade to 0 (or jump there); at the end interactable on, deactivate the
  /// screen, then `call`.
  void Hide(plat::Component& screen, plat::CanvasGroup& cg, bool isFade, float fadeTime,
            UICallback call);
  /// True while a fade runs.
  bool running() const { return fade_.IsActive(); }

 private:
  plat::Tween fade_;
};
