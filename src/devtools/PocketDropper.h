#pragma once
// The physical part of a pocket drop, for tables run without the game's ball controllers.
#include "platform/core/Component.h"

/// On a ball: when it enters a pocket's mouth trigger it is put at the pocket's drop point
/// on the tube layer, free to fall down the tube with its speed kept.
class PocketDropper : public plat::Component {
 public:
  bool pocketed = false;  ///< the ball went into a pocket
  void OnTriggerEnter(const plat::Collision& c) override;
};
