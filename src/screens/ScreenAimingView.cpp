#include "screens/ScreenAimingView.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/GP_AimingPointWindow.h"
#include "screens/GP_MoveAreaWindow.h"
#include "screens/GamePanel.h"
#include "screens/UIMgr.h"
#include "tableplay/PlayView.h"

bool ScreenAimingView::AcceptsInput() {
  auto obj = panel_.lock();
  auto* cg = obj ? obj->GetComponent<plat::CanvasGroup>() : nullptr;
  if (!obj || !obj->activeInHierarchy() || (cg && !cg->interactable)) return false;
  if (!PlayView::Get().TopWindowOpen()) return true;
  // The move-area window covers only the table: the power bar beside it still fires the
  // shot, which closes the window.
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
