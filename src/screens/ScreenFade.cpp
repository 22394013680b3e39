/*
 * Drives a screen's opacity with a tween on the current engine and switches it at once when no
 * fade is wanted or no tween comes back. Show and Hide share one tween handle, so the later call
 * decides how the screen ends up. Input is off from the start of either call until its end.
 */
#include "screens/ScreenFade.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"

using plat::CanvasGroup;

namespace {

// Returns an empty tween when no engine runs; both callers test for that and take the immediate
// path. The tween gets a weak handle to the group.
plat::Tween FadeTo(plat::Component& screen, CanvasGroup& cg, double to, double seconds) {
  plat::Engine* engine = plat::Engine::Current();
  if (!engine) return {};
  std::weak_ptr<CanvasGroup> g = std::static_pointer_cast<CanvasGroup>(cg.shared_from_this());
  return CanvasGroup::FadeTo(engine->tweens(), &screen.gameObject(), g, to, seconds)
      .SetEase(plat::Ease::Linear);
}

}  // namespace

void ScreenFade::Show(plat::Component& screen, CanvasGroup& cg, bool isFade, float fadeTime,
                      UICallback call) {
  // Killed before alpha is reset, or the old tween could go on writing it.
  fade_.Kill();
  cg.alpha = 0;
  cg.interactable = false;
  screen.gameObject().SetActive(true);
  if (isFade) {
    fade_ = FadeTo(screen, cg, 1, fadeTime);
    if (fade_) {
      std::weak_ptr<CanvasGroup> g = std::static_pointer_cast<CanvasGroup>(cg.shared_from_this());
      // The group may be gone by the end of the fade; `call` still runs then.
      fade_.OnComplete([g, call] {
        if (auto c = g.lock()) c->interactable = true;
        if (call) call();
      });
      return;
    }
  }
  // Without a fade (or without an engine to run one) the screen is shown at once.
  cg.alpha = 1;
  cg.interactable = true;
  if (call) call();
}

void ScreenFade::Hide(plat::Component& screen, CanvasGroup& cg, bool isFade, float fadeTime,
                      UICallback call) {
  fade_.Kill();
  cg.interactable = false;
  if (isFade) {
    fade_ = FadeTo(screen, cg, 0, fadeTime);
    if (fade_) {
      std::weak_ptr<CanvasGroup> g = std::static_pointer_cast<CanvasGroup>(cg.shared_from_this());
      std::weak_ptr<plat::GameObject> obj = screen.gameObject().handle();
      fade_.OnComplete([g, obj, call] {
        // Interactable comes back before deactivation, and `call` runs last, so it finds the
        // screen already hidden.
        if (auto c = g.lock()) c->interactable = true;
        if (auto o = obj.lock()) o->SetActive(false);
        if (call) call();
      });
      return;
    }
  }
  cg.alpha = 0;
  cg.interactable = true;
  screen.gameObject().SetActive(false);
  if (call) call();
}
