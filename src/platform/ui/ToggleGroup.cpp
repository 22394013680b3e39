/*
 * Tracks member toggles by weak pointer and, when one goes on, switches the others off.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace plat {

void ToggleGroup::Register(Toggle* t) {
  // Joining twice keeps a single entry.
  for (auto& w : toggles_)
    if (w.lock().get() == t) return;
  toggles_.push_back(std::static_pointer_cast<Toggle>(t->shared_from_this()));
}

void ToggleGroup::Unregister(Toggle* t) {
  // Also sweeps out entries whose toggle is gone.
  std::erase_if(toggles_, [t](auto& w) { return w.expired() || w.lock().get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
  // Switching off does not call back here, since Toggle reports to its group only when going on.
  for (Toggle* t : toggles())
    if (t != on && t->isOn()) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
  auto list = toggles();
  return std::any_of(list.begin(), list.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (auto& w : toggles_)
    if (auto t = w.lock(); t && !t->destroyed()) out.push_back(t.get());
  return out;
}

}  // namespace plat
