/*
 * Overwrites chosen fields of the live user data with fixed values for the one known name, then
 * saves; fields not set here keep what they held.
 */
#include "devtools/DemoProfile.h"

#include "platform/store/Log.h"
#include "progress/UserDataMgr.h"

bool DemoProfile::Apply(const std::string& name) {
  if (name != "veteran") {
    plat::Log::Error("DemoProfile: no profile \"" + name + "\"");
    return false;
  }
  UserData& d = UserDataMgr::UserData();
  d.Checkpoint = 14;
  d.SD_IntoNormalCheckpoint = 14;
  d.CrownIdList = {1, 2, 3, 4, 5, 6};
  // Their crowns have been shown once already, so none flies in the pictures.
  d.OT_CrownAnimation = d.CrownIdList;
  d.SD_UnlockNormalMapList = {1, 2};
  // Each pair is a level and its stars: six levels with 3 and one with 2 make 20.
  d.PassHeroCheckpointList = {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 2}};
  d.SD_IntoHeroCheckpoint = 7;
  d.SD_UnlockHeroMapList = {1};
  d.Gold = 24500;
  d.Phy = 20;
  d.ClubsList = {0, 3};
  d.NowClubs = 3;
  d.TableSkinList = {1, 2};
  d.NowTableSkin = 2;
  UserDataMgr::Save();
  return true;
}
