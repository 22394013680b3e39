#pragma once
// Plain pointer callbacks on any element (press, release, click, drag).
#include <functional>

#include "platform/core/Component.h"
#include "platform/ui/PointerTarget.h"

namespace plat {

/// Forwards pointer notices to callbacks; only the ones set make it a handler of that kind.
class PointerListener : public Component, public PointerTarget {
 public:
  std::function<void(const PointerEvent&)> onDown, onUp, onClick, onBeginDrag, onDrag, onEndDrag;

  bool HandlesPress() const override { return onDown || onUp || onClick; }
  bool HandlesDrag() const override { return onBeginDrag || onDrag || onEndDrag; }
  bool IsInteractable() const override;
  void OnPointerDown(const PointerEvent& e) override { if (onDown) onDown(e); }
  void OnPointerUp(const PointerEvent& e) override { if (onUp) onUp(e); }
  void OnPointerClick(const PointerEvent& e) override { if (onClick) onClick(e); }
  void OnBeginDrag(const PointerEvent& e) override { if (onBeginDrag) onBeginDrag(e); }
  void OnDrag(const PointerEvent& e) override { if (onDrag) onDrag(e); }
  void OnEndDrag(const PointerEvent& e) override { if (onEndDrag) onEndDrag(e); }
};

}  // namespace plat
