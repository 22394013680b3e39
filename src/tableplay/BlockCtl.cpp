/*
 * Keeps a list of the object balls inside one trigger zone, filtered by the current target kind.
 * Entry adds a ball through AddBall and exit removes it through RemoveBall; clearing the
 * checkpoint or disabling the zone empties the list. The entries are weak, so the zone never keeps
 * a ball alive.
 */
#include "tableplay/BlockCtl.h"

#include <algorithm>

#include "foundation/TagMgr.h"
#include "leveldata/BallType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "scoring/RoundMgr.h"
#include "tableplay/BallCtl.h"

plat::Vec3 BlockCtl::GetRanPos() const { return transform().position(); }

void BlockCtl::Awake() {
  EventMgr::Add(GameEvent::ClearCheckpoint, this, &BlockCtl::Event_ClearCheckpoint);
}

void BlockCtl::OnDestroy() {
  EventMgr::Remove(GameEvent::ClearCheckpoint, this, &BlockCtl::Event_ClearCheckpoint);
}

void BlockCtl::OnDisable() { ballCtlList.clear(); }

void BlockCtl::Event_ClearCheckpoint(const EventPayload&) { ballCtlList.clear(); }

void BlockCtl::OnTriggerEnter(const plat::Collision& collision) {
  if (collision.otherTag != TagMgr::Ball || !collision.other) return;
  auto ball = collision.other->GetComponentHandle<BallCtl>().lock();
  if (!ball) return;
  RoundMgr* rounds = RoundMgr::Instance();
  BallType target = rounds ? rounds->GetTargetBallType() : BallType::None;
  // The target is read at the moment of entry, and balls already counted are not sorted again here
  // when it changes.
  if (target == BallType::None || target == ball->Ball.Type) AddBall(ball);
}

void BlockCtl::OnTriggerExit(const plat::Collision& collision) {
  if (collision.otherTag != TagMgr::Ball || !collision.other) return;
  RemoveBall(collision.other->GetComponent<BallCtl>());
}

void BlockCtl::AddBall(const std::shared_ptr<BallCtl>& ball) {
  std::erase_if(ballCtlList, [](const std::weak_ptr<BallCtl>& w) { return w.expired(); });
  // The list stays free of repeats, so one removal is enough for each ball.
  for (auto& w : ballCtlList)
    if (w.lock() == ball) return;
  ballCtlList.push_back(ball);
}

// Also drops balls that are gone: a destroyed ball's exit notice may no longer name it.
void BlockCtl::RemoveBall(const BallCtl* ball) {
  // A null `ball` matches no live entry, so such a call only sweeps out the balls that are gone.
  // The destroyed() test is needed because a handle can still lock while something else holds the
  // controller.
  std::erase_if(ballCtlList, [ball](const std::weak_ptr<BallCtl>& w) {
    auto b = w.lock();
    return !b || b->destroyed() || b.get() == ball;
  });
}
