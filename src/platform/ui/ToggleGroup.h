#pragma once
// Keeps at most one toggle of a set switched on.
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace plat {

class Toggle;

/// Toggles that name this group switch the others off when switched on. Without
/// `allowSwitchOff` the toggle that is on cannot be switched off by the pointer.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  void Register(Toggle* t);
  void Unregister(Toggle* t);
  /// `on` was switched on: every other toggle goes off (notifying its listeners).
  void NotifyToggleOn(Toggle* on);
  /// True when some registered toggle is on.
  bool AnyTogglesOn() const;
  std::vector<Toggle*> toggles() const;

 private:
  std::vector<std::weak_ptr<Toggle>> toggles_;
};

}  // namespace plat
