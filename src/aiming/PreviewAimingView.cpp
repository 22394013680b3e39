/*
 * Passes preview requests on to the current PhysicsSimulate, looked up afresh at each call, and
 * does nothing when there is none or its line has gone.
 */
#include "aiming/PreviewAimingView.h"

#include "aiming/BendLineCtl.h"
#include "aiming/PhysicsSimulate.h"

std::shared_ptr<AimingView> PreviewAimingView::Make() {
  return std::make_shared<PreviewAimingView>();
}

void PreviewAimingView::SimulatePath(double power) {
  if (PhysicsSimulate* s = PhysicsSimulate::Instance()) s->SimulatePath(power);
}

void PreviewAimingView::HideBendLine() {
  if (PhysicsSimulate* s = PhysicsSimulate::Instance())
    if (auto line = s->bendLine.lock()) line->Hide();
}
