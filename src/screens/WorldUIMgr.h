#pragma once
// The world-space interface root "WorldCanvas" (rings and marks drawn on the table).
#include <memory>

#include "platform/core/Component.h"

/// Controller of "WorldCanvas"; converts world lengths to world-UI lengths through its scale.
class WorldUIMgr : public plat::Component {
 public:
  /// The main scene's WorldUIMgr (looked up once, then cached); nullptr without one.
  static WorldUIMgr* Instance();
  /// The root's local scale along x.
  double GetScale() const;
};
