#pragma once
// Spins its object about its own forward axis, a fixed angle each rendered frame.
#include "platform/core/Component.h"

/// Turns by −`speed` degrees per rendered frame (not per second) about the local forward axis.
class RotateCtl : public plat::Component {
 public:
  float speed = 1;
  void Update() override;
};
