/*
 * Locks its weak handles on each call, so this view does not keep either replay part alive.
 */
#include "screens/ScreenReplayView.h"

#include "aiming/APW_AimingPointCtl.h"
#include "screens/UIMgr.h"
#include "screens/VideoOperatePanel.h"

void ScreenReplayView::ShowOperatePanel() {
  if (auto c = controls_.lock()) c->Show(true, UIMgr::PanelFadeTime, {});
}

void ScreenReplayView::ShowSpinPoint(plat::Vec2 point) {
  if (auto c = spinPicker_.lock()) c->SetPoint(point, false);
}
