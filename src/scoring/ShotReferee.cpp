#include "scoring/ShotReferee.h"

ShotReferee::Classified ShotReferee::ClassifyDrop(BallType target, BallType ball) {
  // A black ball never becomes the target this way.
  if (target == BallType::None && (ball == BallType::Flower || ball == BallType::Pure))
    target = ball;
  return {target, ball == target};
}

ShotReferee::DropVerdict ShotReferee::JudgeTargetDrop(const TargetDrop& drop) {
  DropVerdict v;
  if (!drop.legal) return v;
  v.combo = true;
  v.barbBall = drop.cueCameOffCushion;
  v.turnOverBall = drop.ballTouchedCushion;
  v.relayBall = !drop.touchedByCue;
  v.severalBalls = drop.targetDrops >= 2;
  v.firstIntoBag = drop.firstShot;
  v.intoBag = true;
  v.hollowBall = !drop.ballTouchedCushion;
  return v;
}

namespace {

bool OnTable(const ShotReferee::AtRest& r, BallType kind) {
  return kind == BallType::Pure ? r.pureOnTable : kind == BallType::Flower ? r.flowerOnTable : false;
}

bool Waiting(const ShotReferee::AtRest& r, BallType kind) {
  return kind == BallType::Pure ? r.pureWaiting : kind == BallType::Flower ? r.flowerWaiting : false;
}

bool IsObjectKind(BallType kind) { return kind == BallType::Pure || kind == BallType::Flower; }

}  // namespace

ShotReferee::StopVerdict ShotReferee::JudgeAllStopped(const AtRest& rest) {
  StopVerdict v;
  bool legal = rest.legal;
  if (!rest.targetDropped) {
    v.foul = true;
    v.comboBroken = legal && rest.combo > 0;
    legal = false;
  }
  BallType target = rest.target;
  bool win = rest.won;
  if (rest.levelHasBlack) {
    bool blackGone = !rest.blackOnTable && !rest.blackWaiting;
    if (target == BallType::Black8) {
      // A black ball still waiting off the table keeps the level going.
      if (blackGone) win = true;
    } else if (blackGone) {
      v.returnBlack = true;
      v.blackReturnBreaksCombo = legal && rest.combo > 0;
    }
    // The object kind is cleared from the table: the black ball is next.
    if (IsObjectKind(target) && !OnTable(rest, target)) {
      v.newTarget = BallType::Black8;
      target = BallType::Black8;
    }
  }
  // A returned black ball fills one of the missing places.
  int missing = rest.missingBalls - (v.returnBlack ? 1 : 0);
  v.bringIn = missing < rest.waitingBalls ? missing : rest.waitingBalls;
  if (v.bringIn < 0) v.bringIn = 0;
  // Without a black ball, the level is won once the target kind is gone, on and off the table.
  if (!win && IsObjectKind(target) && !OnTable(rest, target) && !Waiting(rest, target))
    win = true;
  v.win = win;
  return v;
}

ShotReferee::EndVerdict ShotReferee::JudgeShotEnd(const ShotEnd& end) {
  EndVerdict v;
  v.manyBall = end.legal && end.targetDrops > 1;
  if (end.won) {
    v.outcome = end.cuePocketed ? Outcome::TakeBack : Outcome::Win;
    v.loseLife = end.cuePocketed;
    return v;
  }
  v.outcome = Outcome::Next;
  v.loseLife = !end.legal;
  return v;
}
