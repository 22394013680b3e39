#pragma once
// One blocker zone: counts the target balls inside its part of the table.
#include <memory>
#include <vector>

#include "foundation/EventMgr.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class BallCtl;

/// A trigger box over part of the cloth (layer Tigger). Its footprint is its object's scale
/// in x and z; the landing-area placement draws points from it.
class BlockCtl : public plat::Component {
 public:
  /// Object balls of the current target kind inside the zone, no repeats, in entry order.
  std::vector<std::weak_ptr<BallCtl>> ballCtlList;
  /// The zones next to this one (set by the scene; this one's own entry included).
  std::vector<std::weak_ptr<BlockCtl>> nearBlockList;

  /// The zone's own position.
  plat::Vec3 GetRanPos() const;

  void Awake() override;
  void OnDestroy() override;
  /// Empties the list when the zone is deactivated.
  void OnDisable() override;
  /// A ball of the target kind (or any kind while there is none) is counted once.
  void OnTriggerEnter(const plat::Collision& collision) override;
  void OnTriggerExit(const plat::Collision& collision) override;
  void Event_ClearCheckpoint(const EventPayload& payload);

  /// Adds `ball` unless already counted; entries of destroyed balls are dropped first.
  void AddBall(const std::shared_ptr<BallCtl>& ball);
  void RemoveBall(const BallCtl* ball);
};
