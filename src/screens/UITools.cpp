#include "screens/UITools.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Toggle.h"

void UITools::SetToggleIsOn(plat::Toggle* toggle, const std::vector<plat::Toggle*>& list) {
  for (plat::Toggle* t : list) {
    if (!t) continue;
    t->gameObject().SetActive(false);
    t->SetIsOn(false);
  }
  if (toggle) toggle->SetIsOn(true);
  for (plat::Toggle* t : list)
    if (t) t->gameObject().SetActive(true);
}
