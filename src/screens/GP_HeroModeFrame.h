#pragma once
// The hero-mode part of the play screen: the stars earned and the target balls to aim at.
#include <memory>
#include <vector>

#include "foundation/EventMgr.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace plat {
class GameObject;
class Image;
class Renderer;
}  // namespace plat
class BallSlot;

/// Listens while shown: stars on HCC_Complete and RegretBallCall, cleared on ClearCheckpoint;
/// the ball slots on AreaPlayEnd and LoadCheckpointComplete.
class GP_HeroModeFrame : public plat::Component {
 public:
  std::vector<std::weak_ptr<BallSlot>> ballSlotList;
  std::vector<std::weak_ptr<plat::Image>> starImageList;

  /// The three stars under `starsParent` at `starsPos`, and eight ball slots in a row under
  /// `slotsParent` at `slotsPos`.
  static GP_HeroModeFrame* Create(plat::GameObject* starsParent, plat::Vec2 starsPos,
                                  plat::GameObject* slotsParent, plat::Vec2 slotsPos);

  void Show();
  void Hide();
  /// Every star back to not earned.
  void ClearStar();
  /// The first RoundMgr.GetStarCount() stars lit.
  void UpdateUI_Star();
  /// The slots filled with the balls of the current target kind, in order.
  void UpdateUI_BallSlot();
  /// Stars lit now.
  int LitStars() const { return lit_; }

  void OnEnable() override;
  void OnDisable() override;
  void Event_Star(const EventPayload&);
  void Event_ClearStar(const EventPayload&);
  void Event_BallSlot(const EventPayload&);

 private:
  void Light(size_t i, bool earned);
  /// The slots' row (shown and hidden with the frame).
  std::weak_ptr<plat::GameObject> slots_;
  int lit_ = 0;
};
