/*
 * Aims the cue and fires the shot. SetPowDire keeps powDire a flat unit vector, and UpdateAimLine
 * sweeps a ball-sized sphere along it to place the ghost ball and judge whether the ball it meets
 * is a legal target. Pow combines that direction with the spin point and the truncated power into
 * one impulse on the cue ball, then announces the shot through GameEvent::Pow. The event handlers
 * rerun the aim or hide the ghost ball.
 */
#include "tableplay/ClubsCtl.h"

#include <cmath>
#include <memory>

#include "foundation/LayerMgr.h"
#include "foundation/TagMgr.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneCached.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Log.h"
#include "progress/UserDataMgr.h"
#include "scoring/RoundMgr.h"
#include "tableplay/BallCtlBase.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainBallCtl.h"
#include "tableplay/PlayHooks.h"
#include "tableplay/PowParameter.h"

using plat::Vec3;

ClubsCtl* ClubsCtl::Instance() {
  static plat::SceneCached<ClubsCtl> cache(kPath);
  return cache.Get();
}

uint32_t ClubsCtl::AimLayerMask() {
  // One bit per layer, inverted: the three named layers are ignored and a newly added layer is hit
  // by the aim unless it is listed here.
  return ~((1u << LayerMgr::Tigger) | (1u << LayerMgr::TableBottom) | (1u << LayerMgr::Tube));
}

Vec3 ClubsCtl::RotateVer(Vec3 dir, double angle) {
  return plat::Quat::AxisAngle(Vec3::Up(), angle * M_PI / 180.0).Rotate(dir);
}

double ClubsCtl::TruncatePower(double powValue) {
  // Scaled in single precision, as the power bar delivers it, so 0.29 stays 29 hundredths.
  float scaled = static_cast<float>(powValue) * 100.0f;
  // The cast cuts toward zero, so 0.567 becomes 56 and then 0.56; anything below 0.01 becomes 0
  // and gives a shot without impulse.
  return static_cast<int>(scaled) / 100.0;
}

std::string ClubsCtl::HitSoundName(double p) {
  // Each limit belongs to the louder step: 0.5 is not below limits[3] but is below 0.625, so it
  // gives "hit_05". From 0.875 up no limit matches and n stays 8.
  int n = 8;
  const double limits[] = {0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875};
  for (int i = 0; i < 7; ++i)
    if (p < limits[i]) {
      n = i + 1;
      break;
    }
  return "hit_0" + std::to_string(n);
}

void ClubsCtl::Awake() {
  EventMgr::Add(GameEvent::ClearCheckpoint, this, &ClubsCtl::Event_ClearCheckpoint);
  EventMgr::Add(GameEvent::Pow, this, &ClubsCtl::Event_Pow);
  EventMgr::Add(GameEvent::AreaPlayEnd, this, &ClubsCtl::Event_AreaPlayEnd);
  EventMgr::Add(GameEvent::UO_UseLengtheningLine, this, &ClubsCtl::Event_UseLengtheningLine);
}

void ClubsCtl::OnDestroy() {
  EventMgr::Remove(GameEvent::ClearCheckpoint, this, &ClubsCtl::Event_ClearCheckpoint);
  EventMgr::Remove(GameEvent::Pow, this, &ClubsCtl::Event_Pow);
  EventMgr::Remove(GameEvent::AreaPlayEnd, this, &ClubsCtl::Event_AreaPlayEnd);
  EventMgr::Remove(GameEvent::UO_UseLengtheningLine, this, &ClubsCtl::Event_UseLengtheningLine);
}

bool ClubsCtl::UpdateAimLine() {
  GameMgr* mgr = GameMgr::Instance();
  auto main = mgr ? mgr->GetMainBallCtl() : nullptr;
  if (!main || !main->gameObject().activeInHierarchy()) return false;
  Vec3 c = main->rgd ? main->rgd->position() : main->transform().position();
  aimIllegal = false;
  auto hit = main->scene().System<plat::PhysicsWorld>().SphereCast(
      c, LocalDataMgr::BallRadius, powDire, 100, AimLayerMask());
  if (!hit) return true;
  // The cast distance is how far the sphere's centre travels, so this is the cue ball's centre at
  // contact, not the contact point itself.
  Vec3 ghost = c + powDire * hit->distance;
  ShowAuxiliary_Sphere(ghost);
  if (!hit->gameObject || hit->gameObject->tag() != TagMgr::Ball) {
    isAimBall = false;
    return true;
  }
  isAimBall = true;
  auto* ball = hit->gameObject->GetComponent<BallCtlBase>();
  BallType target = RoundMgr::Instance() ? RoundMgr::Instance()->GetTargetBallType()
                                         : BallType::None;
  // With no target type fixed yet, any ball may be aimed at; otherwise its type has to match.
  bool legal = !ball || target == BallType::None || ball->Ball.Type == target;
  aimIllegal = !legal;
  return legal;
}

void ClubsCtl::SetPowDire(Vec3 dire, bool isPoint) {
  if (isPoint) {
    GameMgr* mgr = GameMgr::Instance();
    auto main = mgr ? mgr->GetMainBallCtl() : nullptr;
    if (!main) {
      plat::Log::Warning("ClubsCtl.SetPowDire: no cue ball to aim from; direction kept");
      return;
    }
    Vec3 c = main->transform().position();
    dire = dire - c;
  }
  // Height is dropped before normalising, so a point above the table does not shorten the flat
  // direction. A point straight above the cue ball leaves zero, which is refused to keep powDire a
  // unit vector.
  dire.y = 0;
  Vec3 unit = dire.Normalized();
  if (unit == Vec3::Zero()) {
    plat::Log::Warning("ClubsCtl.SetPowDire: zero direction ignored");
    return;
  }
  powDire = unit;
  // The trajectory preview follows a legal aim once it exists.
  UpdateAimLine();
}

Vec3 ClubsCtl::GetHitBallPoint() const {
  GameMgr* mgr = GameMgr::Instance();
  auto main = mgr ? mgr->GetMainBallCtl() : nullptr;
  Vec3 c = main ? (main->rgd ? main->rgd->position() : main->transform().position())
                : Vec3::Zero();
  // Sideways spin is measured along the table, across the shot, so the strike point turns with
  // powDire.
  Vec3 side = RotateVer(powDire, 90).Normalized();
  return c + Vec3{0, aimingPoint.y, 0} + side * aimingPoint.x;
}

void ClubsCtl::Pow(double powValue) {
  GameMgr* mgr = GameMgr::Instance();
  auto main = mgr ? mgr->GetMainBallCtl() : nullptr;
  if (!main || !main->rgd) {
    plat::Log::Error("ClubsCtl.Pow: no cue ball on the table; the shot is not fired");
    return;
  }
  double p = TruncatePower(powValue);
  auto clubs = LocalDataMgr::GetClubsConfig(UserDataMgr::UserData.NowClubs);
  Vec3 impulse = powDire * ((clubs.Pow * 1.5 + LocalDataMgr::ClubsMaxPow) * p);
  impulse.y = 0;
  Vec3 strike = GetHitBallPoint() - Vec3{0, 0.032, 0};
  main->rgd->AddForceAtPosition(impulse, strike, plat::ForceMode::Impulse);
  // The parameter carries the truncated power, the same value that scaled the impulse, so the
  // recorded shot matches the fired one.
  auto parameter = std::make_shared<PowParameter>();
  parameter->PowDire = powDire;
  parameter->PowValue = p;
  parameter->AimingPoint = aimingPoint;
  PlayHooks::PlaySE(HitSoundName(p));
  EventMgr::Tigger(GameEvent::Pow, parameter);
}

void ClubsCtl::ShowAuxiliary_Sphere(Vec3 pos) {
  auxiliarySpherePos = pos;
  auxiliarySphereShown = true;
}

void ClubsCtl::HideAuxiliary_Sphere() { auxiliarySphereShown = false; }

void ClubsCtl::Event_ClearCheckpoint(const EventPayload&) { HideAuxiliary_Sphere(); }

void ClubsCtl::Event_Pow(const EventPayload&) { UpdateAimLine(); }

void ClubsCtl::Event_AreaPlayEnd(const EventPayload&) {
  GameMgr* mgr = GameMgr::Instance();
  if (!mgr || !mgr->Win) UpdateAimLine();
}

void ClubsCtl::Event_UseLengtheningLine(const EventPayload&) { UpdateAimLine(); }
