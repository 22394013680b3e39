#pragma once
// A control that reports a click.
#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"

namespace plat {

/// Calls every `onClick` listener, in the order added, when pressed and released over it.
class Button : public Selectable {
 public:
  std::vector<std::function<void()>> onClick;
  void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
  void OnPointerClick(const PointerEvent&) override;
  /// Clicks by code (tests, keyboard); does nothing when not interactable.
  void Click();
};

}  // namespace plat
