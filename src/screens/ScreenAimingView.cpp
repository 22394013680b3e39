#include "screens/ScreenAimingView.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/GP_AimingPointWindow.h"
#include "screens/GP_MoveAreaWindow.h"
#include "screens/GamePanel.h"
#include "screens/UIMgr.h"
#include "tableplay/PlayView.h"

bool ScreenAimingView::PanelInteractable() const {
  auto obj = panel_.lock();
  auto* cg = obj ? obj->GetComponent<plat::CanvasGroup>() : nullptr;
  return obj && obj->activeInHierarchy() && (!cg || cg->interactable);
}

bool ScreenAimingView::AcceptsInput() {
  return PanelInteractable() && !PlayView::Get().TopWindowOpen();
}

bool ScreenAimingView::AcceptsPowerBar() {
  if (AcceptsInput()) return true;
  if (!PanelInteractable()) return false;
  // The move-area window covers only the table: the power bar beside it still fires the
  // shot, which closes the window. The table and the keys' turns of the cue stay refused.
  UIMgr* mgr = UIMgr::Instance();
  auto moveArea = mgr ? mgr->moveAreaWindow.lock() : nullptr;
  return moveArea && mgr->GetTopWindow() == moveArea.get();
}

void ScreenAimingView::SetRedPoint(double x, double y) {
  auto obj = panel_.lock();
  if (auto* p = obj ? obj->GetComponent<GamePanel>() : nullptr) p->SetRedPoint(x, y);
}

void ScreenAimingView::HideSpinWindow() {
  if (auto w = spinWindow_.lock()) w->Hide(true, 0.12f, {});
}
