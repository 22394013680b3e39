#pragma once
// The game's fixed numbers, tuning values, reward formulas and configuration tables.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "leveldata/BallColor.h"
#include "leveldata/BallType.h"
#include "leveldata/CheckpointType.h"
#include "leveldata/ClubsConfig.h"
#include "leveldata/KeyValue.h"
#include "leveldata/LanguageConfig.h"
#include "leveldata/MapConfig.h"
#include "leveldata/OrderedDict.h"
#include "leveldata/TableConfig.h"
#include "platform/core/Math.h"

/// Static owner of the constants and of the configuration tables read once by Init.
/// Lookups that callers index with (cue id, skin id, text id, language) never fail: an unknown
/// value gives a valid default and one log line per value.
class LocalDataMgr {
 public:
  /// Seconds for one energy point to come back.
  static constexpr int32_t PhyRecoveryTime = 300;
  /// Energy cap of the regeneration.
  static constexpr int32_t MaxPhy = 20;
  /// Energy given for watching an advertisement.
  static constexpr int32_t AdsRecoveryPhy = 3;
  /// Levels numbered at or below this (the tutorial) guard the cue ball from the pockets.
  static constexpr int32_t MainBallProtect = 0;
  /// Lives at the start of a normal and of a hero level.
  static constexpr int32_t InitLife = 5;
  static constexpr int32_t HeroInitLife = 1;
  /// Lives added by watching an advertisement after losing.
  static constexpr int32_t PlayAdsAddLife = 3;
  /// Normal level to pass before hero mode opens.
  static constexpr int32_t HeroUnlockNeedCheckpoint = 10;
  /// Replays kept.
  static constexpr int32_t VideoMaxCount = 50;
  /// Normal level to pass before table skins are offered.
  static constexpr int32_t BuyTableUnlockCheckpoint = 10;
  /// Normal levels up to this number play without the landing area.
  static constexpr int32_t HideAreaCheckpoint = 10;
  /// Marks the shop shows for a cue's power and for its spin: Pow and Rotate lie in 0..this.
  static constexpr int32_t MaxClubsMark = 5;
  /// The device on which the trajectory preview is switched off.
  static constexpr const char* PreviewOffDeviceModel = "HUAWEI LYA-AL00";

  /// Base of the shot impulse: scale = ClubsConfig.Pow x 1.5 + ClubsMaxPow.
  static constexpr float ClubsMaxPow = 85;
  /// Angular speed cap of object balls; the cue ball adds the cue's Rotate x 3.
  static constexpr float MaxAngularVelocity = 150;
  /// Ball radius in world units.
  static constexpr float BallRadius = 0.5f;
  /// Squared linear speed at or below which a ball counts as stopped.
  static constexpr float SpeedStopDiff = 0.005f;
  /// Angular speed at or below which a ball counts as not spinning.
  static constexpr float RotateStopDiff = 0.25f;
  /// The device model, read by Init.
  static const std::string& DeviceModel();

  /// Reads the configuration files once per process (later calls do nothing). Every problem
  /// is logged as an error naming file, entry and field; a bad entry or a missing file leaves
  /// only that out, and the other tables still load.
  static void Init();
  /// Whether Init has run.
  static bool IsInit();
  /// The problems the last Init found (empty when every file was sound).
  static const std::vector<std::string>& GetInitProblems();
  /// Empties every table so that Init runs again (tools and tests).
  static void Reset();
  /// False on the device model where the trajectory preview is switched off; read after Init.
  static bool IsTrajectoryPreviewAllowed();

  /// Where the longer-aim-line aid state comes from (the game manager sets it).
  static void SetLengtheningLineSource(std::function<bool()> source);
  /// 9 while the longer-aim-line aid is active, else 3.
  static float GetAuxiliaryLineMaxDistance();

  /// Gold for a combo count on a level: 10 per count on levels 1-10, 20 on 11-20, ...,
  /// 100 on 91-100 and 200 above 100.
  static int64_t GetComboReward(int checkpoint, int combo);
  /// Gold for the cue ball resting in ring 0, 1 or 2: 100, 50, 25 on levels 1-10, rising by
  /// that much every ten levels up to level 91; 0 for another ring.
  static int64_t GetAreaBaseReward(int checkpoint, int ringIndex);

  /// Display colour of a ball; transparent for an object ball without a known colour.
  static plat::Color GetBallColor(BallType type, BallColor color);
  /// Number painted on a ball: 0 cue, 1-7 solids, 8 black, 9-15 stripes; -1 for another type.
  static int GetBallNumber(BallType ballType, BallColor ballColor);

  /// Where the player's language comes from (0 Chinese, 1 English, 2 Portuguese); the profile
  /// sets it. Without one the language is Chinese, the profile's default.
  static void SetLanguageSource(std::function<int()> source);
  /// The player's language as the source gives it (0 without a source).
  static int GetLanguage();
  /// The text of `id` in the player's language.
  static std::string GetLanguageText(int id);
  /// The text of `id` in `language`. An unknown language is read as Chinese; a text missing in
  /// that language falls back to English, then Chinese; an unknown id gives "" (all logged).
  static std::string GetLanguageText(int id, int language);
  /// The whole language table in file order.
  static const std::vector<LanguageConfig>& GetLanguageConfig();

  /// A map of the normal or hero table; none for another kind or an unknown id.
  static std::optional<MapConfig> GetMapConfig(CheckpointType type, int mapID);
  /// The whole map table in file order: normal for Normal, hero for any other kind.
  static const std::vector<MapConfig>& GetMapConfig(CheckpointType type);

  /// Every cue in file order.
  static std::vector<ClubsConfig> GetClubsConfig();
  /// The cue `clubsId`; an unknown id gives the starter cue 0 (or the first cue).
  static ClubsConfig GetClubsConfig(int clubsId);
  /// Whether the cue table holds `clubsId`.
  static bool HasClubsConfig(int clubsId);

  /// Every table skin in file order.
  static const std::vector<TableConfig>& GetTableConfig();
  /// The table skin `tableId`; an unknown id gives the first skin (or an empty record).
  static TableConfig GetTableConfig(int tableId);

  /// Crown chests in rising order: Key = crowns needed, Value = cue given.
  static const std::vector<KeyValue>& GetCrownChestConfig();

 private:
  /// Logs `msg` as an error the first time `key` is met (keeps per-frame lookups quiet).
  static void LogOnce(const std::string& key, const std::string& msg);
  static void Problem(const std::string& msg);

  /// The tables and sources of one game (kept in its context).
  struct State {
    OrderedDict<int32_t, LanguageConfig> languageConfigDict;
    OrderedDict<int32_t, MapConfig> normalMapCheckpointDict;
    OrderedDict<int32_t, MapConfig> heroMapCheckpointDict;
    OrderedDict<int32_t, ClubsConfig> clubsConfigDict;
    std::vector<TableConfig> tableConfigList;
    std::vector<KeyValue> crownChestList;
    bool isInit = false;
    bool trajectoryPreviewAllowed = true;
    std::vector<std::string> initProblems;
    std::set<std::string> loggedOnce;
    std::function<bool()> lengtheningLineSource;
    std::function<int()> languageSource;
    std::string deviceModel;
  };
  /// The running game's State.
  static State& S();
};
