#pragma once
// Owner of the one live player profile: loading, every change, and the save after each change.
#include <cstdint>
#include <string>

#include "leveldata/CheckpointType.h"
#include "leveldata/KeyValue.h"
#include "platform/store/DateTime.h"
#include "platform/store/Device.h"
#include "progress/PassCheckpointParameter.h"
#include "progress/UserData.h"

namespace plat {
class PrefStore;
}

/// Owner of the running game's profile (`UserDataMgr::UserData()`). Every changing operation writes the
/// whole record to the preference store at once and most raise a UO_ event (payloads as listed
/// in GameEvent.h; UO_PassHeroCheckpoint carries a std::shared_ptr<KeyValue>). The store is
/// plat::PrefStore::Main().
class UserDataMgr {
 public:
  static constexpr const char* Version = "3.0";
  /// Preference key of the profile: "UserData_3.0".
  static std::string Key() { return std::string("UserData_") + Version; }

  /// Payload of UO_PassCheckpoint (the name the rest of the game knows it by).
  using PassCheckpointParameter = ::PassCheckpointParameter;


  /// The running game's live record.
  static ::UserData& UserData();

  /// Reads the stored profile; when none can be read, starts a new one and saves it at once.
  static void Load();
  /// Packs the whole record under Key() and flushes the store.
  static void Save();
  /// The record a brand-new profile starts with (language from the system language).
  static ::UserData NewProfile();
  /// The profile language for a system language: Chinese ones, Portuguese, else English.
  static ::LanguageType LanguageFor(plat::SystemLanguage language);

  static void AddGold(int64_t count, bool showEffect);
  static void AddPhy(int32_t count);
  static void AddLengtheningLineCount(int32_t count);
  static void AddRegretBallCount(int32_t count);
  static void AddMoveMainBall(int32_t count);
  /// Spends one aid; refused (false, logged, nothing saved) when its count is 0.
  static bool UseLengtheningLine();
  static bool UseRegretBall();
  static bool UseMoveMainBall();
  static void PassCheckpoint(int32_t checkpoint, bool allCombo);
  static void PassHeroCheckpoint(int32_t checkpoint, int32_t star);
  static void SetBGMVolume(double volume);
  static void SetSEVolume(double volume);
  static void SetNowAreaReward(int64_t gold);
  static void SetLastReplyPhyTime(plat::DateTime time);
  static void AddClubs(int32_t clubsId);
  static void SelectClubs(int32_t clubsId);
  static void AddTableSkin(int32_t tableId);
  static void SelectTableSkin(int32_t tableId);
  /// A purchase, all or nothing: when the gold is enough and the item not owned yet, takes
  /// `price`, gives the cue and puts it into use in one saved change, then raises UO_AddGold
  /// (−price), UO_AddClubs and UO_SelectClubs. When the save fails the profile is left as it was
  /// (no gold taken, no cue given) and false is returned; refusals also return false.
  static bool BuyClubs(int32_t clubsId, int64_t price);
  /// The same for a table skin (UO_AddGold, UO_AddTableSkin, UO_SelectTableSkin).
  static bool BuyTableSkin(int32_t tableId, int64_t price);
  /// A chest claim in one saved change: records the crown chest `key` as claimed and gives cue
  /// `clubsId`, or `price` gold when that cue is owned already (the gold effect shows). False,
  /// with nothing changed, when the chest was claimed before or the save fails.
  static bool ClaimCrownChestReward(int32_t key, int32_t clubsId, int64_t price);
  /// The star chest of hero map `mapID`, likewise.
  static bool ClaimHeroChestReward(int32_t mapID, int32_t clubsId, int64_t price);
  static void AddMaxCollectionVideoCount();
  static void ClaimCrownChest(int32_t id);
  static void ClaimHeroChest(int32_t id);
  /// Appends the step; callers check for duplicates.
  static void AddGuideStep(GuideStep step);
  static void SetUILayout(::UILayoutType type);
  static void SetLanguage(::LanguageType type);
  /// Remembers the desktop window's windowed size and fullscreen state; saves only a change.
  static void SetWindow(int32_t width, int32_t height, bool fullscreen);
  static void AddUnlockNormalMap(int32_t mapID);
  static void AddUnlockHeroMap(int32_t mapID);
  static void AddClubsAdsPlayCount(int32_t clubsID);
  static void AddTableAdsPlayCount(int32_t tableID);
  static void SetIntoNormalCheckpoint(int32_t id);
  static void SetIntoHeroCheckpoint(int32_t id);
  static void AddIntoCheckpointCount();
  static void AddCrownAnimation(int32_t checkpointID);

  /// With `preposition` None: `step` not done yet. Otherwise: `step` not done and
  /// `preposition` done.
  static bool CheckGuideCanStart(GuideStep step, GuideStep preposition);
  /// Key of the last hero level passed, 0 when none.
  static int32_t GetMaxHeroCheckpointID();
  static int32_t GetHeroCheckpointStar(int32_t checkpoint);
  static int32_t GetClubsAdsPlayCount(int32_t clubsID);
  static int32_t GetTableAdsPlayCount(int32_t tableID);
  /// The highest map reached in the maps of `type`; 0 for a kind without maps.
  static int32_t GetMaxMapID(CheckpointType type);

 private:
  static bool UseAid(int32_t& count, int32_t& used, const char* name);
  static void AddAid(int32_t& count, int32_t delta, const char* name);
  static void UnlockMap(std::vector<int32_t>& unlocked, int32_t mapID);
  static void AddAdsPlayCount(std::vector<KeyValue>& list, int32_t id);
  /// Saves the record; on failure puts `before` back (in memory and in the store) and logs.
  static bool SaveOrRestore(const ::UserData& before, const char* what);
  /// Shared part of the two chest claims.
  static bool ClaimReward(std::vector<int32_t>& claimed, int32_t id, int32_t clubsId,
                          int64_t price, const char* what);
};
