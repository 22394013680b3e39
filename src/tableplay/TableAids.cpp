/*
 * Puts three aids behind one shared check and spends them through the profile. The line and the
 * undo are paid at once, while a cue-ball move only sets a pending flag that MainBallPlaced
 * settles later.
 */
#include "tableplay/TableAids.h"

#include "platform/store/Log.h"
#include "progress/UserDataMgr.h"
#include "scoring/RoundMgr.h"
#include "tableplay/GameMgr.h"

bool TableAids::Allowed() const {
  return mgr_.HasCheckpoint() && !mgr_.isPlayVideo && mgr_.GameState == ::GameState::Operate &&
         mgr_.GetMainBallCtl();
}

bool TableAids::UseLengtheningLine() {
  if (!Allowed() || mgr_.LengtheningLine) return false;
  return UserDataMgr::UseLengtheningLine();
}

bool TableAids::UseRegretBall() {
  RoundMgr* rm = RoundMgr::Instance();
  if (!Allowed() || mgr_.NowRoundUseRegretBall || !rm || !rm->GetLatelyRound()) return false;
  return UserDataMgr::UseRegretBall();
}

bool TableAids::UseMoveMainBall() {
  if (!Allowed() || mgr_.CanDragMainBall) return false;
  if (UserDataMgr::UserData().MoveMainBall <= 0) {
    plat::Log::Info("GameMgr.UseMoveMainBall: no cue-ball move left");
    return false;
  }
  moveAidPending_ = true;
  mgr_.CanDragMainBall = true;
  return true;
}

void TableAids::MainBallPlaced(bool moved) {
  if (!moved || !moveAidPending_) return;
  // Cleared before paying, so a later placement cannot charge the same grant twice, even when the
  // payment is refused.
  moveAidPending_ = false;
  if (!UserDataMgr::UseMoveMainBall())
    plat::Log::Warning("GameMgr.PlaceMainBall: the move aid could not be paid; it is given");
}
