/*
 * Checks the reward, ball and aim line formulas, and then the tables that LocalDataMgr loads from
 * Json files. The fixture writes a small valid set of files to a temporary folder and points
 * ResourceStore at it; a test may replace or remove files before calling Init, then compares the
 * getters, the problem list and the captured log with what it expects. The manager is reached
 * through static calls, so sources and overrides set by a test must be put back. File changes have
 * to come before the first Init, since a repeated one does not reload. The last test loads from
 * the default resource root.
 */
#include "leveldata/LocalDataMgr.h"

#include <fstream>
#include <gtest/gtest.h>

#include "platform/store/Device.h"
#include "platform/store/ResourceStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

/// A resource folder holding small configuration files; LocalDataMgr starts empty.
class LocalDataMgrFiles : public ::testing::Test {
 protected:
  // Writes a set that Init accepts without a problem, so a test that damages one file can tie the
  // reported problems to that change. The files depend on each other: a cue id named by a chest
  // needs a row in ClubsConfig.
  void SetUp() override {
    std::filesystem::create_directories(dir.path / "Json");
    Write("LanguageConfig", R"([
      {"ID": 5, "Chinese": "五", "English": "five", "Portuguese": "cinco"},
      {"ID": 6, "Chinese": "六", "English": "six", "Portuguese": "seis"}])");
    const char* slots = R"("SlotPointList": [{"Key": 0, "Value": 0}, {"Key": 10, "Value": 10}])";
    // The first literal is wrapped in std::string because two character pointers cannot be joined
    // with +. Map 1 holds levels 1 and 2 and map 2 holds level 3, so the numbering runs on across
    // maps.
    Write("NormalMapConfig", std::string(R"([
      {"MapID": 1, "CheckpointType": 0, "Unlock": 0, "CheckpointList": [1, 2], )") + slots + R"(},
      {"MapID": 2, "CheckpointType": 0, "Unlock": 2, "CheckpointList": [3], )" + slots + "}]");
    Write("HeroMapConfig", std::string(R"([
      {"MapID": 1, "CheckpointType": 1, "Unlock": 0, "CheckpointList": [1], )") + slots + R"(,
       "ChestReward": {"Key": 2, "Value": 14}}])");
    // Cues 14, 16, 18, 22, 26, 27 and 28 are the crown chest prizes, and 14 is also the reward of
    // hero map 1. Without one of these rows Init reports a missing cue, and the test expecting an
    // empty problem list fails.
    Write("ClubsConfig", R"([
      {"ClubsID": 0, "Price": 0, "Pow": 1, "Rotate": 1},
      {"ClubsID": 3, "Price": 300, "Pow": 2, "Rotate": 2, "PlayAdsCount": 3},
      {"ClubsID": 14, "Price": 1400, "Pow": 3, "Rotate": 3, "State": 1},
      {"ClubsID": 16, "State": 1}, {"ClubsID": 18, "State": 1}, {"ClubsID": 22, "State": 1},
      {"ClubsID": 26, "State": 1}, {"ClubsID": 27, "State": 1}, {"ClubsID": 28, "State": 1}])");
    // Skin 2 comes before skin 1, so a table sorted by id would be told apart from one kept in
    // file order. It also makes 2 the skin that an unknown id falls back to.
    Write("TableConfig", R"([{"TableID": 2, "Price": 200, "PlayAdsCount": 2},
                              {"TableID": 1, "Price": 100, "PlayAdsCount": 1}])");
    plat::ResourceStore::SetRoot(dir.path);
  }
  // Runs even when an ASSERT has ended the test body early, so the root and the model override
  // never leak into the next test. The root is dropped while the folder member still exists.
  void TearDown() override {
    plat::ResourceStore::SetRoot({});
    plat::Device::SetModelOverride(std::nullopt);
  }
  // Opening the stream truncates an existing file, so a second call with the same name replaces
  // the fixture's version. The temporary stream is closed at the end of the statement, which puts
  // the text on disk before a following Init reads it.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir.path / "Json" / (name + ".json")) << text;
  }
  TempDir dir;
};

// The parts must all occur in one and the same problem, in any order. A file name in one entry and
// the matching reason in another do not count.
bool HasProblem(const std::string& a, const std::string& b, const std::string& c = "") {
  for (auto& p : LocalDataMgr::GetInitProblems())
    if (p.find(a) != std::string::npos && p.find(b) != std::string::npos &&
        p.find(c) != std::string::npos)
      return true;
  return false;
}

}  // namespace

// The rows fit a rate per combo of 10 gold for each started block of ten levels, and a flat 200
// above level 100. Level 91 is in the tenth block, so a combo of 3 gives 3 * 100 = 300; level 500
// gives 3 * 200 = 600. Level 0 pays like level 1, and a combo of 0 pays nothing. The last check
// reaches 4,000,000,000, which does not fit in 32 bits.
TEST(LocalDataMgrFormulas, ComboRewardSteps) {
  struct Case { int checkpoint, combo; int64_t gold; };
  const Case cases[] = {{0, 1, 10},   {1, 1, 10},    {10, 2, 20},  {11, 1, 20},
                        {100, 1, 100}, {101, 1, 200}, {200, 1, 200}, {500, 3, 600},
                        {55, 0, 0},    {91, 3, 300}};
  for (const Case& c : cases)
    EXPECT_EQ(LocalDataMgr::GetComboReward(c.checkpoint, c.combo), c.gold)
        << c.checkpoint << "/" << c.combo;
  // A huge combo count does not overflow into negative gold.
  EXPECT_EQ(LocalDataMgr::GetComboReward(150, 20000000), 200LL * 20000000);
}

// Ring 0 pays 100 gold for each started block of ten levels, capped at 1000; ring 1 pays half of
// that and ring 2 a quarter. Level 11 is in the second block, so ring 1 gives 200 / 2 = 100, and
// level 10 in ring 2 gives 100 / 4 = 25. Rings outside 0 to 2 pay 0.
TEST(LocalDataMgrFormulas, AreaRewardRings) {
  struct Case { int checkpoint, ring; int64_t gold; };
  const Case cases[] = {{1, 0, 100},  {10, 2, 25},    {11, 1, 100}, {20, 0, 200}, {21, 0, 300},
                        {91, 0, 1000}, {250, 0, 1000}, {100, 2, 250}, {5, 3, 0},  {5, -1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(LocalDataMgr::GetAreaBaseReward(c.checkpoint, c.ring), c.gold)
        << c.checkpoint << "/" << c.ring;
}

// A Pure ball's number is its colour's value, and a Flower ball adds 8: Purple is 4, so it shows
// 12. No range check is expected, as the undefined colour 9 still gives 17, though its look is
// fully transparent. Black8 ignores the colour for both number and look.
TEST(LocalDataMgrFormulas, BallNumbersAndColours) {
  struct Case { BallType type; BallColor color; int number; plat::Color look; };
  const Case cases[] = {
      {BallType::Main, BallColor::None, 0, {1, 1, 1, 1}},
      {BallType::Pure, BallColor::Yellow, 1, {0.75f, 0.63f, 0.24f, 1}},
      {BallType::Pure, BallColor::Blue, 2, {0.11f, 0.47f, 0.78f, 1}},
      {BallType::Pure, BallColor::Red, 3, {0.68f, 0.14f, 0.17f, 1}},
      {BallType::Flower, BallColor::Purple, 12, {0.34f, 0.15f, 0.67f, 1}},
      {BallType::Flower, BallColor::Orange, 13, {0.85f, 0.34f, 0.17f, 1}},
      {BallType::Pure, BallColor::Green, 6, {0.11f, 0.44f, 0.22f, 1}},
      {BallType::Flower, BallColor::Brown, 15, {0.36f, 0.27f, 0.18f, 1}},
      {BallType::Black8, BallColor::Red, 8, {0, 0, 0, 1}},
      {BallType::Black8, BallColor::None, 8, {0, 0, 0, 1}},
      {BallType::Pure, BallColor::None, 0, {0, 0, 0, 0}},
      {BallType::Flower, static_cast<BallColor>(9), 17, {0, 0, 0, 0}},
      {BallType::None, BallColor::Red, -1, {0.68f, 0.14f, 0.17f, 1}},  // colour of "other types"
  };
  for (const Case& c : cases) {
    // Puts type * 100 + colour into a failure message, which identifies the failing row of the
    // table.
    SCOPED_TRACE(static_cast<int>(c.type) * 100 + static_cast<int>(c.color));
    EXPECT_EQ(LocalDataMgr::GetBallNumber(c.type, c.color), c.number);
    EXPECT_EQ(LocalDataMgr::GetBallColor(c.type, c.color), c.look);
  }
}

TEST(LocalDataMgrFormulas, AimLineLengthFollowsTheAid) {
  bool active = false;
  // The lambda holds a reference, so changing the flag below alters the next answer without
  // setting the source again.
  LocalDataMgr::SetLengtheningLineSource([&] { return active; });
  EXPECT_EQ(LocalDataMgr::GetAuxiliaryLineMaxDistance(), 3.f);
  active = true;
  EXPECT_EQ(LocalDataMgr::GetAuxiliaryLineMaxDistance(), 9.f);
  // Removing the source restores the short default and also drops the lambda's reference to a
  // local variable that is about to go out of scope.
  LocalDataMgr::SetLengtheningLineSource(nullptr);
  EXPECT_EQ(LocalDataMgr::GetAuxiliaryLineMaxDistance(), 3.f);
}

TEST_F(LocalDataMgrFiles, InitFillsEveryTableInFileOrder) {
  LocalDataMgr::Init();
  EXPECT_TRUE(LocalDataMgr::GetInitProblems().empty())
      << ::testing::PrintToString(LocalDataMgr::GetInitProblems());
  EXPECT_EQ(LocalDataMgr::GetLanguageText(5, 2), "cinco");
  auto clubs = LocalDataMgr::GetClubsConfig();
  // Stops the test here on a wrong size, because the next lines index into the list.
  ASSERT_EQ(clubs.size(), 9u);
  EXPECT_EQ(clubs[1].ClubsID, 3);
  EXPECT_EQ(clubs[2].State, ClubsState::NotForSale);
  EXPECT_EQ(LocalDataMgr::GetClubsConfig(3).Price, 300);
  ASSERT_EQ(LocalDataMgr::GetTableConfig().size(), 2u);
  EXPECT_EQ(LocalDataMgr::GetTableConfig()[0].TableID, 2);  // file order, not sorted
  EXPECT_EQ(LocalDataMgr::GetTableConfig(1).Price, 100);
  EXPECT_EQ(LocalDataMgr::GetMapConfig(CheckpointType::Normal, 2)->GetLastCheckpointID(), 3);
  EXPECT_EQ(LocalDataMgr::GetMapConfig(CheckpointType::Hero, 1)->ChestReward.Value, 14);
  // A lookup by kind and id gives an empty result for an absent map, so callers must test it
  // before using the arrow. Guide finds nothing by id here, although the whole-list call for Guide
  // returns the hero table.
  EXPECT_FALSE(LocalDataMgr::GetMapConfig(CheckpointType::Hero, 2));
  EXPECT_FALSE(LocalDataMgr::GetMapConfig(CheckpointType::Guide, 1));
  EXPECT_EQ(LocalDataMgr::GetMapConfig(CheckpointType::Normal).size(), 2u);
  EXPECT_EQ(LocalDataMgr::GetMapConfig(CheckpointType::Guide).size(), 1u);  // the hero table
  auto chests = LocalDataMgr::GetCrownChestConfig();
  // Key is the number of crowns and Value the cue won, so 7 crowns give cue 16.
  std::vector<KeyValue> expected = {{3, 14}, {7, 16}, {12, 18}, {18, 22},
                                    {25, 26}, {35, 27}, {50, 28}};
  EXPECT_EQ(chests, expected);
}

TEST_F(LocalDataMgrFiles, SecondInitChangesNothing) {
  LocalDataMgr::Init();
  // The new file has two cues. A count that stays at 9 shows that the second Init left the loaded
  // table alone.
  Write("ClubsConfig", R"([{"ClubsID": 0}, {"ClubsID": 9}])");
  LocalDataMgr::Init();
  EXPECT_EQ(LocalDataMgr::GetClubsConfig().size(), 9u);
  EXPECT_EQ(LocalDataMgr::GetCrownChestConfig().size(), 7u);
}

// Entry numbers in problems count from zero, so "entry 2" is the third row of ClubsConfig. This
// cue table also lacks most crown chest cues, which adds further problems, so the test searches
// for particular ones and does not compare the total.
TEST_F(LocalDataMgrFiles, DuplicatesAreReportedAndTheRestKept) {
  Write("LanguageConfig", R"([{"ID": 5, "Chinese": "a", "English": "a", "Portuguese": "a"},
                              {"ID": 5, "Chinese": "b", "English": "b", "Portuguese": "b"},
                              {"ID": 7, "Chinese": "c", "English": "c", "Portuguese": "c"}])");
  Write("ClubsConfig", R"([{"ClubsID": 0}, {"ClubsID": 3, "Price": 1}, {"ClubsID": 3, "Price": 2},
                           {"ClubsID": 14, "Price": 5}])");
  Write("NormalMapConfig", R"([{"MapID": 1, "CheckpointType": 0, "CheckpointList": [1]},
                               {"MapID": 1, "CheckpointType": 0, "CheckpointList": [2]},
                               {"MapID": 2, "CheckpointType": 0, "CheckpointList": [2]}])");
  LogCapture log;
  LocalDataMgr::Init();
  EXPECT_TRUE(HasProblem("Json/LanguageConfig", "entry 1 (ID 5)", "ID: duplicate id 5"));
  EXPECT_TRUE(HasProblem("Json/ClubsConfig", "entry 2 (ClubsID 3)", "duplicate"));
  EXPECT_TRUE(HasProblem("Json/NormalMapConfig", "entry 1 (MapID 1)", "duplicate"));
  EXPECT_TRUE(log.Has({"Json/ClubsConfig", "entry 2", "duplicate"}));
  EXPECT_EQ(LocalDataMgr::GetLanguageText(5, 1), "a");  // the first entry wins
  EXPECT_EQ(LocalDataMgr::GetLanguageText(7, 1), "c");  // later entries still load
  EXPECT_EQ(LocalDataMgr::GetClubsConfig(3).Price, 1);
  EXPECT_EQ(LocalDataMgr::GetClubsConfig(14).Price, 5);
  EXPECT_EQ(LocalDataMgr::GetMapConfig(CheckpointType::Normal, 2)->CheckpointList,
            std::vector<int32_t>{2});
  EXPECT_EQ(LocalDataMgr::GetTableConfig().size(), 2u);  // files after the broken ones load
}

TEST_F(LocalDataMgrFiles, MissingOrBrokenFileLeavesOnlyItsOwnTableEmpty) {
  std::filesystem::remove(dir.path / "Json/NormalMapConfig.json");
  Write("ClubsConfig", "{ not json");
  LogCapture log;
  LocalDataMgr::Init();
  EXPECT_TRUE(HasProblem("Json/NormalMapConfig", "file not found"));
  EXPECT_TRUE(HasProblem("Json/ClubsConfig", "not JSON"));
  EXPECT_TRUE(log.Has({"Json/NormalMapConfig", "file not found"}));
  EXPECT_TRUE(LocalDataMgr::GetMapConfig(CheckpointType::Normal).empty());
  EXPECT_TRUE(LocalDataMgr::GetClubsConfig().empty());
  // The hero map is kept even though its reward, cue 14, has no cue table to be found in.
  EXPECT_EQ(LocalDataMgr::GetMapConfig(CheckpointType::Hero).size(), 1u);
  EXPECT_EQ(LocalDataMgr::GetTableConfig().size(), 2u);
  EXPECT_EQ(LocalDataMgr::GetCrownChestConfig().size(), 7u);
  // With no cue table at all, a cue lookup still answers.
  EXPECT_EQ(LocalDataMgr::GetClubsConfig(3).ClubsID, 0);
}

TEST_F(LocalDataMgrFiles, ChestCuesMustBeInTheCueTable) {
  Write("HeroMapConfig", R"([{"MapID": 1, "CheckpointType": 1, "CheckpointList": [1],
                              "ChestReward": {"Key": 2, "Value": 99}}])");
  // Cue 14 is present, so the 3-crown chest passes and the 7-crown chest with cue 16 is the first
  // to fail. A bad map reward is reported against the map file, a missing crown chest cue against
  // the cue file.
  Write("ClubsConfig", R"([{"ClubsID": 0}, {"ClubsID": 14}])");
  LogCapture log;
  LocalDataMgr::Init();
  EXPECT_TRUE(HasProblem("Json/HeroMapConfig", "map 1", "ChestReward.Value: no cue 99"));
  EXPECT_TRUE(HasProblem("Json/ClubsConfig", "cue 16 of the 7-crown chest"));
}

TEST_F(LocalDataMgrFiles, UnknownLookupsFallBackWithOneLogLine) {
  Write("LanguageConfig", R"([
      {"ID": 5, "Chinese": "五", "English": "five", "Portuguese": "cinco"},
      {"ID": 6, "Chinese": "六", "English": "six", "Portuguese": ""}])");
  {
    // Takes up the lines that Init logs about the empty translation. It ends with the block, so
    // the capture below counts lookups alone.
    LogCapture quiet;
    LocalDataMgr::Init();
  }
  EXPECT_TRUE(HasProblem("Json/LanguageConfig", "entry 1 (ID 6)", "Portuguese: empty text"));
  LogCapture log;
  EXPECT_EQ(LocalDataMgr::GetClubsConfig(77).ClubsID, 0);
  EXPECT_EQ(LocalDataMgr::GetClubsConfig(77).ClubsID, 0);
  EXPECT_EQ(LocalDataMgr::GetTableConfig(0).TableID, 2);  // the first skin
  EXPECT_EQ(LocalDataMgr::GetLanguageText(999, 1), "");
  EXPECT_EQ(LocalDataMgr::GetLanguageText(5, 7), "五");  // unknown language: Chinese
  EXPECT_EQ(LocalDataMgr::GetLanguageText(6, 2), "six");  // missing translation: English
  EXPECT_TRUE(log.Has({"no cue 77", "using cue 0"}));
  EXPECT_TRUE(log.Has({"no table skin 0", "using skin 2"}));
  EXPECT_TRUE(log.Has({"no text 999"}));
  EXPECT_TRUE(log.Has({"unknown language 7"}));
  EXPECT_TRUE(log.Has({"text 6", "language 2"}));
  // Six lookups give five lines: cue 77, skin 0, text 999, language 7 and the missing translation
  // of text 6.
  EXPECT_EQ(log.lines.size(), 5u);  // the repeated cue lookup is not logged again
}

TEST_F(LocalDataMgrFiles, TextFollowsThePlayersLanguage) {
  LocalDataMgr::Init();
  int language = 0;
  // The source is asked at each lookup, so the loop variable captured by reference switches the
  // language without another call.
  LocalDataMgr::SetLanguageSource([&] { return language; });
  const char* expected[] = {"五", "five", "cinco"};
  for (language = 0; language < 3; ++language)
    EXPECT_EQ(LocalDataMgr::GetLanguageText(5), expected[language]);
  LocalDataMgr::SetLanguageSource(nullptr);
  EXPECT_EQ(LocalDataMgr::GetLanguageText(5), "五");
  LogCapture quiet;
  for (language = 0; language < 3; ++language) EXPECT_EQ(LocalDataMgr::GetLanguageText(-4), "");
}

TEST_F(LocalDataMgrFiles, DeviceModelSwitchesThePreviewOff) {
  plat::Device::SetModelOverride(std::string(LocalDataMgr::PreviewOffDeviceModel));
  LocalDataMgr::Init();
  EXPECT_EQ(LocalDataMgr::DeviceModel(), "HUAWEI LYA-AL00");
  EXPECT_FALSE(LocalDataMgr::IsTrajectoryPreviewAllowed());
  // Needed because a second Init without it would keep the state of the first. The two model names
  // differ in one digit, so sharing a prefix must not switch the preview off.
  LocalDataMgr::Reset();
  plat::Device::SetModelOverride(std::string("HUAWEI LYA-AL10"));
  LocalDataMgr::Init();
  EXPECT_TRUE(LocalDataMgr::IsTrajectoryPreviewAllowed());
}

TEST(LocalDataMgrShipped, ConfigurationFilesLoadWithoutProblems) {
  plat::ResourceStore::SetRoot({});
  LocalDataMgr::Init();
  EXPECT_TRUE(LocalDataMgr::GetInitProblems().empty())
      << ::testing::PrintToString(LocalDataMgr::GetInitProblems());

  // Cue 0 is the starter; the chest cues are only listed once owned.
  EXPECT_EQ(LocalDataMgr::GetClubsConfig().front().ClubsID, 0);
  for (const KeyValue& chest : LocalDataMgr::GetCrownChestConfig())
    EXPECT_EQ(LocalDataMgr::GetClubsConfig(chest.Value).State, ClubsState::NotForSale);
  // Starts below zero so that a first price of 0 passes the strict comparison. Equal neighbouring
  // prices fail, and cues that are not on shop sale are skipped.
  int64_t lastPrice = -1;
  for (const ClubsConfig& c : LocalDataMgr::GetClubsConfig()) {
    if (c.State != ClubsState::ShopSale) continue;
    EXPECT_GT(c.Price, lastPrice) << "shop prices rise, cue " << c.ClubsID;
    lastPrice = c.Price;
  }
  // Map 1 opens at once and the normal maps hold levels 1..N in order.
  for (CheckpointType kind : {CheckpointType::Normal, CheckpointType::Hero}) {
    const auto& maps = LocalDataMgr::GetMapConfig(kind);
    ASSERT_FALSE(maps.empty());
    EXPECT_EQ(maps.front().Unlock, 0);
    // Runs on through the maps of one kind and restarts for the next. If map 1 ends with level 10,
    // map 2 has to begin with 11; a gap, a repeat or a swap fails.
    int next = 1;
    for (const MapConfig& m : maps) {
      EXPECT_EQ(m.SlotPointList.size(), 10u);
      for (int level : m.CheckpointList) EXPECT_EQ(level, next++);
    }
  }
  EXPECT_EQ(LocalDataMgr::GetTableConfig().size(), 10u);
  // Every text the game shows so far exists in all three languages.
  std::vector<int> ids = {1, 20003, 20004, 20005, 20006, 20007, 20008, 20009, 20010, 20011, 20012};
  LogCapture log;
  for (int id : ids)
    for (int language = 0; language < 3; ++language)
      EXPECT_FALSE(LocalDataMgr::GetLanguageText(id, language).empty()) << id << "/" << language;
  // The check for non-empty text is not enough, since a missing translation falls back to English
  // and still returns something. That fallback writes a log line, so an empty log proves each
  // translation is really there.
  EXPECT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.lines);
  EXPECT_EQ(LocalDataMgr::GetLanguageText(1, 1), "Pocket every ball to win the level!");
}
