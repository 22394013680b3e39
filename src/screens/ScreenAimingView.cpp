#include "screens/ScreenAimingView.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/GP_AimingPointWindow.h"
#include "screens/GamePanel.h"
#include "tableplay/PlayView.h"

bool ScreenAimingView::AcceptsInput() {
  auto obj = panel_.lock();
  auto* cg = obj ? obj->GetComponent<plat::CanvasGroup>() : nullptr;
  return obj && obj->activeInHierarchy() && (!cg || cg->interactable) &&
         !PlayView::Get().TopWindowOpen();
}

void ScreenAimingView::SetRedPoint(double x, double y) {
  auto obj = panel_.lock();
  if (auto* p = obj ? obj->GetComponent<GamePanel>() : nullptr) p->SetRedPoint(x, y);
}

void ScreenAimingView::HideSpinWindow() {
  if (auto w = spinWindow_.lock()) w->Hide(true, 0.12f, {});
}
