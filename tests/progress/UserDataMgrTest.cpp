/*
 * Tests the player profile: how it is stored and read back, what happens to stored text that is
 * damaged or out of range, and how each operation changes, saves and announces it. Most tests put
 * values into the static UserData(), call one operation, then read the result back through the
 * store and compare. Profile, store, tables and resource root are shared static state, so tests
 * that loop over cases reset what they use by hand. Stored text that cannot be used as it is moves
 * to a file of its own, which Kept() reads.
 */
#include "progress/UserDataMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <fstream>
#include <functional>
#include <string>

#include "foundation/Tools.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/store/ResourceStore.h"
#include "platform/store/FakeClock.h"
#include "progress/SaveDataCheck.h"
#include "progress/SaveSlot.h"
#include "ProgressFixture.h"
#include "support/LogCapture.h"
#include "support/RecordingProfileView.h"

namespace {

using nlohmann::ordered_json;

// The result of FromParts is dereferenced unchecked, so the parts must form a real date.
plat::DateTime Date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int64_t frac = 0) {
  return *plat::DateTime::FromParts(y, mo, d, h, mi, s, frac);
}

/// A profile with every member away from its default.
UserData FullProfile() {
  UserData u;
  // Above the 32-bit range, as is Gold below, so a member narrowed to 32 bits on the way would not
  // come back equal.
  u.PlayerID = 123456789012LL;
  // Text outside ASCII shows that the UTF-8 bytes survive packing and unpacking.
  u.Name = "Jogador 玩家";
  u.Head = "head_3";
  u.Phy = 23;
  u.Gold = 9'876'543'210LL;
  u.Checkpoint = 42;
  // Deliberately unsorted: a load that reordered the list would fail the comparison.
  u.CrownIdList = {3, 1, 2};
  u.CollectionIdList = {9};
  u.GuideStepList = {GuideStep::StartBall, GuideStep::SelectMap};
  u.ClaimHeroChestList = {1};
  u.ClaimCrownChestList = {3, 7};
  // A leap day with a fraction of a second: both have to survive the trip through the date text.
  u.LastReplyPhyTime = Date(2024, 2, 29, 23, 59, 58, 1234567);
  u.AchievementList = {AchievementType::ManyBall};
  u.NowAreaReward = 77;
  u.MaxCollectVideoCount = 12;
  // Levels are distinct and stars stay within 3, since loading mends anything else and the profile
  // would no longer come back unchanged.
  u.PassHeroCheckpointList = {KeyValue(1, 3), KeyValue(2, 1)};
  u.Assistant = 4;
  u.LengtheningLine = 5;
  u.RegretBall = 6;
  u.MoveMainBall = 7;
  // The selected cue and table skin both appear in the owned lists below, which keeps this profile
  // valid for the tests that expect it to load untouched.
  u.NowClubs = 14;
  u.NowTableSkin = 3;
  u.ClubsList = {0, 14};
  u.TableSkinList = {1, 3};
  u.Culture_Pow = 1;
  u.Cluture_Rotate = 2;
  u.Culture_BallBag = 3;
  u.VolumeBGM = 0.35;
  u.VolumeSE = 0.1;
  u.UILayoutType = UILayoutType::Right;
  u.LanguageType = LanguageType::Portuguese;
  u.SD_IntoCheckpointCount = 99;
  u.SD_CreateTime = Date(1999, 12, 31, 12, 0, 1);
  u.SD_IntoNormalCheckpoint = 43;
  u.SD_IntoHeroCheckpoint = 5;
  u.SD_UseAssistant = 1;
  u.SD_UseLengtheningLine = 2;
  u.SD_UseRegretBall = 3;
  u.SD_UseMoveMainBall = 4;
  u.SD_UnlockNormalMapList = {1, 2};
  u.SD_UnlockHeroMapList = {1};
  u.SD_ClubsAdsPlayCountList = {KeyValue(16, 2)};
  u.SD_TableAdsPlayCountList = {KeyValue(4, 1)};
  u.OT_CrownAnimation = {3};
  u.WindowWidth = 600;
  u.WindowHeight = 1066;
  u.WindowFullscreen = true;
  return u;
}

// Goes through the same writer as saving, so a comparison built on it sees just the members that
// are written, in the form they are stored.
ordered_json AsJson(const UserData& u) { return ordered_json::parse(Tools::ToJson(u, false)); }

/// Compares two profiles member by member so a failure names the member.
void ExpectSameProfile(const UserData& want, const UserData& got) {
  // Looking up a key that g lacks adds it as null, so a missing member fails under its own name.
  // After the loop g can be larger than w only through members that w does not have, which the
  // size check catches.
  ordered_json w = AsJson(want), g = AsJson(got);
  for (auto& [key, value] : w.items()) EXPECT_EQ(g[key], value) << key;
  EXPECT_EQ(w.size(), g.size());
}

class UserDataMgrTest : public ProgressTest {};

TEST_F(UserDataMgrTest, FullProfileSurvivesSaveAndRestart) {
  // The fixture must really move every member, or the comparison proves little.
  ordered_json defaults = AsJson(UserData{}), full = AsJson(FullProfile());
  // A member added to the record but not to FullProfile keeps its default and fails here under its
  // name.
  for (auto& [key, value] : defaults.items()) EXPECT_NE(full[key], value) << key;

  UserDataMgr::UserData() = FullProfile();
  UserDataMgr::Save();
  // The live profile is wiped before the restart, so a match can come only from what was saved.
  UserDataMgr::UserData() = UserData{};
  Restart();
  UserDataMgr::Load();
  ExpectSameProfile(FullProfile(), UserDataMgr::UserData());
  // The dates are compared as values too: the JSON comparison writes both sides the same way, and
  // would hide a fraction lost in the writing.
  EXPECT_EQ(UserDataMgr::UserData().LastReplyPhyTime, FullProfile().LastReplyPhyTime);
  EXPECT_EQ(UserDataMgr::UserData().SD_CreateTime, FullProfile().SD_CreateTime);
}

TEST_F(UserDataMgrTest, MinimumDateSurvivesSaveAndRestart) {
  UserDataMgr::UserData() = FullProfile();
  // The minimum date is an ordinary value here: a new profile carries it as its LastReplyPhyTime,
  // so it must be stored and parsed like other dates.
  UserDataMgr::UserData().LastReplyPhyTime = plat::DateTime::MinValue();
  UserDataMgr::Save();
  Restart();
  UserDataMgr::Load();
  EXPECT_EQ(UserDataMgr::UserData().LastReplyPhyTime, plat::DateTime::MinValue());
  EXPECT_EQ(UserDataMgr::UserData().SD_CreateTime, FullProfile().SD_CreateTime);
}

TEST_F(UserDataMgrTest, StoredFormIsThePackedJsonUnderTheVersionedKey) {
  UserDataMgr::UserData() = FullProfile();
  UserDataMgr::Save();
  // The key is spelled out instead of calling Key(), so renaming it, which would orphan every
  // stored profile, fails here.
  std::string packed = Store().GetString("UserData_3.0");
  ASSERT_FALSE(packed.empty());
  ordered_json j = ordered_json::parse(Tools::Decompress(packed));
  EXPECT_EQ(j.begin().key(), "PlayerID");
  // Enumerations are stored as numbers, Portuguese as 2. Renumbering the enumeration would change
  // the meaning of profiles already stored.
  EXPECT_EQ(j["LanguageType"], 2);
  EXPECT_EQ(j["PassHeroCheckpointList"][0], (ordered_json{{"Key", 1}, {"Value", 3}}));
  EXPECT_TRUE(j["LastReplyPhyTime"].is_string());
}

TEST_F(UserDataMgrTest, MissingMembersTakeTheRecordDefaults) {
  // A stored profile from before some members existed.
  Store().SetString(UserDataMgr::Key(), Tools::Compress(R"({"Gold": 500, "Phy": 3})"));
  UserDataMgr::Load();
  const UserData& u = UserDataMgr::UserData();
  EXPECT_EQ(u.Gold, 500);
  EXPECT_EQ(u.Phy, 3);
  EXPECT_EQ(u.VolumeSE, 1);   // the record's own default, not 0
  EXPECT_EQ(u.VolumeBGM, 0);
  EXPECT_EQ(u.Name, "");      // not the new-profile "None"
  EXPECT_EQ(u.MaxCollectVideoCount, 0);
  EXPECT_TRUE(u.ClubsList.empty());
  EXPECT_EQ(u.LastReplyPhyTime, plat::DateTime::MinValue());
  EXPECT_EQ(u.LanguageType, LanguageType::Chinese);
  // The window members came later: a window that fits the screen, not fullscreen.
  EXPECT_EQ(u.WindowWidth, 0);
  EXPECT_EQ(u.WindowHeight, 0);
  EXPECT_FALSE(u.WindowFullscreen);
}

TEST_F(UserDataMgrTest, ProfileFromANewerBuildKeepsItsKnownMembers) {
  // A newer build may add members; this one reads what it knows and keeps going.
  Store().SetString(UserDataMgr::Key(),
                    Tools::Compress(R"({"Gold": 7, "SomeLaterMember": [1, 2], "WindowWidth": 500,
                                        "WindowHeight": 900, "WindowFullscreen": true})"));
  UserDataMgr::Load();
  const UserData& u = UserDataMgr::UserData();
  // The unknown member is skipped, not treated as damage: otherwise the whole profile would be set
  // aside and replaced by a new one.
  EXPECT_EQ(u.Gold, 7);
  EXPECT_EQ(u.WindowWidth, 500);
  EXPECT_EQ(u.WindowHeight, 900);
  EXPECT_TRUE(u.WindowFullscreen);
}


TEST_F(UserDataMgrTest, UnreadableProfileIsKeptAsideAndReplaced) {
  // A new profile records its creation time. With the clock fixed, the one made by Load and the
  // one made for the comparison below are equal.
  plat::FakeClock clock(Date(2025, 5, 5));
  std::string good = Tools::Compress(Tools::ToJson(FullProfile(), false));
  struct Case {
    const char* name;
    std::string stored;
  };
  // Each text fails at a different stage: unpacking, JSON parsing into an object, or a single
  // member. The truncated one is cut to a multiple of 4 characters so that it is still whole
  // Base64 and fails later, in bzip2: a length of 1010 gives 505, then 126 groups, so 504
  // characters.
  const Case cases[] = {
      {"not Base64", "%%% not base64 %%%"},
      {"truncated bzip2", good.substr(0, good.size() / 2 / 4 * 4)},
      {"Base64 of something else", "aGVsbG8gd29ybGQ="},
      {"null", Tools::Compress("null")},
      {"wrong-typed member", Tools::Compress(R"({"Gold": "a lot", "Phy": 5})")},
      {"not an object", Tools::Compress("[1, 2]")},
      {"bad date", Tools::Compress(R"({"SD_CreateTime": "yesterday"})")},
      {"empty text", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This clears the preference store but not the files set aside by earlier cases, which is why
    // the newest copy is looked up with back() below.
    Store().DeleteAll();
    testing_support::LogCapture log;
    Store().SetString(UserDataMgr::Key(), c.stored);
    UserDataMgr::Load();
    // Defaults of a new profile are in play and already saved over the bad text.
    ExpectSameProfile(UserDataMgr::NewProfile(), UserDataMgr::UserData());
    auto reread = Tools::ToObject<UserData>(Store().GetString(UserDataMgr::Key()), true);
    ASSERT_TRUE(reread);
    // 110 is the starting gold of a new profile; the bare record would give 0.
    EXPECT_EQ(reread->Gold, 110);
    // The bad text is kept byte for byte in its own file, not in the preference file.
    Restart();
    ASSERT_FALSE(Kept("UserData_3.0").empty());
    EXPECT_EQ(Kept("UserData_3.0").back(), c.stored);
    // The copy must not stay behind as a second key, where every later save would write it again.
    EXPECT_EQ(Store().Keys(), std::vector<std::string>{"UserData_3.0"});
    EXPECT_TRUE(log.Has({"UserData_3.0", "cannot be read", "unreadable-"}));
  }
}

// Both loads can fall within the same second, and the time is part of a kept file's name, so the
// second copy needs a name of its own.
TEST_F(UserDataMgrTest, SecondUnreadableProfileDoesNotOverwriteTheFirstCopy) {
  Store().SetString(UserDataMgr::Key(), "first bad");
  UserDataMgr::Load();
  Store().SetString(UserDataMgr::Key(), "second bad");
  UserDataMgr::Load();
  EXPECT_EQ(Kept("UserData_3.0"), (std::vector<std::string>{"first bad", "second bad"}));
}

// A value of the wrong stored type is not lost either: the integer is kept as its text, "42".
TEST_F(UserDataMgrTest, ProfileStoredAsAnIntegerIsKeptAside) {
  Store().SetInt(UserDataMgr::Key(), 42);
  UserDataMgr::Load();
  EXPECT_EQ(Kept("UserData_3.0"), std::vector<std::string>{"42"});
  EXPECT_EQ(UserDataMgr::UserData().Gold, 110);
}

TEST_F(UserDataMgrTest, FirstStartSetsNothingAsideAndSavesANewProfile) {
  plat::FakeClock clock(Date(2025, 3, 1, 8, 30, 0));
  testing_support::LogCapture log;
  UserDataMgr::Load();
  EXPECT_TRUE(log.Has({"载入存档"}));
  // An absent key is the normal first start, not damage, so there is nothing to keep.
  EXPECT_TRUE(Kept("UserData_3.0").empty());
  const UserData& u = UserDataMgr::UserData();
  // These numbers are what a player starts with. They differ from the record's own defaults, which
  // fill in members missing from a stored profile: there the name is empty and
  // MaxCollectVideoCount is 0.
  EXPECT_EQ(u.PlayerID, 10000);
  EXPECT_EQ(u.Name, "None");
  EXPECT_EQ(u.Phy, 20);
  EXPECT_EQ(u.Gold, 110);
  EXPECT_EQ(u.Assistant, 2);
  EXPECT_EQ(u.LengtheningLine, 2);
  EXPECT_EQ(u.RegretBall, 2);
  EXPECT_EQ(u.MoveMainBall, 2);
  EXPECT_EQ(u.MaxCollectVideoCount, 10);
  EXPECT_EQ(u.ClubsList, std::vector<int32_t>{0});
  EXPECT_EQ(u.SD_CreateTime, Date(2025, 3, 1, 8, 30, 0));
  EXPECT_EQ(u.LastReplyPhyTime, plat::DateTime::MinValue());
  EXPECT_EQ(u.VolumeBGM, 0);
  // Nothing but Load ran, so finding the profile after the restart shows that Load saved it.
  Restart();
  auto stored = Tools::ToObject<UserData>(Store().GetString(UserDataMgr::Key()), true);
  ASSERT_TRUE(stored);
  ExpectSameProfile(u, *stored);
}

TEST_F(UserDataMgrTest, NewProfileLanguageFollowsTheSystemLanguage) {
  using SL = plat::SystemLanguage;
  // The three Chinese variants share one language and Portuguese has its own; everything else
  // tested, including Japanese and an unknown system language, falls back to English.
  const std::pair<SL, LanguageType> cases[] = {
      {SL::Chinese, LanguageType::Chinese},
      {SL::ChineseSimplified, LanguageType::Chinese},
      {SL::ChineseTraditional, LanguageType::Chinese},
      {plat::Device::ParseLocale("pt_BR.UTF-8"), LanguageType::Portuguese},
      {SL::English, LanguageType::English},
      {plat::Device::ParseLocale("ja_JP.UTF-8"), LanguageType::English},
      {SL::Unknown, LanguageType::English},
  };
  for (auto [system, want] : cases) {
    SCOPED_TRACE(static_cast<int>(system));
    // Without a stored profile each Load is a first start. Otherwise the language saved by the
    // previous case would be read back instead of the system's.
    Store().DeleteAll();
    plat::Device::SetLanguageOverride(system);
    UserDataMgr::Load();
    EXPECT_EQ(UserDataMgr::UserData().LanguageType, want);
  }
}

TEST_F(UserDataMgrTest, NegativeStoredAidCountsAreRaisedToZero) {
  Store().SetString(UserDataMgr::Key(),
                    Tools::Compress(R"({"RegretBall": -3, "MoveMainBall": 1})"));
  testing_support::LogCapture log;
  UserDataMgr::Load();
  // Only the count below zero is changed; MoveMainBall keeps its 1 and the rest of the profile is
  // not replaced.
  EXPECT_EQ(UserDataMgr::UserData().RegretBall, 0);
  EXPECT_EQ(UserDataMgr::UserData().MoveMainBall, 1);
  EXPECT_TRUE(log.Has({"RegretBall", "-3"}));
}

/// The profile as stored now, read back.
UserData Stored() {
  // Reads the open store without reopening its file, so it shows what the last save stored, not
  // the live profile. With nothing readable it returns a bare record, and a missing save then
  // appears as a default such as Gold 0.
  auto u = Tools::ToObject<UserData>(plat::PrefStore::Main().GetString(UserDataMgr::Key()), true);
  return u ? *u : UserData{};
}

TEST_F(UserDataMgrTest, EveryOperationSavesAndRaisesItsEvent) {
  struct Case {
    const char* name;
    std::function<void()> op;
    std::function<bool(const UserData&)> stored;  // the change, as read from the store
    GameEvent event;                              // GameEvent::None: raises nothing
    std::function<bool(const EventPayload&)> payload;
  };
  // Builds a payload check. The cast throws when the payload has another type, so the type is part
  // of what is tested: an int64_t of the same value fails the case.
  auto i32 = [](int32_t want) {
    return [want](const EventPayload& p) { return std::any_cast<int32_t>(p) == want; };
  };
  // For events raised without a value. Cases marked GameEvent::None carry it merely to fill the
  // member, as their payload check is not run.
  auto none = [](const EventPayload& p) { return !p.has_value(); };
  // The expected numbers follow from the start profile set up in the loop: 100 gold - 30 = 70, 5
  // energy - 1 = 4, one aid + 3 = 4. Using an aid takes the count from 1 to 0 and adds 1 to its
  // SD_ counter.
  const Case cases[] = {
      {"AddGold", [] { UserDataMgr::AddGold(-30, true); },
       [](const UserData& u) { return u.Gold == 70; }, GameEvent::UO_AddGold,
       [](const EventPayload& p) { return std::any_cast<int64_t>(p) == -30; }},
      {"AddPhy", [] { UserDataMgr::AddPhy(-1); }, [](const UserData& u) { return u.Phy == 4; },
       GameEvent::UO_AddPhy, i32(-1)},
      {"AddLengtheningLineCount", [] { UserDataMgr::AddLengtheningLineCount(3); },
       [](const UserData& u) { return u.LengtheningLine == 4; },
       GameEvent::UO_AddLengtheningLineCount, i32(3)},
      {"AddRegretBallCount", [] { UserDataMgr::AddRegretBallCount(2); },
       [](const UserData& u) { return u.RegretBall == 3; }, GameEvent::UO_AddRegretBallCount,
       i32(2)},
      {"AddMoveMainBall", [] { UserDataMgr::AddMoveMainBall(1); },
       [](const UserData& u) { return u.MoveMainBall == 2; }, GameEvent::UO_AddMoveMainBall,
       i32(1)},
      {"UseLengtheningLine", [] { UserDataMgr::UseLengtheningLine(); },
       [](const UserData& u) { return u.LengtheningLine == 0 && u.SD_UseLengtheningLine == 1; },
       GameEvent::UO_UseLengtheningLine, none},
      {"UseRegretBall", [] { UserDataMgr::UseRegretBall(); },
       [](const UserData& u) { return u.RegretBall == 0 && u.SD_UseRegretBall == 1; },
       GameEvent::UO_UseRegretBall, none},
      {"UseMoveMainBall", [] { UserDataMgr::UseMoveMainBall(); },
       [](const UserData& u) { return u.MoveMainBall == 0 && u.SD_UseMoveMainBall == 1; },
       GameEvent::UO_UseMoveMainBall, none},
      {"SetBGMVolume", [] { UserDataMgr::SetBGMVolume(0.5); },
       [](const UserData& u) { return u.VolumeBGM == 0.5; }, GameEvent::None, none},
      {"SetSEVolume", [] { UserDataMgr::SetSEVolume(0.25); },
       [](const UserData& u) { return u.VolumeSE == 0.25; }, GameEvent::None, none},
      {"SetNowAreaReward", [] { UserDataMgr::SetNowAreaReward(900); },
       [](const UserData& u) { return u.NowAreaReward == 900; }, GameEvent::None, none},
      {"SetLastReplyPhyTime", [] { UserDataMgr::SetLastReplyPhyTime(Date(2030, 1, 2)); },
       [](const UserData& u) { return u.LastReplyPhyTime == Date(2030, 1, 2); },
       GameEvent::None, none},
      {"AddClubs", [] { UserDataMgr::AddClubs(16); },
       [](const UserData& u) { return u.ClubsList == std::vector<int32_t>{0, 16}; },
       GameEvent::UO_AddClubs, i32(16)},
      {"SelectClubs", [] { UserDataMgr::SelectClubs(16); },
       [](const UserData& u) { return u.NowClubs == 16; }, GameEvent::UO_SelectClubs, i32(16)},
      {"AddTableSkin", [] { UserDataMgr::AddTableSkin(4); },
       [](const UserData& u) { return u.TableSkinList == std::vector<int32_t>{4}; },
       GameEvent::UO_AddTableSkin, i32(4)},
      {"SelectTableSkin", [] { UserDataMgr::SelectTableSkin(4); },
       [](const UserData& u) { return u.NowTableSkin == 4; }, GameEvent::UO_SelectTableSkin,
       i32(4)},
      {"AddMaxCollectionVideoCount", [] { UserDataMgr::AddMaxCollectionVideoCount(); },
       [](const UserData& u) { return u.MaxCollectVideoCount == 11; },
       GameEvent::UO_AddMaxCollectionVideoCount, none},
      {"ClaimCrownChest", [] { UserDataMgr::ClaimCrownChest(3); },
       [](const UserData& u) { return u.ClaimCrownChestList == std::vector<int32_t>{3}; },
       GameEvent::None, none},
      {"ClaimHeroChest", [] { UserDataMgr::ClaimHeroChest(2); },
       [](const UserData& u) { return u.ClaimHeroChestList == std::vector<int32_t>{2}; },
       GameEvent::None, none},
      {"AddGuideStep", [] { UserDataMgr::AddGuideStep(GuideStep::BuyTable); },
       [](const UserData& u) {
         return u.GuideStepList == std::vector<GuideStep>{GuideStep::BuyTable};
       },
       GameEvent::UO_CompleteGuideStep,
       [](const EventPayload& p) { return std::any_cast<GuideStep>(p) == GuideStep::BuyTable; }},
      {"SetUILayout", [] { UserDataMgr::SetUILayout(UILayoutType::Right); },
       [](const UserData& u) { return u.UILayoutType == UILayoutType::Right; },
       GameEvent::UO_SetUILayout,
       [](const EventPayload& p) {
         return std::any_cast<UILayoutType>(p) == UILayoutType::Right;
       }},
      {"SetLanguage", [] { UserDataMgr::SetLanguage(LanguageType::Portuguese); },
       [](const UserData& u) { return u.LanguageType == LanguageType::Portuguese; },
       GameEvent::UO_SetLanguage,
       [](const EventPayload& p) {
         return std::any_cast<LanguageType>(p) == LanguageType::Portuguese;
       }},
      {"AddUnlockHeroMap", [] { UserDataMgr::AddUnlockHeroMap(2); },
       [](const UserData& u) {
         // Unlocking a map also selects the table skin with the same number; the case expects no
         // event for that.
         return u.SD_UnlockHeroMapList == std::vector<int32_t>{2} && u.NowTableSkin == 2;
       },
       GameEvent::None, none},
      {"AddClubsAdsPlayCount", [] { UserDataMgr::AddClubsAdsPlayCount(16); },
       [](const UserData& u) { return u.SD_ClubsAdsPlayCountList == std::vector{KeyValue(16, 1)}; },
       GameEvent::UO_AddClubsAdsPlayCount, i32(16)},
      {"AddTableAdsPlayCount", [] { UserDataMgr::AddTableAdsPlayCount(5); },
       [](const UserData& u) { return u.SD_TableAdsPlayCountList == std::vector{KeyValue(5, 1)}; },
       GameEvent::UO_AddTableAdsPlayCount, i32(5)},
      {"SetIntoNormalCheckpoint", [] { UserDataMgr::SetIntoNormalCheckpoint(8); },
       [](const UserData& u) { return u.SD_IntoNormalCheckpoint == 8; }, GameEvent::None, none},
      {"SetIntoHeroCheckpoint", [] { UserDataMgr::SetIntoHeroCheckpoint(4); },
       [](const UserData& u) { return u.SD_IntoHeroCheckpoint == 4; }, GameEvent::None, none},
      {"AddIntoCheckpointCount", [] { UserDataMgr::AddIntoCheckpointCount(); },
       [](const UserData& u) { return u.SD_IntoCheckpointCount == 1; }, GameEvent::None, none},
      {"AddCrownAnimation", [] { UserDataMgr::AddCrownAnimation(6); },
       [](const UserData& u) { return u.OT_CrownAnimation == std::vector<int32_t>{6}; },
       GameEvent::UO_AddCrownAnimation, i32(6)},
      {"SetWindow", [] { UserDataMgr::SetWindow(540, 960, true); },
       [](const UserData& u) {
         return u.WindowWidth == 540 && u.WindowHeight == 960 && u.WindowFullscreen;
       },
       GameEvent::None, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Begins from the bare record, not a new profile, so the lists are empty except where set
    // here. One aid of each kind is needed, since a use at zero is refused.
    UserData start;
    start.Gold = 100;
    start.Phy = 5;
    start.LengtheningLine = start.RegretBall = start.MoveMainBall = 1;
    start.ClubsList = {0};
    start.MaxCollectVideoCount = 10;
    UserDataMgr::UserData() = start;
    // With the store emptied, the change can be found below only if the operation itself saved.
    Store().DeleteAll();
    std::vector<GameEvent> all;
    // Recording a whole range of events, not just the expected one, lets the size checks below
    // catch an extra event.
    for (int e = 22; e <= 44; ++e) all.push_back(static_cast<GameEvent>(e));
    EventRecorder events(all);
    c.op();
    EXPECT_TRUE(c.stored(Stored()));
    if (c.event == GameEvent::None) {
      EXPECT_TRUE(events.raised.empty());
    } else {
      // Stops the test here when nothing was raised, because the next lines read the first entry.
      ASSERT_EQ(events.raised.size(), 1u);
      EXPECT_EQ(events.raised[0].first, c.event);
      EXPECT_TRUE(c.payload(events.raised[0].second));
    }
  }
}

TEST_F(UserDataMgrTest, SetWindowSavesOnlyAChange) {
  UserDataMgr::SetWindow(540, 960, false);
  // Emptying the store makes a save visible: the repeated call must leave it empty, and the
  // changed one must fill it.
  Store().DeleteAll();
  UserDataMgr::SetWindow(540, 960, false);
  EXPECT_TRUE(Store().GetString(UserDataMgr::Key()).empty());
  UserDataMgr::SetWindow(540, 960, true);
  EXPECT_TRUE(Stored().WindowFullscreen);
}

TEST_F(UserDataMgrTest, AidUseAtZeroIsRefused) {
  UserDataMgr::UserData().RegretBall = 0;
  UserDataMgr::Save();
  EventRecorder events({GameEvent::UO_UseRegretBall});
  testing_support::LogCapture log;
  EXPECT_FALSE(UserDataMgr::UseRegretBall());
  EXPECT_EQ(UserDataMgr::UserData().RegretBall, 0);
  // A refused use is not counted either, so the counter reflects uses that took place.
  EXPECT_EQ(UserDataMgr::UserData().SD_UseRegretBall, 0);
  EXPECT_TRUE(events.raised.empty());
  EXPECT_TRUE(log.Has({"RegretBall"}));
}

TEST_F(UserDataMgrTest, AidCountNeverGoesNegativeThroughAdding) {
  UserDataMgr::UserData().MoveMainBall = 1;
  testing_support::LogCapture log;
  UserDataMgr::AddMoveMainBall(-3);
  // 1 - 3 would be -2; the count stops at 0, and the shortened change is logged.
  EXPECT_EQ(UserDataMgr::UserData().MoveMainBall, 0);
  EXPECT_EQ(Stored().MoveMainBall, 0);
  EXPECT_TRUE(log.Has({"MoveMainBall"}));
}

TEST_F(UserDataMgrTest, OwnedCueOrSkinChangesNothingAtAll) {
  UserDataMgr::UserData().ClubsList = {0, 5};
  UserDataMgr::UserData().TableSkinList = {2};
  UserDataMgr::Save();
  UserDataMgr::UserData().Gold = 999;  // unsaved: a save would store it
  EventRecorder events({GameEvent::UO_AddClubs, GameEvent::UO_AddTableSkin});
  // Owned already, so each call has to return before changing, saving or announcing anything.
  UserDataMgr::AddClubs(5);
  UserDataMgr::AddTableSkin(2);
  EXPECT_TRUE(events.raised.empty());
  EXPECT_EQ(Stored().Gold, 0);
  EXPECT_EQ(UserDataMgr::UserData().ClubsList, (std::vector<int32_t>{0, 5}));
}

TEST_F(UserDataMgrTest, PassCheckpointCrownOnlyTheFirstTime) {
  auto view = RecordingProfileView::Install();
  auto& appEvents = view->appEvents;
  EventRecorder events({GameEvent::UO_PassCheckpoint});
  using Param = std::shared_ptr<UserDataMgr::PassCheckpointParameter>;
  UserDataMgr::PassCheckpoint(12, true);
  auto first = events.Last<Param>(GameEvent::UO_PassCheckpoint);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Checkpoint, 12);
  EXPECT_TRUE(first->GetCrown);
  // Passing the same level again still raises the event, but with GetCrown false, as level 12 is
  // already in the crown list.
  UserDataMgr::PassCheckpoint(12, true);
  auto second = events.Last<Param>(GameEvent::UO_PassCheckpoint);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->GetCrown);
  UserDataMgr::PassCheckpoint(3, false);  // an older level keeps the highest
  EXPECT_EQ(Stored().Checkpoint, 12);
  EXPECT_EQ(Stored().CrownIdList, std::vector<int32_t>{12});
  // Three passes, one app event: it goes with the crown that was newly won, not with each pass.
  EXPECT_EQ(appEvents, (std::vector<std::pair<std::string, int32_t>>{{"Get_Crown", 12}}));
}

TEST_F(UserDataMgrTest, PassHeroCheckpointKeepsTheBestStars) {
  struct Case {
    const char* name;
    int32_t before;  // stars stored for level 7 first; -1: none
    int32_t star;
    int32_t stored;
    bool threeStarEvent;
  };
  // The stored stars are the higher of old and new. The three-star app event marks the moment a
  // level first gets there: 2 then 3 sends it, 3 then 3 does not.
  const Case cases[] = {
      {"new entry with 3", -1, 3, 3, true},
      {"new entry with 2", -1, 2, 2, false},
      {"lower after 3 keeps 3", 3, 2, 3, false},
      {"3 after 2 raises it", 2, 3, 3, true},
      {"3 again after 3", 3, 3, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UserDataMgr::UserData() = UserData{};
    // The entry for level 1 stands ahead of level 7 and must come through unchanged.
    UserDataMgr::UserData().PassHeroCheckpointList = {KeyValue(1, 1)};
    if (c.before >= 0) UserDataMgr::UserData().PassHeroCheckpointList.push_back(KeyValue(7, c.before));
    auto view = RecordingProfileView::Install();
    EventRecorder events({GameEvent::UO_PassHeroCheckpoint});
    UserDataMgr::PassHeroCheckpoint(7, c.star);
    auto entry = events.Last<std::shared_ptr<KeyValue>>(GameEvent::UO_PassHeroCheckpoint);
    ASSERT_TRUE(entry);
    // The payload holds the stored best, not the stars just earned: a 2 after a 3 is announced as
    // 3.
    EXPECT_EQ(*entry, KeyValue(7, c.stored));
    EXPECT_EQ(Stored().PassHeroCheckpointList,
              (std::vector<KeyValue>{KeyValue(1, 1), KeyValue(7, c.stored)}));
    const auto threeStars = std::count(view->appEvents.begin(), view->appEvents.end(),
                                       std::pair<std::string, int32_t>("Get_3Star", 7));
    EXPECT_EQ(threeStars, c.threeStarEvent ? 1 : 0);
    EXPECT_EQ(UserDataMgr::GetHeroCheckpointStar(7), c.stored);
    EXPECT_EQ(UserDataMgr::GetMaxHeroCheckpointID(), 7);
  }
}

TEST_F(UserDataMgrTest, UnlockingAMapGivesItsTableSkinWithoutAnEvent) {
  UserDataMgr::UserData().TableSkinList = {1};
  UserDataMgr::UserData().NowTableSkin = 1;
  EventRecorder events({GameEvent::UO_SelectTableSkin, GameEvent::UO_AddTableSkin});
  // Map 3 brings table skin 3, both added and selected, yet neither of the two skin events is
  // raised for it.
  UserDataMgr::AddUnlockNormalMap(3);
  EXPECT_EQ(Stored().TableSkinList, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(Stored().NowTableSkin, 3);
  EXPECT_EQ(Stored().SD_UnlockNormalMapList, std::vector<int32_t>{3});
  // An owned skin is neither added again nor selected.
  UserDataMgr::SelectTableSkin(1);
  UserDataMgr::AddUnlockNormalMap(1);
  EXPECT_EQ(Stored().NowTableSkin, 1);
  EXPECT_EQ(Stored().TableSkinList, (std::vector<int32_t>{1, 3}));
  // A registered map changes nothing, not even the save.
  UserDataMgr::UserData().Gold = 5;
  // Map 3 is registered by now, so the call returns before saving and the 5 gold stay in memory
  // alone.
  UserDataMgr::AddUnlockNormalMap(3);
  EXPECT_EQ(Stored().Gold, 0);
  EXPECT_EQ(events.Count(GameEvent::UO_AddTableSkin), 0u);
  EXPECT_EQ(events.Count(GameEvent::UO_SelectTableSkin), 1u);  // only the explicit select
}

TEST_F(UserDataMgrTest, AdsPlayCountsAccumulatePerId) {
  UserDataMgr::AddClubsAdsPlayCount(16);
  UserDataMgr::AddClubsAdsPlayCount(18);
  UserDataMgr::AddClubsAdsPlayCount(16);
  EXPECT_EQ(UserDataMgr::GetClubsAdsPlayCount(16), 2);
  EXPECT_EQ(UserDataMgr::GetClubsAdsPlayCount(18), 1);
  EXPECT_EQ(UserDataMgr::GetClubsAdsPlayCount(99), 0);
  // Cues and tables are counted in separate lists, so the two plays of cue 16 do not show for
  // table 16. An id without an entry gives 0.
  EXPECT_EQ(UserDataMgr::GetTableAdsPlayCount(16), 0);
}

TEST_F(UserDataMgrTest, CrownAnimationIsRecordedOnce) {
  EventRecorder events({GameEvent::UO_AddCrownAnimation});
  UserDataMgr::AddCrownAnimation(4);
  // The repeat finds the 4 in the list and neither adds it nor raises a second event.
  UserDataMgr::AddCrownAnimation(4);
  EXPECT_EQ(UserDataMgr::UserData().OT_CrownAnimation, std::vector<int32_t>{4});
  EXPECT_EQ(events.Count(GameEvent::UO_AddCrownAnimation), 1u);
}

TEST_F(UserDataMgrTest, GuideCanStart) {
  UserDataMgr::UserData().GuideStepList = {GuideStep::StartBall};
  struct Case {
    GuideStep step, pre;
    bool can;
  };
  // A step can start when it is not done yet and its predecessor is None or done. Being done
  // itself outweighs the predecessor, as the first and last cases show.
  const Case cases[] = {
      {GuideStep::StartBall, GuideStep::None, false},
      {GuideStep::SelectMap, GuideStep::None, true},
      {GuideStep::SelectMap, GuideStep::StartBall, true},
      {GuideStep::SelectMap, GuideStep::BuyTable, false},
      {GuideStep::StartBall, GuideStep::StartBall, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UserDataMgr::CheckGuideCanStart(c.step, c.pre), c.can)
        << static_cast<int>(c.step) << " after " << static_cast<int>(c.pre);
}

TEST_F(UserDataMgrTest, EffectsAndVolumesGoThroughTheHooks) {
  auto view = RecordingProfileView::Install();
  UserDataMgr::AddGold(50, true);
  UserDataMgr::AddGold(50, false);
  UserDataMgr::AddGold(-5, true);
  UserDataMgr::AddPhy(-1);
  UserDataMgr::AddPhy(3);
  UserDataMgr::AddLengtheningLineCount(2);
  UserDataMgr::AddRegretBallCount(1);
  UserDataMgr::AddMoveMainBall(4);
  UserDataMgr::SetBGMVolume(0.7);
  // Six calls with counts of gold, energy and aids pass effects on, and two do not. Gold shows one
  // for a gain when the flag is set, so neither the silent 50 nor the -5 appears; energy shows one
  // when spent, so -1 appears and 3 does not.
  EXPECT_EQ(view->effects, (std::vector<std::pair<int, int64_t>>{
                               {10007, 50}, {10008, -1}, {10009, 2}, {10010, 1}, {10011, 4}}));
  EXPECT_EQ(view->bgm, 0.7);
}

}  // namespace

namespace {

/// Map tables read from a resource folder of the test's own.
class MapTablesTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    // The root is static and outlives the test, so it is remembered here and put back in TearDown;
    // otherwise later tests would read from this folder.
    oldRoot_ = plat::ResourceStore::Root();
    std::filesystem::create_directories(res.path / "Json");
    // Builds the JSON of one map with a single level in its list. Unlock is the progress at which
    // the map counts as reached.
    auto map = [](int id, int type, int unlock, int first) {
      return "{\"MapID\": " + std::to_string(id) + ", \"CheckpointType\": " +
             std::to_string(type) + ", \"Unlock\": " + std::to_string(unlock) +
             ", \"CheckpointList\": [" + std::to_string(first) + "]}";
    };
    Write("NormalMapConfig",
          "[" + map(1, 0, 0, 1) + "," + map(2, 0, 20, 21) + "," + map(3, 0, 40, 41) + "]");
    Write("HeroMapConfig", "[" + map(1, 1, 0, 1) + "," + map(2, 1, 6, 7) + "]");
    // Must come before Init, which reads the tables from the current root.
    plat::ResourceStore::SetRoot(res.path);
    testing_support::LogCapture quiet;  // the other configuration files are missing here
    LocalDataMgr::Init();
  }
  void TearDown() override {
    plat::ResourceStore::SetRoot(oldRoot_);
    ProgressTest::TearDown();
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(res.path / "Json" / (name + ".json")) << text;
  }
  testing_support::TempDir res;

 private:
  std::filesystem::path oldRoot_;
};

TEST_F(MapTablesTest, MaxMapIdIsTheLastMapReached) {
  // Makes sure the three maps written above were read, as a table that failed to load would make
  // the results below meaningless.
  ASSERT_EQ(LocalDataMgr::GetMapConfig(CheckpointType::Normal).size(), 3u);
  struct Case {
    int32_t checkpoint;
    int32_t want;
  };
  // A map is reached when progress is at least its Unlock value: 19 is still map 1 and 20 is map
  // 2. Progress past the last threshold, as with 50, stays on map 3.
  for (auto [checkpoint, want] : {Case{0, 1}, Case{19, 1}, Case{20, 2}, Case{25, 2},
                                  Case{40, 3}, Case{50, 3}}) {
    UserDataMgr::UserData().Checkpoint = checkpoint;
    EXPECT_EQ(UserDataMgr::GetMaxMapID(CheckpointType::Normal), want) << checkpoint;
  }
  UserDataMgr::UserData().Checkpoint = 50;
  // Hero progress is taken from the last entry, not the highest: the list ends in 5, below the 6
  // that map 2 needs, although 9 stands before it.
  UserDataMgr::UserData().PassHeroCheckpointList = {KeyValue(9, 1), KeyValue(5, 2)};
  EXPECT_EQ(UserDataMgr::GetMaxMapID(CheckpointType::Hero), 1);  // the last entry's level: 5
  // An entry with 0 stars counts as well: level 6 now ends the list and meets the 6 of map 2.
  UserDataMgr::UserData().PassHeroCheckpointList.push_back(KeyValue(6, 0));
  EXPECT_EQ(UserDataMgr::GetMaxMapID(CheckpointType::Hero), 2);
  // No guide maps were written for this test, so there is none to reach and the answer is 0.
  EXPECT_EQ(UserDataMgr::GetMaxMapID(CheckpointType::Guide), 0);
}

TEST_F(MapTablesTest, TextsFollowTheProfileLanguageAfterLoading) {
  Write("LanguageConfig",
        R"([{"ID": 1, "Chinese": "你好", "English": "Hello", "Portuguese": "Olá"}])");
  // The tables were already read in SetUp, before the language file existed; the reset lets the
  // next Init read it.
  LocalDataMgr::Reset();
  {
    testing_support::LogCapture quiet;
    LocalDataMgr::Init();
  }
  UserDataMgr::Load();
  // GetLanguageText is called without a language below, so the changing result shows that it
  // follows the profile at each call and is not fixed at load time.
  UserDataMgr::SetLanguage(LanguageType::Portuguese);
  EXPECT_EQ(LocalDataMgr::GetLanguageText(1), "Olá");
  UserDataMgr::SetLanguage(LanguageType::Chinese);
  EXPECT_EQ(LocalDataMgr::GetLanguageText(1), "你好");
}

}  // namespace

// ---- Stored values out of range, kept copies, limits ----

/// Profile tests with the shipped configuration read (cues and skins are checked against it).
class StoredValuesTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    testing_support::LogCapture quiet;
    LocalDataMgr::Init();
  }
};

TEST_F(StoredValuesTest, OutOfRangeValuesAreMendedLoggedAndTheOriginalKept) {
  struct Case {
    const char* json;
    const char* field;
    std::function<bool(const UserData&)> mended;
  };
  // Each kind of fault has its own mend. Numbers are moved to the nearest limit (2.5 to 1, -0.5 to
  // 0), unknown languages, layouts, cues and skins fall back to value 0, and unknown steps or
  // repeated entries are dropped from their lists.
  const Case cases[] = {
      {R"({"Gold": -5})", "Gold", [](const UserData& u) { return u.Gold == 0; }},
      // Energy at the 32-bit minimum would lock every level for good.
      {R"({"Phy": -2147483648})", "Phy", [](const UserData& u) { return u.Phy == 0; }},
      {R"({"Checkpoint": -3})", "Checkpoint", [](const UserData& u) { return u.Checkpoint == 0; }},
      {R"({"LanguageType": 9})", "LanguageType",
       [](const UserData& u) { return u.LanguageType == LanguageType::Chinese; }},
      {R"({"UILayoutType": -1})", "UILayoutType",
       [](const UserData& u) { return u.UILayoutType == UILayoutType::Left; }},
      {R"({"NowClubs": 999, "ClubsList": [0]})", "NowClubs",
       [](const UserData& u) { return u.NowClubs == 0; }},
      {R"({"NowTableSkin": 77})", "NowTableSkin",
       [](const UserData& u) { return u.NowTableSkin == 0; }},
      {R"({"VolumeBGM": 2.5})", "VolumeBGM", [](const UserData& u) { return u.VolumeBGM == 1; }},
      {R"({"VolumeSE": -0.5})", "VolumeSE", [](const UserData& u) { return u.VolumeSE == 0; }},
      {R"({"GuideStepList": [100, 5, 1001]})", "GuideStepList[1]",
       [](const UserData& u) {
         // The 5 in the middle goes while 100 and 1001 stay in order; one bad element does not
         // cost the player the whole list.
         return u.GuideStepList == std::vector<GuideStep>{GuideStep::StartBall, GuideStep::SelectMap};
       }},
      // Each crown counts once towards the crown chests.
      {R"({"CrownIdList": [3, 1, 3, 3]})", "CrownIdList[2]: 3 appears twice",
       [](const UserData& u) { return u.CrownIdList == std::vector<int32_t>{3, 1}; }},
      {R"({"PassHeroCheckpointList": [{"Key": 2, "Value": 9}, {"Key": 2, "Value": 1}]})",
       "PassHeroCheckpointList",
       [](const UserData& u) {
         // Two faults in one list: of the two entries for level 2 the first is kept, and its 9
         // stars are cut to 3.
         return u.PassHeroCheckpointList.size() == 1 && u.PassHeroCheckpointList[0].Value == 3;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    Store().DeleteAll();
    // Removes copies set aside by the previous case, so that exactly one is expected below.
    for (auto& f : plat::AsideFiles::List(dir.path)) std::filesystem::remove(f);
    // Skipping the first character of the case drops its opening brace and joins the members into
    // one object, as in {"Gold": 300, "Phy": 7, "Checkpoint": -3}. Where the case names Gold or
    // Phy again, its later value is the one that counts.
    std::string stored = Tools::Compress(std::string(R"({"Gold": 300, "Phy": 7, )") +
                                         (c.json + 1));
    Store().SetString(UserDataMgr::Key(), stored);
    testing_support::LogCapture log;
    UserDataMgr::Load();
    EXPECT_TRUE(c.mended(UserDataMgr::UserData()));
    EXPECT_TRUE(log.Has({"UserData_3.0", c.field}));
    // Nothing else the player had is touched.
    if (std::string(c.field) != "Gold") {
      EXPECT_EQ(UserDataMgr::UserData().Gold, 300);
    }
    // The stored text is kept as it was; the mended profile is what is stored now.
    EXPECT_EQ(Kept("UserData_3.0"), std::vector<std::string>{stored});
    // Checked in the store as well: a mend made only in memory would be repeated, with another
    // copy set aside, at every start.
    EXPECT_TRUE(c.mended(Stored()));
    // The save-data check calls exactly this an error.
    auto report = SaveDataCheck::CheckProfile(Tools::Decompress(stored));
    EXPECT_FALSE(report.ok());
    ASSERT_FALSE(report.errors.empty());
    EXPECT_NE(report.errors[0].find(c.field), std::string::npos) << report.errors[0];
  }
}

TEST_F(StoredValuesTest, SoundProfileLoadsUntouchedAndChecksClean) {
  // Its cue 14 and table skin 3 must exist in the configuration loaded by the fixture, or loading
  // would mend them.
  UserData u = FullProfile();
  std::string stored = Tools::ToJson(u, true);
  Store().SetString(UserDataMgr::Key(), stored);
  testing_support::LogCapture log;
  UserDataMgr::Load();
  ExpectSameProfile(u, UserDataMgr::UserData());
  EXPECT_TRUE(Kept("UserData_3.0").empty());
  // The packed text is the same as before, so loading a sound profile leaves its stored form
  // alone.
  EXPECT_EQ(Store().GetString(UserDataMgr::Key()), stored);
  EXPECT_TRUE(SaveDataCheck::CheckProfile(Tools::ToJson(u, false)).ok());
}

TEST_F(UserDataMgrTest, CopiesKeptInsideThePreferenceFileMoveToTheirOwnFiles) {
  // The form earlier versions wrote: copies under "<key>.unreadable[.N]" beside the profile.
  Store().SetString("UserData_3.0.unreadable", "first bad");
  Store().SetString("UserData_3.0.unreadable.2", std::string(100'000, 'b'));
  Store().SetString(UserDataMgr::Key(), Tools::ToJson(FullProfile(), true));
  Store().Save();
  UserDataMgr::Load();
  // The profile itself is sound; moving the old copies must not disturb it.
  EXPECT_EQ(UserDataMgr::UserData().Gold, FullProfile().Gold);
  Restart();
  EXPECT_EQ(Store().Keys(), std::vector<std::string>{"UserData_3.0"});
  auto kept = Kept("UserData_3.0.unreadable");
  // The order in which the two copies are set aside is left open, so they are sorted before
  // comparing; the run of b comes before "first bad".
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{std::string(100'000, 'b'), "first bad"}));
}

TEST_F(UserDataMgrTest, HugeUnreadableValueLeavesThePreferenceFile) {
  std::string huge(5'000'000, 'Q');
  Store().SetString(UserDataMgr::Key(), huge);
  UserDataMgr::Load();
  // An ordinary change, made to trigger one more save after the load.
  UserDataMgr::AddGold(5, false);
  // Every later save writes only the small profile.
  EXPECT_LT(std::filesystem::file_size(Store().FilePath()), 10'000u);
  EXPECT_EQ(Kept("UserData_3.0"), std::vector<std::string>{huge});
}

TEST_F(UserDataMgrTest, ValueThatCannotBeCopiedStaysInThePreferenceFile) {
  // The time is part of the kept file's name, so the clock is fixed to let the test block exactly
  // that name.
  plat::FakeClock clock(Date(2025, 5, 5));
  // The kept file's temporary name is taken by a folder, so no copy can be written.
  std::filesystem::create_directory(dir.path /
                                    "unreadable-20250505-000000-UserData_3.0.txt.tmp");
  Store().SetString(UserDataMgr::Key(), "bad but precious");
  testing_support::LogCapture log;
  UserDataMgr::Load();
  EXPECT_EQ(UserDataMgr::UserData().Gold, 110);  // defaults are in play
  // This would normally save the profile over the old text. As no copy exists, the text in the
  // store is the only one left and must not be replaced, so the change stays in memory.
  UserDataMgr::AddGold(5, false);
  // Reopening the file shows that the text is still there on disk too, not just in the open store.
  Restart();
  EXPECT_EQ(Store().GetString(UserDataMgr::Key()), "bad but precious");
  EXPECT_TRUE(log.Has({"could not be copied"}));
}

TEST_F(UserDataMgrTest, CountsAndGoldStopAtTheirLimits) {
  struct Case {
    const char* name;
    std::function<void(UserData&)> stored;
    std::function<void()> op;
    std::function<bool(const UserData&)> want;
  };
  constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
  // Sums stop at the limit of their type instead of wrapping, since signed overflow is undefined
  // in C++. For gold, (max - 1) + 10 gives max, and (min + 1) - 10 gives min. A full use counter
  // does not block the use: the aid still goes from 1 to 0.
  const Case cases[] = {
      {"gold up", [](UserData& u) { u.Gold = kMax64 - 1; }, [] { UserDataMgr::AddGold(10, false); },
       [](const UserData& u) { return u.Gold == kMax64; }},
      {"gold down", [](UserData& u) { u.Gold = std::numeric_limits<int64_t>::min() + 1; },
       [] { UserDataMgr::AddGold(-10, false); },
       [](const UserData& u) { return u.Gold == std::numeric_limits<int64_t>::min(); }},
      {"energy", [](UserData& u) { u.Phy = kMax32; }, [] { UserDataMgr::AddPhy(3); },
       [](const UserData& u) { return u.Phy == kMax32; }},
      {"level entries", [](UserData& u) { u.SD_IntoCheckpointCount = kMax32; },
       [] { UserDataMgr::AddIntoCheckpointCount(); },
       [](const UserData& u) { return u.SD_IntoCheckpointCount == kMax32; }},
      {"aid", [](UserData& u) { u.RegretBall = kMax32; },
       [] { UserDataMgr::AddRegretBallCount(2); },
       [](const UserData& u) { return u.RegretBall == kMax32; }},
      {"aid uses", [](UserData& u) { u.RegretBall = 1, u.SD_UseRegretBall = kMax32; },
       [] { UserDataMgr::UseRegretBall(); },
       [](const UserData& u) { return u.RegretBall == 0 && u.SD_UseRegretBall == kMax32; }},
      {"favourite slots", [](UserData& u) { u.MaxCollectVideoCount = kMax32; },
       [] { UserDataMgr::AddMaxCollectionVideoCount(); },
       [](const UserData& u) { return u.MaxCollectVideoCount == kMax32; }},
      {"ads watched", [](UserData& u) { u.SD_ClubsAdsPlayCountList = {KeyValue(3, kMax32)}; },
       [] { UserDataMgr::AddClubsAdsPlayCount(3); },
       [](const UserData& u) { return u.SD_ClubsAdsPlayCountList[0].Value == kMax32; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UserDataMgr::UserData() = UserDataMgr::NewProfile();
    // The limit value is written straight into the live profile, without a save, so what Stored()
    // shows below was saved by the operation.
    c.stored(UserDataMgr::UserData());
    c.op();
    EXPECT_TRUE(c.want(UserDataMgr::UserData()));
    EXPECT_TRUE(c.want(Stored()));
  }
}
