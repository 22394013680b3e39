/*
 * Keeps a companion object on its ball and turns a tap into an aim or a cue-ball move. Init stores
 * two weak handles: FixedUpdate copies the position through one, and Select reads the ball's
 * record through the other, so both do nothing once the ball is gone.
 */
#include "tableplay/BallIncidentalCtl.h"

#include "leveldata/BallType.h"
#include "platform/core/GameObject.h"
#include "tableplay/BallCtl.h"
#include "tableplay/GameMgr.h"
#include "tableplay/PlayView.h"

void BallIncidentalCtl::Init(const std::shared_ptr<BallCtlBase>& ball) {
  ballCtl = ball;
  trans = ball ? ball->gameObject().handle() : std::weak_ptr<plat::GameObject>();
  // Run once here so that the companion need not wait for the next fixed step to reach its ball.
  FixedUpdate();
}

void BallIncidentalCtl::FixedUpdate() {
  auto node = trans.lock();
  if (!node || node->destroyed()) return;
  plat::Vec3 p = node->transform().position();
  if (!(transform().position() == p)) transform().SetPosition(p);
}

void BallIncidentalCtl::Select() {
  auto ball = ballCtl.lock();
  GameMgr* mgr = GameMgr::Instance();
  if (!ball || ball->destroyed() || !mgr) return;
  if (ball->Ball.Type != BallType::Main) {
    mgr->AutoAim(dynamic_cast<const BallCtl*>(ball.get()));
    PlayView::Get().ShowParticle(PlayParticle::BallSelect, ball->transform().position());
  } else if (mgr->CanDragMainBall && !mgr->DragMainBall) {
    PlayView::Get().OpenCueBallMoveWindow();
  }
}
