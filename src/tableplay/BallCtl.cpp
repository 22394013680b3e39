/*
 * Caps the ball's spin once the base Awake has found its body.
 */
#include "tableplay/BallCtl.h"

#include "leveldata/LocalDataMgr.h"
#include "platform/physics/Rigidbody.h"

void BallCtl::Awake() {
  BallCtlBase::Awake();
  if (rgd) rgd->SetMaxAngularVelocity(LocalDataMgr::MaxAngularVelocity);
}
