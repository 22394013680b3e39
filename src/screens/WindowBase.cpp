/*
 * Fades a pop-up in and out through ScreenFade and keeps UIMgr's list of open windows in step.
 */
#include "screens/WindowBase.h"

#include <algorithm>

#include "platform/ui/CanvasGroup.h"
#include "screens/ScreenGroup.h"
#include "screens/UIMgr.h"

void WindowBase::Awake() { Group(); }

plat::CanvasGroup& WindowBase::Group() { return ScreenGroup(*this, cg); }

void WindowBase::Show(bool isFade, float fadeTime, UICallback call) {
  fade_.Show(*this, Group(), isFade, fadeTime, std::move(call));
  if (UIMgr* mgr = UIMgr::Instance()) mgr->AddOpenWindow(this);
}

void WindowBase::OnBack() { Hide(true, UIMgr::WindowFadeTime, {}); }

void WindowBase::Hide(bool isFade, float fadeTime, UICallback call) {
  // Done before the fade starts, so a window that is fading out no longer counts as open.
  if (UIMgr* mgr = UIMgr::Instance()) mgr->RemoveOpenWindow(this);
  fade_.Hide(*this, Group(), isFade, fadeTime, std::move(call));
}
