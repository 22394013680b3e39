#pragma once
// What a control receives from the pointer router.
#include "platform/core/Math.h"

namespace plat {

/// One pointer notice: where the pointer is and where it went down (screen pixels).
struct PointerEvent {
  int pointerId = 0;
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;  ///< movement since the previous notice
};

/// Implemented by components that react to the pointer. The router sends press, release and
/// click to the nearest press handler above the top-most hit graphic, and drags to the nearest
/// drag handler; a handler that is not interactable swallows the event.
class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  virtual bool HandlesPress() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  virtual bool HandlesScroll() const { return false; }
  /// Whether the handler reacts now (its own flag and every opacity group above it).
  virtual bool IsInteractable() const = 0;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  virtual void OnScroll(Vec2 steps) {}
};

}  // namespace plat
