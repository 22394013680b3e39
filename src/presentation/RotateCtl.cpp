/*
 * Adds a small turn to the local rotation each update, renormalised so rounding errors don't build
 * up.
 */
#include "presentation/RotateCtl.h"

#include <cmath>

#include "platform/core/GameObject.h"

void RotateCtl::Update() {
  plat::Transform& t = transform();
  plat::Quat turn = plat::Quat::AxisAngle({0, 0, 1}, -speed * M_PI / 180.0);
  t.SetLocalRotation((t.localRotation() * turn).Normalized());
}
