#pragma once
// Shrinks a target a little while its control is held down.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

/// Remembers `target`'s local scale at creation; Press scales it by `scale`, Release restores
/// it. The control on the same object forwards its press and release (the pointer router
/// gives a press to one handler only, which must stay the control).
class ClickScaleCtl : public plat::Component {
 public:
  std::weak_ptr<plat::GameObject> target;
  float scale = 0.95f;

  void Awake() override;
  void Press();
  void Release();

 private:
  plat::Vec3 oldScale{1, 1, 1};
};
