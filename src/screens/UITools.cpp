/*
 * Small helpers that switch a toggle group and place an element on the screen.
 */
#include "screens/UITools.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

void UITools::SetToggleIsOn(plat::Toggle* toggle, const std::vector<plat::Toggle*>& list) {
  for (plat::Toggle* t : list) {
    if (!t) continue;
    t->gameObject().SetActive(false);
    t->SetIsOn(false);
  }
  // A null toggle leaves the whole list off.
  if (toggle) toggle->SetIsOn(true);
  for (plat::Toggle* t : list)
    if (t) t->gameObject().SetActive(true);
}

void UITools::SetScreenPosition(plat::RectTransform& rt, plat::Vec2 screen) {
  plat::RectTransform* parent = rt.ParentRect();
  if (!parent) return;
  plat::Vec2 local = parent->Mapping().ToLocal(screen);
  // The anchored position is measured from the anchor point, which stays where it is.
  plat::Vec2 anchorPoint = rt.PivotInParent() - rt.anchoredPosition;
  // With pivot (50, 20) and anchoredPosition (10, 5), the anchor point is (40, 15); a local target
  // of (100, 60) then gives (60, 45).
  rt.anchoredPosition = local - anchorPoint;
}
