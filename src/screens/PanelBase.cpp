/*
 * Gives each panel an opacity group, requested on waking and again for each fade, and passes
 * showing and hiding to its own ScreenFade.
 */
#include "screens/PanelBase.h"

#include "platform/ui/CanvasGroup.h"
#include "screens/ScreenGroup.h"

void PanelBase::Awake() { Group(); }

plat::CanvasGroup& PanelBase::Group() { return ScreenGroup(*this, cg); }

void PanelBase::Show(bool isFade, float fadeTime, UICallback call) {
  fade_.Show(*this, Group(), isFade, fadeTime, std::move(call));
}

void PanelBase::Hide(bool isFade, float fadeTime, UICallback call) {
  fade_.Hide(*this, Group(), isFade, fadeTime, std::move(call));
}
