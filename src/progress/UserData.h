#pragma once
// The player's profile: progress, economy, settings and statistics, stored as one record.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/JsonRecord.h"
#include "leveldata/KeyValue.h"
#include "platform/store/DateTime.h"
#include "progress/AchievementType.h"
#include "progress/GuideStep.h"
#include "progress/LanguageType.h"
#include "progress/UILayoutType.h"

/// Every persistent piece of player state. Member initialisers are the values a stored profile
/// falls back to for members it lacks; a brand-new profile changes a few (UserDataMgr::Load).
/// Member names are the JSON keys of the stored form, in this order.
struct UserData {
  int64_t PlayerID = 0;
  std::string Name;
  std::string Head;
  /// Energy; rewards may push it above the regeneration cap.
  int32_t Phy = 0;
  int64_t Gold = 0;
  /// Highest normal level passed.
  int32_t Checkpoint = 0;
  /// Normal levels whose crown was earned, in order of earning.
  std::vector<int32_t> CrownIdList;
  std::vector<int32_t> CollectionIdList;
  /// Tutorial steps completed, in order.
  std::vector<GuideStep> GuideStepList;
  std::vector<int32_t> ClaimHeroChestList;
  std::vector<int32_t> ClaimCrownChestList;
  /// The moment from which the next energy point is counted.
  plat::DateTime LastReplyPhyTime = plat::DateTime::MinValue();
  std::vector<AchievementType> AchievementList;
  int64_t NowAreaReward = 0;
  /// How many replays may be kept as favourites.
  int32_t MaxCollectVideoCount = 0;
  /// Hero levels passed: Key = level id, Value = best stars; in order of first pass.
  std::vector<KeyValue> PassHeroCheckpointList;
  int32_t Assistant = 0;
  /// Counts of the three aids.
  int32_t LengtheningLine = 0;
  int32_t RegretBall = 0;
  int32_t MoveMainBall = 0;
  int32_t NowClubs = 0;
  int32_t NowTableSkin = 0;
  std::vector<int32_t> ClubsList;
  std::vector<int32_t> TableSkinList;
  int32_t Culture_Pow = 0;
  int32_t Cluture_Rotate = 0;
  int32_t Culture_BallBag = 0;
  /// Volumes; 0 means off, so a new profile starts with music off.
  double VolumeBGM = 0;
  double VolumeSE = 1;
  ::UILayoutType UILayoutType = ::UILayoutType::Left;
  ::LanguageType LanguageType = ::LanguageType::Chinese;
  int32_t SD_IntoCheckpointCount = 0;
  plat::DateTime SD_CreateTime = plat::DateTime::MinValue();
  int32_t SD_IntoNormalCheckpoint = 0;
  int32_t SD_IntoHeroCheckpoint = 0;
  int32_t SD_UseAssistant = 0;
  int32_t SD_UseLengtheningLine = 0;
  int32_t SD_UseRegretBall = 0;
  int32_t SD_UseMoveMainBall = 0;
  std::vector<int32_t> SD_UnlockNormalMapList;
  std::vector<int32_t> SD_UnlockHeroMapList;
  /// Per cue / table skin id (Key), rewarded advertisements watched toward it (Value).
  std::vector<KeyValue> SD_ClubsAdsPlayCountList;
  std::vector<KeyValue> SD_TableAdsPlayCountList;
  /// Crowned levels whose crown animation has already played in the level list.
  std::vector<int32_t> OT_CrownAnimation;
  /// The desktop window's inner size when last used windowed (0: fit the screen) and whether
  /// it was fullscreen. Profiles written before these existed simply lack them.
  int32_t WindowWidth = 0;
  int32_t WindowHeight = 0;
  bool WindowFullscreen = false;
};

VC_JSON_RECORD(UserData, PlayerID, Name, Head, Phy, Gold, Checkpoint, CrownIdList, CollectionIdList,
               GuideStepList, ClaimHeroChestList, ClaimCrownChestList, LastReplyPhyTime,
               AchievementList, NowAreaReward, MaxCollectVideoCount, PassHeroCheckpointList,
               Assistant, LengtheningLine, RegretBall, MoveMainBall, NowClubs, NowTableSkin,
               ClubsList, TableSkinList, Culture_Pow, Cluture_Rotate, Culture_BallBag, VolumeBGM,
               VolumeSE, UILayoutType, LanguageType, SD_IntoCheckpointCount, SD_CreateTime,
               SD_IntoNormalCheckpoint, SD_IntoHeroCheckpoint, SD_UseAssistant,
               SD_UseLengtheningLine, SD_UseRegretBall, SD_UseMoveMainBall, SD_UnlockNormalMapList,
               SD_UnlockHeroMapList, SD_ClubsAdsPlayCountList, SD_TableAdsPlayCountList,
               OT_CrownAnimation, WindowWidth, WindowHeight, WindowFullscreen)
