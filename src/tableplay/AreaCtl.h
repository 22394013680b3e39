#pragma once
// Stand-in for the landing area until the landing-area work replaces it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

/// The landing area's place on the table. This stand-in stays inactive, so the table closes
/// every shot itself (AreaPlayEnd at once); it only remembers a position.
class AreaCtl : public plat::Component {
 public:
  /// Would show the area for the coming shot; the stand-in logs and only moves it when fixed.
  void UpdateArea(bool isFixedPos, float fixed_x, float fixed_z);
  plat::Vec3 GetPos() const;
  void SetPos(plat::Vec3 pos);
};
