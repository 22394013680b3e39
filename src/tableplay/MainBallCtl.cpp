/*
 * Takes the cue ball through one shot. Event_Pow records the start and the ghost-ball point and
 * hides the ball from collisions, FixedUpdate compares the distance covered with the distance
 * aimed and makes the ball solid, and Event_AllBallStop prepares the next shot. IsCollision is the
 * latch between them: while it is set, no further snap happens.
 */
#include "tableplay/MainBallCtl.h"

#include "foundation/LayerMgr.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "progress/UserDataMgr.h"
#include "tableplay/CueView.h"
#include "tableplay/GameMgr.h"

void MainBallCtl::Awake() {
  BallCtlBase::Awake();
  SetMaxRotate();
}

void MainBallCtl::Subscribe() {
  BallCtlBase::Subscribe();
  EventMgr::Add(GameEvent::AllBallStop, this, &MainBallCtl::Event_AllBallStop);
  EventMgr::Add(GameEvent::UO_SelectClubs, this, &MainBallCtl::Event_SelectClubs);
}

void MainBallCtl::Unsubscribe() {
  EventMgr::Remove(GameEvent::AllBallStop, this, &MainBallCtl::Event_AllBallStop);
  EventMgr::Remove(GameEvent::UO_SelectClubs, this, &MainBallCtl::Event_SelectClubs);
  BallCtlBase::Unsubscribe();
}

// Run again on every cue change, since the cap depends on the cue in use.
void MainBallCtl::SetMaxRotate() {
  if (!rgd) return;
  auto clubs = LocalDataMgr::GetClubsConfig(UserDataMgr::UserData().NowClubs);
  rgd->SetMaxAngularVelocity(LocalDataMgr::MaxAngularVelocity + clubs.Rotate * 3.0);
}

void MainBallCtl::ResetSimulationCopy() {
  BallCtlBase::ResetSimulationCopy();
  initialPos = {};
  IsCollision = false;
  auxiliarySpherePos = {};
  IsIntoBag = false;
  SetMaxRotate();
}

void MainBallCtl::Event_SelectClubs(const EventPayload&) { SetMaxRotate(); }

void MainBallCtl::Event_Pow(const EventPayload& payload) {
  BallCtlBase::Event_Pow(payload);
  initialPos = Position();
  IsCollision = false;
  gameObject().SetLayer(LayerMgr::Hide);
  if (CueView* clubs = CueView::Instance()) auxiliarySpherePos = clubs->GhostBallPosition();
}

void MainBallCtl::Event_AllBallStop(const EventPayload&) {
  IsCollision = false;
  gameObject().SetLayer(LayerMgr::Hide);
}

void MainBallCtl::FixedUpdate() {
  BallCtlBase::FixedUpdate();
  // A preview copy is snapped by the preview itself.
  GameMgr* mgr = isPhysiceSimulate ? nullptr : GameMgr::Instance();
  if (!mgr || mgr->GameState != GameState::Pow || IsCollision) return;
  plat::Vec3 now = Position();
  // Distances from the start are compared because a fast ball can jump over the point within one
  // step: with the point 10 away, a ball going from 9.8 to 10.3 is still caught and put back at
  // 10.
  if (plat::Vec3::Distance(initialPos, now) >= plat::Vec3::Distance(initialPos, auxiliarySpherePos)) {
    Teleport(auxiliarySpherePos);
    IsCollision = true;
    gameObject().SetLayer(LayerMgr::MainBall);
  }
}

void MainBallCtl::Update() {
  BallCtlBase::Update();
  // The squared speed is what meets the threshold, so a speed of 0.5 counts as 0.25.
  if (auto trail = trailing.lock())
    trail->SetActive(rgd && rgd->velocity().SqrLength() > LocalDataMgr::SpeedStopDiff);
}
