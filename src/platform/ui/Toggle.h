#pragma once
// An on/off control, alone or in a group.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Selectable.h"

namespace plat {

class ToggleGroup;

/// Switches on click; `graphic` (the check mark) is shown while on. Listeners get the new
/// value whenever it changes (not when set without notifying).
class Toggle : public Selectable {
 public:
  std::weak_ptr<Graphic> graphic;
  std::vector<std::function<void(bool)>> onValueChanged;

  bool isOn() const { return isOn_; }
  /// Sets the value; listeners run when it changed. In a group, on switches the others off.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void AddListener(std::function<void(bool)> fn) { onValueChanged.push_back(std::move(fn)); }
  void SetGroup(ToggleGroup* group);
  ToggleGroup* group() const;

  void OnPointerClick(const PointerEvent&) override;
  void OnDestroy() override;

 private:
  void Apply(bool on, bool notify);
  bool isOn_ = false;
  std::weak_ptr<ToggleGroup> group_;
};

}  // namespace plat
