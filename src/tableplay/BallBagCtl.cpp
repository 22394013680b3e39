/*
 * Turns a ball entering the pocket's trigger into a drop. A real ball is only announced, by an
 * event carrying the ball and this pocket, while a preview copy is put into the pocket directly.
 * Copies are handled first, so they work in any game state and never raise an event.
 */
#include "tableplay/BallBagCtl.h"

#include "foundation/EventMgr.h"
#include "foundation/GameState.h"
#include "foundation/TagMgr.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "tableplay/BallCtl.h"
#include "tableplay/BallDropParameter.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainBallCtl.h"

namespace {
// Falls back to the pocket's own position when the marker object is unset or destroyed.
plat::Vec3 PointOr(const std::weak_ptr<plat::GameObject>& point, const plat::Component& self) {
  auto go = point.lock();
  return go && !go->destroyed() ? go->transform().position() : self.transform().position();
}
}  // namespace

plat::Vec3 BallBagCtl::GetAutoAimPoint() const { return PointOr(autoAimPoint, *this); }

plat::Vec3 BallBagCtl::GetIntoPoint() const { return PointOr(intoPoint, *this); }

void BallBagCtl::OnTriggerEnter(const plat::Collision& collision) {
  if (!collision.other) return;
  // A preview copy plays the shot ahead: it drops as the real ball will, and tells no one.
  if (auto* copy = collision.other->GetComponent<BallCtlBase>(); copy && copy->isPhysiceSimulate) {
    // The same level limit as for the real cue ball below; the two must agree or the preview would
    // show a drop that does not happen.
    bool guarded = collision.otherTag == TagMgr::MainBall &&
                   GameMgr::Checkpoint().ID <= LocalDataMgr::MainBallProtect;
    // The InBag check keeps a copy from being dropped twice.
    if (!guarded && !copy->InBag()) copy->IntoBag(this);
    return;
  }
  GameMgr* mgr = GameMgr::Instance();
  // Real balls count only in the Pow state; contacts at other times are ignored.
  if (!mgr || mgr->GameState != GameState::Pow) return;
  auto self = std::static_pointer_cast<BallBagCtl>(shared_from_this());
  if (collision.otherTag == TagMgr::MainBall) {
    // The tutorial level guards the cue ball: it never counts as pocketed there.
    if (GameMgr::Checkpoint().ID <= LocalDataMgr::MainBallProtect) return;
    auto ball = collision.other->GetComponentHandle<MainBallCtl>();
    if (ball.expired()) return;
    EventMgr::Tigger<GameEvent::MainBallDrop>(
                     std::make_shared<BallDropParameter>(BallDropParameter{ball, self}));
  } else if (collision.otherTag == TagMgr::Ball) {
    auto ball = collision.other->GetComponentHandle<BallCtl>();
    if (ball.expired()) return;
    EventMgr::Tigger<GameEvent::BallDrop>(
                     std::make_shared<BallDropParameter>(BallDropParameter{ball, self}));
  }
}
