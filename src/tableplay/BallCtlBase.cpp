#include "tableplay/BallCtlBase.h"

#include <algorithm>
#include <cmath>

#include "foundation/LayerMgr.h"
#include "foundation/TagMgr.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Random.h"
#include "tableplay/BallBagCtl.h"
#include "tableplay/BallIncidentalCtl.h"
#include "tableplay/EdgeCtl.h"
#include "tableplay/GameMgr.h"
#include "tableplay/PlayView.h"

using plat::Vec3;

namespace {

bool ShotRunning() {
  GameMgr* mgr = GameMgr::Instance();
  return mgr && mgr->GameState == GameState::Pow;
}

/// Rotation from whole-degree Euler angles, applied z, then x, then y.
plat::Quat FromEuler(double x, double y, double z) {
  const double k = M_PI / 180.0;
  return plat::Quat::AxisAngle({0, 1, 0}, y * k) * plat::Quat::AxisAngle({1, 0, 0}, x * k) *
         plat::Quat::AxisAngle({0, 0, 1}, z * k);
}

}  // namespace

SE BallCtlBase::CollideSound(double sqrSpeedA, double sqrSpeedB) {
  int k = static_cast<int>(std::max(sqrSpeedA, sqrSpeedB) / 50.0);
  int n = 9 - std::min(k + 1, 8);
  return static_cast<SE>(int(SE::collide_01) + n - 1);
}

SE BallCtlBase::InPocketSound(double sqrSpeed) {
  int k = static_cast<int>(sqrSpeed / 50.0);
  return static_cast<SE>(int(SE::inpocket_01) + std::min(k + 1, 7) - 1);
}

double BallCtlBase::DropDuration(double speed) {
  return speed > 0 ? std::min(0.5 / speed, 0.5) : 0.5;
}

void BallCtlBase::Awake() { rgd = gameObject().GetComponent<plat::Rigidbody>(); }

void BallCtlBase::Init(const ::Ball& ball) {
  // The controller keeps its own copy: moving the ball never rewrites a level or a shot record.
  Ball = ball;
  inBag_ = false;
  dropping_ = false;
  Vec3 at{ball.X, 0, ball.Z};
  if (isPhysiceSimulate) {
    // A preview copy stands exactly on the real ball it copies, in a world of its own.
    Teleport(at);
    return;
  }
  if (GameMgr* mgr = GameMgr::Instance()) at = mgr->GetBallNearbyVacancy(at, this);
  plat::Quat turn;
  if (GameMgr::Checkpoint().CheckpointType == CheckpointType::Hero) {
    turn = FromEuler(0, 0, 90);
  } else {
    plat::Random& random = plat::Random::Named("BallTurn");
    double ex = random.Range(0, 360), ey = random.Range(0, 360), ez = random.Range(0, 360);
    turn = FromEuler(ex, ey, ez);
  }
  // The rotations above are meant for a ball whose number sits on its local x axis (so the
  // hero levels' 90 degrees about z show it from above); the ball art carries it on y.
  turn = turn * FromEuler(0, 0, -90);
  Teleport(at);
  if (rgd) {
    rgd->SetRotation(turn);
  } else {
    transform().SetRotation(turn);
  }
  if (!listening_) {
    Subscribe();
    listening_ = true;
  }
}

void BallCtlBase::MakeSimulationCopy() {
  isPhysiceSimulate = true;
  // Nobody sees a copy turn: its spin is not worked into a shown orientation.
  if (auto* body = gameObject().GetComponent<plat::Rigidbody>()) body->SetShowsTurn(false);
  if (listening_) Unsubscribe();
  listening_ = false;
}

void BallCtlBase::ResetSimulationCopy() {
  CancelInvoke();
  const BallCtlBase fresh;
  CopyRulesState(fresh);
  ClearCollision();
  IsMove = fresh.IsMove;
  dropping_ = fresh.dropping_;
  inBag_ = fresh.inBag_;
  drop_ = fresh.drop_;
}

void BallCtlBase::CopyRulesState(const BallCtlBase& from) {
  lastSpeed = from.lastSpeed;
  lastRotate = from.lastRotate;
  speedTime = from.speedTime;
  rotateTime = from.rotateTime;
  speedAttenuation = from.speedAttenuation;
  rotateAttenuation = from.rotateAttenuation;
  pending_ = from.pending_;
  stepCount_ = from.stepCount_;
}

void BallCtlBase::Subscribe() { EventMgr::Add(GameEvent::Pow, this, &BallCtlBase::Event_Pow); }

void BallCtlBase::Unsubscribe() {
  EventMgr::Remove(GameEvent::Pow, this, &BallCtlBase::Event_Pow);
}

void BallCtlBase::OnDestroy() {
  if (listening_) Unsubscribe();
  listening_ = false;
  if (auto inc = ballIncidentalCtl.lock(); inc && !inc->gameObject().destroying())
    scene().Destroy(&inc->gameObject());
}

Vec3 BallCtlBase::Position() const {
  return rgd ? rgd->position() : transform().position();
}

void BallCtlBase::Teleport(Vec3 pos) {
  if (rgd) rgd->SetPosition(pos);
  else transform().SetPosition(pos);
}

void BallCtlBase::SetPos(Vec3 pos) {
  GameMgr* mgr = isPhysiceSimulate ? nullptr : GameMgr::Instance();
  Vec3 at = mgr ? mgr->GetBallNearbyVacancy(pos, this) : pos;
  Teleport(at);
  inBag_ = false;
  dropping_ = false;
  Ball.X = at.x;
  Ball.Z = at.z;
}

void BallCtlBase::ClearCollision() {
  collisionEdgeList.clear();
  collisionBallList.clear();
  collisionAllList.clear();
}

void BallCtlBase::Event_Pow(const EventPayload&) { ClearCollision(); }

void BallCtlBase::Rest() {
  if (rgd) rgd->Sleep();
  lastSpeed = lastRotate = 0;
  speedTime = rotateTime = 0;
  pending_.clear();
}

void BallCtlBase::SetBallState_Stop() {
  if (rgd && rgd->velocity().SqrLength() == 0 && rgd->angularVelocity().SqrLength() == 0)
    IsMove = false;
}

bool BallCtlBase::CheckStopCond() const {
  if (!rgd) return true;
  return rgd->velocity().SqrLength() <= LocalDataMgr::SpeedStopDiff &&
         rgd->angularVelocity().Length() <= LocalDataMgr::RotateStopDiff;
}

void BallCtlBase::CheckBallStop() {
  if (CheckStopCond()) After(0.1, Delayed::Sleep);
}

void BallCtlBase::RgdSleep() {
  if (rgd && CheckStopCond()) rgd->Sleep();
}

void BallCtlBase::SpeedAttenuationCtl() {
  if (!rgd) return;
  Vec3 v = rgd->velocity();
  double s = v.SqrLength();
  if (s <= 0.5) rgd->SetVelocity(v * 0.4);
  else if (s <= speedAttenuation) rgd->SetVelocity(v * 0.7);
}

void BallCtlBase::RotateAttenuationCtl() {
  if (!rgd) return;
  Vec3 w = rgd->angularVelocity();
  double m = w.Length();
  if (m <= 5) rgd->SetAngularVelocity(w * 0.4);
  else if (m <= rotateAttenuation) rgd->SetAngularVelocity(w * 0.7);
}

void BallCtlBase::After(double seconds, Delayed what) {
  pending_.push_back({stepCount_ + plat::detail::FixedStepsFor(seconds), what});
}

void BallCtlBase::RunDue() {
  // Calls due now run in the order they were asked for; each rechecks its own condition.
  if (pending_.empty()) return;
  due_.clear();
  for (const Pending& p : pending_)
    if (p.dueStep <= stepCount_) due_.push_back(p);
  if (due_.empty()) return;
  std::erase_if(pending_, [this](const Pending& p) { return p.dueStep <= stepCount_; });
  for (const Pending& p : due_) {
    switch (p.what) {
      case Delayed::SpeedCut: SpeedAttenuationCtl(); break;
      case Delayed::RotateCut: RotateAttenuationCtl(); break;
      case Delayed::Sleep: RgdSleep(); break;
    }
  }
}

void BallCtlBase::FixedUpdate() {
  ++stepCount_;
  RunDue();
  if (!rgd) return;
  const double dt = plat::Time::fixedDeltaTime();
  double m = rgd->velocity().Length();
  if (m > 0 && m < lastSpeed) {
    if (m <= speedAttenuation) {
      speedTime += dt;
      if (speedTime > 0.3) {
        speedTime = 0;
        After(0.1, Delayed::SpeedCut);
      }
    }
    CheckBallStop();
  }
  lastSpeed = m;

  double w = rgd->angularVelocity().Length();
  if (w > 0 && w < lastRotate) {
    if (w <= rotateAttenuation) {
      rotateTime += dt;
      if (rotateTime > 0.25) {
        rotateTime = 0;
        After(0.1, Delayed::RotateCut);
      }
    }
    CheckBallStop();
  }
  lastRotate = w;
  StepDrop();
}

void BallCtlBase::Update() {
  if (!rgd) return;
  // A ball being drawn into a pocket sleeps while it slides, yet it is still on its way.
  if (dropping_) {
    IsMove = true;
    return;
  }
  if (rgd->velocity().SqrLength() == 0 && rgd->angularVelocity().SqrLength() == 0) {
    if (IsMove) Invoke("SetBallState_Stop", 0.1, [this] { SetBallState_Stop(); });
  } else {
    IsMove = true;
  }
}

void BallCtlBase::OnCollisionEnter(const plat::Collision& collision) {
  plat::GameObject* other = collision.other;
  // A ball on its way down a pocket no longer plays: brushing the jaws counts for nothing.
  if (!other || inBag_) return;
  // A preview copy only keeps the order of what it touched; the shot is the real balls' affair.
  bool shot = !isPhysiceSimulate && ShotRunning();
  const std::string& tag = collision.otherTag;
  if (tag == TagMgr::MainBall) {
    if (shot)
      if (auto* ball = other->GetComponent<BallCtlBase>()) collisionBallList.push_back(ball->Ball);
    collisionAllList.push_back(other->handle());
  } else if (tag == TagMgr::Ball) {
    if (shot) {
      if (auto* ball = other->GetComponent<BallCtlBase>()) {
        double mine = rgd ? rgd->velocity().SqrLength() : 0;
        double theirs = ball->rgd ? ball->rgd->velocity().SqrLength() : 0;
        PlayView::Get().PlaySE(CollideSound(mine, theirs));
        collisionBallList.push_back(ball->Ball);
      }
    }
    collisionAllList.push_back(other->handle());
  } else if (tag == TagMgr::Edge) {
    if (shot) {
      PlayView::Get().PlaySE(SE::hitcusion);
      collisionEdgeList.push_back(other->GetComponentHandle<EdgeCtl>());
      if (GameMgr* mgr = GameMgr::Instance())
        mgr->HeroCondCheck(CheckpointCondType::NoCollisionEdge, this, nullptr);
    }
    collisionAllList.push_back(other->handle());
  }
  if (shot)
    if (GameMgr* mgr = GameMgr::Instance())
      mgr->HeroCondCheck(CheckpointCondType::NotMoveBall, this, nullptr);
}

void BallCtlBase::IntoBag(BallBagCtl* ballBagCtl) {
  if (!ballBagCtl) return;
  inBag_ = true;
  if (!rgd) return;
  drop_.velocity = rgd->velocity();
  drop_.angularVelocity = rgd->angularVelocity();
  rgd->Sleep();
  dropping_ = true;
  IsMove = true;
  // A straight, even slide to the drop point, one fixed step at a time, from the next step on
  // (this step's own fixed update, when it is still to come, moves nothing).
  drop_.steps =
      std::max<int64_t>(1, plat::detail::FixedStepsFor(DropDuration(drop_.velocity.Length())));
  drop_.base = stepCount_ + 1;
  drop_.from = Position();
  drop_.to = ballBagCtl->GetIntoPoint();
}

void BallCtlBase::StepDrop() {
  if (!dropping_ || !rgd) return;
  const int64_t k = stepCount_ - drop_.base;
  if (k < 1) return;
  Teleport(Vec3::Lerp(drop_.from, drop_.to, double(k) / double(drop_.steps)));
  rgd->Sleep();
  if (k < drop_.steps) return;
  if (!isPhysiceSimulate) {
    Vec3 at = Position();
    PlayView::Get().ShowParticle(PlayParticle::Goal, at);
    PlayView::Get().PlaySE(InPocketSound(drop_.velocity.SqrLength()));
  }
  // It falls down the tube with the speed it came with.
  dropping_ = false;
  gameObject().SetLayer(LayerMgr::Tube);
  rgd->SetConstraints(plat::RigidbodyConstraints::None);
  rgd->WakeUp();
  rgd->SetVelocity(drop_.velocity);
  rgd->SetAngularVelocity(drop_.angularVelocity);
}
