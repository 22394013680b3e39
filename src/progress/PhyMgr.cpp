/*
 * Turns elapsed clock time into energy. Update feeds frame time to Tick, which only paces the
 * calls to Check; the grant itself comes from the time stored in the profile.
 */
#include "progress/PhyMgr.h"

#include <algorithm>

#include "foundation/Tools.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/SceneCached.h"
#include "platform/core/Time.h"
#include "progress/UserDataMgr.h"

PhyMgr* PhyMgr::Instance() {
  static plat::SceneCached<PhyMgr> cache(kPath);
  return cache.Get();
}

void PhyMgr::Awake() { timeCount = interval; }

void PhyMgr::Update() { Tick(plat::Time::deltaTime()); }

void PhyMgr::Tick(double seconds) {
  timeCount += seconds;
  if (timeCount < interval) return;
  timeCount = 0;
  Check(Tools::GetNowTme());
}

int32_t PhyMgr::Check(plat::DateTime now) {
  auto& user = UserDataMgr::UserData();
  int64_t elapsed = Tools::GetTimeDifferSecond(now, user.LastReplyPhyTime);
  const int64_t period = LocalDataMgr::PhyRecoveryTime;
  if (elapsed < period) return 0;
  // The timer restarts now: the part of a period left over is dropped, also while full.
  UserDataMgr::SetLastReplyPhyTime(now);
  // Energy already above the cap counts as 0 missing, so nothing is taken away.
  int64_t missing = std::max<int64_t>(0, int64_t{LocalDataMgr::MaxPhy} - user.Phy);
  // With a period of 300 s, 1000 s elapsed makes 3 points; if 2 are missing, 2 are granted.
  auto grant = static_cast<int32_t>(std::min(missing, elapsed / period));
  if (grant > 0) UserDataMgr::AddPhy(grant);
  return grant;
}
