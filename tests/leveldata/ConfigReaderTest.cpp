/*
 * Feeds hand-written JSON to the readers for cues, maps, language texts and table skins, and
 * checks both halves of what each returns: the records that survive and the list of problems. No
 * file is opened; the path passed in only labels the problem lines. The common rule is that one
 * bad entry never costs the others: it's either left out or repaired to a usable value, and it's
 * named by position and id in both cases.
 */
#include "leveldata/ConfigReader.h"

#include <gtest/gtest.h>

#include "leveldata/LocalDataMgr.h"
#include "support/LogCapture.h"

namespace {

/// True when some problem starts with the file's prefix and holds every fragment.
bool Has(const std::vector<std::string>& problems, const std::string& file,
         const std::vector<std::string>& fragments) {
  // All fragments must sit in the same line, so two problems that each hold half of them don't
  // count as a match. Searching backwards from position 0 tests the start of the line only.
  for (const std::string& p : problems) {
    bool all = p.rfind("config \"" + file + "\": ", 0) == 0;
    for (const std::string& f : fragments) all = all && p.find(f) != std::string::npos;
    if (all) return true;
  }
  return false;
}

}  // namespace

TEST(ConfigReader, UnreadableFilesAreReportedWhole) {
  struct Case { const char* text; const char* fragment; };
  // A text that can't be read as a list yields one problem for the whole file and no records, not
  // a problem per entry. The second text is cut off after its comma.
  const Case cases[] = {{"", "empty file"},
                        {"[{\"ClubsID\": 0},", "not JSON"},
                        {"{\"ClubsID\": 0}", "expected a JSON array of records, got object"}};
  for (const Case& c : cases) {
    auto r = ConfigReader::ReadClubs(c.text, "Json/ClubsConfig");
    EXPECT_TRUE(r.records.empty()) << c.text;
    ASSERT_EQ(r.problems.size(), 1u) << c.text;
    EXPECT_TRUE(Has(r.problems, "Json/ClubsConfig", {c.fragment})) << r.problems[0];
  }
}

TEST(ConfigReader, BadCueEntriesAreLeftOutOrRepaired) {
  auto r = ConfigReader::ReadClubs(R"([
    {"ClubsID": 0, "Pow": 1, "Rotate": 1},
    {"ClubsID": 1, "Price": "cheap"},
    "not a record",
    {"Price": 5},
    {"ClubsID": 2, "Price": -10, "Pow": 9, "Rotate": -1, "PlayAdsCount": -2, "State": 4},
    {"ClubsID": -3},
    {"ClubsID": 2, "Price": 99},
    {"ClubsID": 4, "Price": 400, "Pow": 5, "Rotate": 0, "PlayAdsCount": 3, "State": 2}])",
                                   "Json/ClubsConfig");
  // Entries are numbered from 0 by their place in the list, and an entry that isn't even an object
  // still takes a number, so "not a record" is entry 2. An unusable id or a field of the wrong
  // type drops the entry, while a number out of range is replaced by the nearest sensible value.
  const std::vector<std::vector<std::string>> expected = {
      {"entry 1 (ClubsID 1): Price: expected an integer", "left out"},
      {"entry 2: record: expected an object"},
      {"entry 3: ClubsID: missing"},
      {"entry 4 (ClubsID 2): Price: negative price; using 0"},
      {"entry 4 (ClubsID 2): Pow: 9 is outside the 0..5 marks", "using 5"},
      {"entry 4 (ClubsID 2): Rotate: -1 is outside", "using 0"},
      {"entry 4 (ClubsID 2): PlayAdsCount: negative"},
      {"entry 4 (ClubsID 2): State: unknown state 4"},
      {"entry 5 (ClubsID -3): ClubsID: negative id"},
      {"entry 6 (ClubsID 2): ClubsID: duplicate id 2 (first at entry 4)"},
  };
  for (const auto& fragments : expected)
    EXPECT_TRUE(Has(r.problems, "Json/ClubsConfig", fragments))
        << fragments[0] << " in " << ::testing::PrintToString(r.problems);
  // The exact count shows that entries 0 and 7 raise nothing, although entry 0 leaves out its
  // price and other fields: those are optional.
  EXPECT_EQ(r.problems.size(), expected.size()) << ::testing::PrintToString(r.problems);

  ASSERT_EQ(r.records.size(), 3u);
  // Entries 0, 4 and 7 survive in file order, so index 1 is entry 4. Its price is 0 and not 99,
  // because the later entry with the same id was dropped.
  const ClubsConfig& repaired = r.records[1];
  EXPECT_EQ(repaired.ClubsID, 2);
  EXPECT_EQ(repaired.Price, 0);
  EXPECT_EQ(repaired.Pow, LocalDataMgr::MaxClubsMark);
  EXPECT_EQ(repaired.Rotate, 0);
  EXPECT_EQ(repaired.PlayAdsCount, 0);
  EXPECT_EQ(repaired.State, ClubsState::Not);
  // State 2 in the file is an accepted value and means Not, unlike the 4 above that had to be
  // repaired into it.
  EXPECT_EQ(r.records[2].State, ClubsState::Not);
}

TEST(ConfigReader, CueTableNeedsTheStarterCue) {
  // The lack of cue 0 is reported but not mended: the one record read is kept and no cue is made
  // up.
  auto r = ConfigReader::ReadClubs(R"([{"ClubsID": 3}])", "Json/ClubsConfig");
  EXPECT_TRUE(Has(r.problems, "Json/ClubsConfig", {"starter cue 0"}));
  EXPECT_EQ(r.records.size(), 1u);
}

TEST(ConfigReader, MapRules) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<std::string> fragments;
  };
  // The repair checks after the loop pick entries by index (0, 2, 3 and 7), so insert new cases at
  // the end. The slot point case also shows that positions count from the middle of the screen:
  // 541 is just past half of 1080.
  const std::vector<Case> cases = {
      {"first map locked", R"([{"MapID": 1, "Unlock": 5, "CheckpointList": [1]}])",
       {"entry 0 (MapID 1): Unlock: the first map must be open"}},
      {"wrong kind", R"([{"MapID": 1, "CheckpointType": 1, "CheckpointList": [1]}])",
       {"CheckpointType: 1 does not match this file's kind 0"}},
      {"no levels", R"([{"MapID": 1, "CheckpointList": []}])", {"CheckpointList: no levels"}},
      {"level on two maps",
       R"([{"MapID": 1, "CheckpointList": [1, 2]}, {"MapID": 2, "CheckpointList": [2, 3]}])",
       {"entry 1 (MapID 2): CheckpointList[0]: level 2 is already on a map"}},
      {"bad level number", R"([{"MapID": 1, "CheckpointList": [0, 1]}])",
       {"CheckpointList[0]: level 0 is not a level number"}},
      {"gap in map numbers",
       R"([{"MapID": 1, "CheckpointList": [1]}, {"MapID": 3, "CheckpointList": [2]}])",
       {"map 3: MapID: expected 2"}},
      {"opens before its predecessor",
       R"([{"MapID": 1, "CheckpointList": [1]}, {"MapID": 2, "Unlock": 5, "CheckpointList": [2]},
           {"MapID": 3, "Unlock": 2, "CheckpointList": [3]}])",
       {"map 3: Unlock: opens before the map in front of it"}},
      {"too many slot points",
       R"([{"MapID": 1, "CheckpointList": [1], "SlotPointList": [{}, {}, {}, {}, {}, {}, {}, {},
           {}, {}, {}]}])",
       {"SlotPointList: 11 positions for a page of 10 buttons"}},
      {"slot point off screen",
       R"([{"MapID": 1, "CheckpointList": [1], "SlotPointList": [{"Key": 541, "Value": 0}]}])",
       {"SlotPointList[0]: (541, 0) lies off the 1080 x 1920 screen"}},
  };
  // Only the presence of the named problem is checked, so a case may raise further ones.
  for (const Case& c : cases) {
    auto r = ConfigReader::ReadMaps(c.text, "Json/NormalMapConfig", CheckpointType::Normal);
    for (const auto& f : c.fragments)
      EXPECT_TRUE(Has(r.problems, "Json/NormalMapConfig", {f}))
          << c.what << ": " << ::testing::PrintToString(r.problems);
  }
  // Repairs keep the map usable: the level on two maps stays on the first only, extra slot
  // points are dropped and a locked first map is opened.
  auto twice = ConfigReader::ReadMaps(cases[3].text, "f", CheckpointType::Normal);
  // Guards the index on the next line, where level 2 has been taken from the second map's [2, 3]
  // and just 3 is left.
  ASSERT_EQ(twice.records.size(), 2u);
  EXPECT_EQ(twice.records[1].CheckpointList, std::vector<int32_t>{3});
  auto slots = ConfigReader::ReadMaps(cases[7].text, "f", CheckpointType::Normal);
  EXPECT_EQ(slots.records.at(0).SlotPointList.size(), 10u);
  auto locked = ConfigReader::ReadMaps(cases[0].text, "f", CheckpointType::Normal);
  EXPECT_EQ(locked.records.at(0).Unlock, 0);
  // A map without levels can't be repaired, so it's left out altogether.
  EXPECT_TRUE(ConfigReader::ReadMaps(cases[2].text, "f", CheckpointType::Normal).records.empty());
}

TEST(ConfigReader, HeroChestMustBeReachable) {
  const char* text = R"([{"MapID": 1, "CheckpointType": 1, "CheckpointList": [1, 2],
    "SlotPointList": [{}, {}], "ChestReward": {"Key": 7, "Value": 30}}])";
  // Two levels with three stars each give at most 6, so a chest that asks for 7 would stay shut.
  // The map itself is kept.
  auto r = ConfigReader::ReadMaps(text, "Json/HeroMapConfig", CheckpointType::Hero);
  EXPECT_TRUE(Has(r.problems, "Json/HeroMapConfig",
                  {"ChestReward.Key: 7 stars cannot be earned on this map (at most 6)"}));
  EXPECT_EQ(r.records.size(), 1u);
}

TEST(ConfigReader, LanguageAndTableChecks) {
  auto lang = ConfigReader::ReadLanguage(R"([
    {"ID": 1, "Chinese": "{0} 个", "English": "{0} balls", "Portuguese": "bolas"},
    {"ID": 2, "Chinese": "", "English": "b", "Portuguese": "c"}])", "Json/LanguageConfig");
  // Portuguese lacks the {0} the other two texts have, so a count would vanish for those players
  // only.
  EXPECT_TRUE(Has(lang.problems, "Json/LanguageConfig",
                  {"entry 0 (ID 1): Portuguese: its placeholders and markers differ"}));
  EXPECT_TRUE(Has(lang.problems, "Json/LanguageConfig", {"entry 1 (ID 2): Chinese: empty text"}));
  EXPECT_EQ(lang.problems.size(), 2u) << ::testing::PrintToString(lang.problems);
  EXPECT_EQ(lang.records.size(), 2u);  // both texts stay usable

  // A skin numbered far beyond the others would make a cloth picture for every number below.
  auto tables = ConfigReader::ReadTables(R"([{"TableID": 0}, {"TableID": 1, "Price": -5,
    "PlayAdsCount": 0}, {"TableID": 1}, {"TableID": 2147483647}])", "Json/TableConfig");
  EXPECT_TRUE(Has(tables.problems, "Json/TableConfig", {"entry 0 (TableID 0): TableID"}));
  EXPECT_TRUE(Has(tables.problems, "Json/TableConfig",
                  {"entry 3 (TableID 2147483647): TableID: table skins are numbered up to 999"}));
  EXPECT_TRUE(Has(tables.problems, "Json/TableConfig", {"entry 1 (TableID 1): Price"}));
  EXPECT_TRUE(Has(tables.problems, "Json/TableConfig", {"PlayAdsCount: 0 ads; using 1"}));
  EXPECT_TRUE(
      Has(tables.problems, "Json/TableConfig", {"entry 2 (TableID 1): TableID: duplicate"}));
  // Of four entries only the first one with id 1 remains: 0 and 2147483647 aren't valid skin
  // numbers and the third entry repeats an id.
  ASSERT_EQ(tables.records.size(), 1u);
  EXPECT_EQ(tables.records[0].Price, 0);
  EXPECT_EQ(tables.records[0].PlayAdsCount, 1);
}

TEST(ConfigReader, NumbersBeyondAnIntegerAreNotWholeNumbers) {
  // Turning such a float into an integer is undefined; they must be refused before that.
  for (const char* id : {"1e30", "-1e300", "9.3e18", "18446744073709551615", "2.5"}) {
    SCOPED_TRACE(id);
    auto tables = ConfigReader::ReadTables(std::string(R"([{"TableID": 1}, {"TableID": )") +
                                               id + "}]",
                                           "Json/TableConfig");
    // The sound entry in front must survive each time, with the bad number costing only its own
    // entry.
    ASSERT_EQ(tables.records.size(), 1u);
    EXPECT_EQ(tables.records[0].TableID, 1);
    EXPECT_TRUE(Has(tables.problems, "Json/TableConfig", {"entry 1"}))
        << ::testing::PrintToString(tables.problems);
  }
}

TEST(ConfigReader, LastLevelOfAMap) {
  MapConfig m;
  // The id matters only for the log line checked below, which names the map.
  m.MapID = 4;
  m.CheckpointList = {61, 62, 80};
  EXPECT_EQ(m.GetLastCheckpointID(), 80);
  m.CheckpointList.clear();
  testing_support::LogCapture log;
  // Zero serves as "no level", which works because level numbers on a map start at 1.
  EXPECT_EQ(m.GetLastCheckpointID(), 0);  // no crash on a map without levels
  EXPECT_TRUE(log.Has({"MapConfig 4", "CheckpointList is empty"}));
}
