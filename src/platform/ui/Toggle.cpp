/*
 * Holds an on/off value, shows it through the check graphic and reports changes. Clicks and both
 * setters end in Apply, which tells the group before the listeners.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace plat {

void Toggle::SetIsOn(bool on) { Apply(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Apply(on, false); }

void Toggle::Apply(bool on, bool notify) {
  // Done before the equality test, so setting the same value still brings the graphic into line.
  if (auto g = graphic.lock()) g->SetEnabled(on);
  if (isOn_ == on) return;
  isOn_ = on;
  if (on)
    if (auto grp = group_.lock()) grp->NotifyToggleOn(this);
  if (!notify) return;
  auto listeners = onValueChanged;
  for (auto& fn : listeners)
    if (fn) fn(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
  // Leaves the old group first, so the toggle is not listed in two.
  if (auto old = group_.lock()) old->Unregister(this);
  group_.reset();
  if (!group) return;
  group_ = std::static_pointer_cast<ToggleGroup>(group->shared_from_this());
  group->Register(this);
  // A toggle that joins while on switches the group's others off.
  if (isOn_) group->NotifyToggleOn(this);
}

ToggleGroup* Toggle::group() const { return group_.lock().get(); }

void Toggle::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable()) return;
  // In a group that must keep one on, the toggle that is on stays on.
  auto grp = group_.lock();
  if (isOn_ && grp && !grp->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
  if (auto g = group_.lock()) g->Unregister(this);
}

}  // namespace plat
