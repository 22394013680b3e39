#pragma once
// Payload of the drop events: which ball went into which pocket.
#include <memory>

class BallCtlBase;
class BallBagCtl;

/// Raised as std::shared_ptr<BallDropParameter> with MainBallDrop, BallDrop, TargetBallDrop,
/// ObstacleBallDrop, Combo and the trick-shot events. Weak handles: the ball may be destroyed
/// at the pocket bottom before a late reader looks at it.
struct BallDropParameter {
  std::weak_ptr<::BallCtlBase> BallCtlBase;
  std::weak_ptr<::BallBagCtl> BallBagCtl;
};
