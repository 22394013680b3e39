/*
 * Picks a direction for the cue and hands it to the CueView. The general Aim shuffles the balls,
 * tries SelectBallBag on each candidate and falls back to simpler directions; the other overload
 * does this for one given ball. SelectBallBag tests each pocket with two sphere casts in the
 * physics world and sets the aim itself when one fits.
 */
#include "tableplay/AutoAimer.h"

#include "foundation/LayerMgr.h"
#include "foundation/Tools.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "scoring/RoundMgr.h"
#include "tableplay/BallBagCtl.h"
#include "tableplay/BallCtl.h"
#include "tableplay/CueView.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainBallCtl.h"
#include "tableplay/TableCtl.h"

using plat::Vec3;

// With no RoundMgr the target kind counts as not yet set, so every ball but the black one
// qualifies.
bool AutoAimer::IsCandidate(const BallCtl& ball) {
  BallType target = RoundMgr::Instance() ? RoundMgr::Instance()->GetTargetBallType()
                                         : BallType::None;
  return (target == BallType::None && ball.Ball.Type != BallType::Black8) ||
         ball.Ball.Type == target;
}

void AutoAimer::Aim() {
  CueView* clubs = CueView::Instance();
  // A delayed call can come after the level was left: nothing to aim at then.
  if (!clubs || !mgr_.HasCheckpoint()) return;
  if (GameMgr::Checkpoint().CheckpointType == CheckpointType::Hero) {
    clubs->UpdateAimLine();
    return;
  }
  auto balls = Tools::RandomList(mgr_.GetBallCtlList(), mgr_.levelRandom);
  for (auto& b : balls)
    if (IsCandidate(*b) && SelectBallBag(b.get())) return;
  // A second pass, so a plain straight aim is used only after no candidate could be cut into a
  // pocket.
  for (auto& b : balls)
    if (IsCandidate(*b)) {
      clubs->SetPowDire(b->transform().position(), true);
      return;
    }
  clubs->SetPowDire({0, 0, -1}, false);
}

void AutoAimer::Aim(const BallCtl* ballCtl) {
  CueView* clubs = CueView::Instance();
  if (!ballCtl || !clubs) return;
  if (IsCandidate(*ballCtl) && SelectBallBag(ballCtl)) return;
  clubs->SetPowDire(ballCtl->transform().position(), true);
}

bool AutoAimer::SelectBallBag(const BallCtl* ballCtl) {
  auto main = mgr_.GetMainBallCtl();
  auto table = mgr_.GetTable();
  CueView* clubs = CueView::Instance();
  if (!ballCtl || !main || !table || !clubs) return false;
  auto& world = mgr_.scene().System<plat::PhysicsWorld>();
  const uint32_t mask = ~((1u << LayerMgr::Tigger) | (1u << LayerMgr::TableBottom));
  const double r = LocalDataMgr::BallRadius;
  const double reach = LocalDataMgr::GetAuxiliaryLineMaxDistance() + r;
  const plat::GameObject* target = &ballCtl->gameObject();
  Vec3 b = ballCtl->transform().position();
  Vec3 c = main->transform().position();
  for (auto& weakBag : table->ballBagCtlList) {
    auto bag = weakBag.lock();
    if (!bag) continue;
    Vec3 p = bag->GetAutoAimPoint();
    if (Vec3::Distance(b, p) > reach) continue;
    // Points from the pocket to the ball, against the way the ball has to roll.
    Vec3 d1 = (b - p).Normalized();
    // The ball's way to the pocket, then the cue ball's way to the contact point, must be free.
    auto toPocket = world.SphereCast(p, r, d1, 100, mask);
    if (!toPocket || toPocket->gameObject != target) continue;
    // The aim point lies one unit behind the ball as seen from the pocket: with the pocket at (0,
    // 0, 0) and the ball at (3, 0, 4) it is (3.6, 0, 4.8).
    Vec3 ghost = b + d1;
    Vec3 d2 = (ghost - c).Normalized();
    auto toBall = world.SphereCast(c, r, d2, 100, mask);
    if (!toBall || toBall->gameObject != target) continue;
    // At 90 degrees or less the cut would send the ball away from the pocket.
    if (d1.Dot(d2) >= 0) continue;
    // The first pocket in list order that passes wins, even if a later one is nearer.
    clubs->SetPowDire(ghost, true);
    return true;
  }
  return false;
}
