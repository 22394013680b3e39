#pragma once
// The bottom of a pocket tube: removes object balls and parks the cue ball.
#include "platform/core/Component.h"

/// On the solid bottom of a pocket tube (layer Tube).
class BallBagDestroyCtl : public plat::Component {
 public:
  /// An object ball is destroyed at the end of the frame; the cue ball is marked as pocketed,
  /// put to sleep and deactivated until the shot's referee brings it back.
  void OnCollisionEnter(const plat::Collision& collision) override;
};
