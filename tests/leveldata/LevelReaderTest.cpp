/*
 * Tests how level files are read and judged. Check lists every problem in a text, Parse returns a
 * level only when there are none and logs them otherwise, and Load finds the text in the
 * ResourceStore by kind and number first. CheckPlacement is a separate step on a level that has
 * already been parsed, so a badly placed ball doesn't stop a level from loading. Most tests start
 * from one sound hero level and change single fields, so that a reported problem can only come
 * from the change.
 */
#include "leveldata/LevelReader.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include "foundation/Tools.h"
#include "platform/store/ResourceStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using testing_support::LogCapture;
using testing_support::TempDir;
using Json = nlohmann::ordered_json;

namespace {

/// Every object key path of a JSON value, in document order ("BallList[0].Color", ...).
void KeyPaths(const Json& j, const std::string& at, std::vector<std::string>& out) {
  // Only keys are collected, not values, and the ordered JSON type keeps them as written.
  // Comparing two such lists therefore reveals a key that was lost, added or moved. The root has
  // an empty name, so the paths begin with a dot, as in ".BallList[0].Color".
  if (j.is_object()) {
    for (auto& [k, v] : j.items()) {
      out.push_back(at + "." + k);
      KeyPaths(v, at + "." + k, out);
    }
  } else if (j.is_array()) {
    // A list adds no path of its own for its elements; an index shows up only as part of the keys
    // below it.
    for (size_t i = 0; i < j.size(); ++i) KeyPaths(j[i], at + "[" + std::to_string(i) + "]", out);
  }
}

/// A sound level text with the given top-level fields replaced (or removed when null).
std::string Level(const Json& changes = Json::object()) {
  // Some oddities are deliberate. The ball ids 7, 7 and 9 repeat and don't match their positions,
  // and the black ball (kind 3) is only in LatentBallList. Tests further down depend on both.
  Json level = Json::parse(R"({
    "ID": 3, "CheckpointType": 1, "TableLayout": 1,
    "BallList": [
      {"ID": 7, "Color": 0, "Type": 0, "X": 0.0, "Z": -6.0},
      {"ID": 7, "Color": 4, "Type": 1, "X": 1.25, "Z": 5.5},
      {"ID": 9, "Color": 4, "Type": 2, "X": -1.5, "Z": 5.5}
    ],
    "LatentBallList": [{"ID": 0, "Color": 0, "Type": 3, "X": 0.0, "Z": 3.0}],
    "InitFixedAreaPos": true, "InitFixedAreaX": 2.5, "InitFixedAreaZ": -3.75,
    "InitTargetBallType": 2,
    "CheckpointCondList": [
      {"CondType": 6, "SubType": 2, "BagTypeList": [1, 3], "BallType": 0, "BallColor": 0,
       "Value": "3", "Reach": 0, "IsComplete": false, "IsFail": false},
      {"CondType": 2, "SubType": 1, "BagTypeList": [], "BallType": 2, "BallColor": 4,
       "Value": "0", "Reach": 0, "IsComplete": false, "IsFail": false}
    ]})");
  for (auto& [k, v] : changes.items()) {
    // Null means "remove", so this helper can't produce a field that is present with the value
    // null. A replaced field keeps its place in the order.
    if (v.is_null()) level.erase(k); else level[k] = v;
  }
  return level.dump(2);
}

// What the file name and folder promise for the sound level: number 3, kind hero. Check compares
// the ID and CheckpointType fields with it.
const LevelReader::Expect kHero3{3, CheckpointType::Hero};

}  // namespace

TEST(LevelReader, ShippedLevelReadsBackWithTheSameKeysInTheSameOrder) {
  // Reads the shipped file directly, without the ResourceStore, so no root has to be set or reset
  // here.
  std::ifstream in(std::string(VC_RESOURCES_DIR) + "/Json/Checkpoint/Checkpoint_1.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  auto level = Tools::ToObject<Checkpoint>(text, false);
  ASSERT_TRUE(level);
  Json original = Json::parse(text), written = Json::parse(Tools::ToJson(*level, false));
  std::vector<std::string> a, b;
  KeyPaths(original, "", a);
  KeyPaths(written, "", b);
  // The key lists are compared first because a mismatch there points at the exact path, while the
  // comparison after it also covers the values.
  EXPECT_EQ(a, b);
  EXPECT_EQ(original, written);
}

TEST(LevelReader, HeroLevelWithConditionsRoundTrips) {
  std::string text = Level();
  // This goes through Tools and not LevelReader, so the odd ball ids 7, 7 and 9 stay as they are.
  // With LevelReader::Parse they would be renumbered and the round trip would differ.
  auto level = Tools::ToObject<Checkpoint>(text, false);
  ASSERT_TRUE(level);
  ASSERT_EQ(level->CheckpointCondList.size(), 2u);
  // An empty pocket list stays an empty list (any pocket), not null.
  ASSERT_TRUE(level->CheckpointCondList[1].BagTypeList);
  // Empty and absent are different in the file, [] against null, and writing one as the other
  // would change the level on saving.
  EXPECT_TRUE(level->CheckpointCondList[1].BagTypeList->empty());
  std::vector<std::string> a, b;
  KeyPaths(Json::parse(text), "", a);
  KeyPaths(Json::parse(Tools::ToJson(*level, false)), "", b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(Json::parse(text), Json::parse(Tools::ToJson(*level, false)));
}

TEST(LevelReader, NewRecordsHaveTheirDocumentedDefaults) {
  Checkpoint level;
  EXPECT_EQ(level.InitTargetBallType, BallType::None);
  Ball ball;
  EXPECT_EQ(ball.Type, BallType::Main);
  EXPECT_EQ(ball.Color, BallColor::None);
  // A new condition writes its list and its Value as null.
  Json cond = Json::parse(Tools::ToJson(CheckpointCond{}, false));
  // Contrast with a level file, where a condition without its pocket list is refused. A fresh
  // record must be filled in before it can pass the check.
  EXPECT_TRUE(cond["BagTypeList"].is_null());
  EXPECT_TRUE(cond["Value"].is_null());
  EXPECT_EQ(cond["BallType"], 0);
}

TEST(LevelReader, MissingTargetKindGivesNone) {
  // The nullptr removes the field from the text.
  auto level = LevelReader::Parse(Level({{"InitTargetBallType", nullptr}}), "t", kHero3);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->InitTargetBallType, BallType::None);
  // The default has to be -1 and not the usual 0, since kind 0 is the cue ball, which isn't
  // allowed as a target.
  EXPECT_EQ(static_cast<int>(level->InitTargetBallType), -1);
}

TEST(LevelReader, BallIdsAreListPositions) {
  auto level = LevelReader::Parse(Level(), "t", kHero3);
  ASSERT_TRUE(level);
  ASSERT_EQ(level->BallList.size(), 3u);
  // Ids are the position plus one, so the 7, 7 and 9 in the text become 1, 2 and 3.
  for (size_t i = 0; i < level->BallList.size(); ++i)
    EXPECT_EQ(level->BallList[i].ID, static_cast<int>(i + 1));
  // Renumbering leaves the other fields alone, and the fractions come through exactly because they
  // can be written in binary.
  EXPECT_EQ(level->BallList[1].X, 1.25);
  EXPECT_EQ(level->InitFixedAreaZ, -3.75);
}

TEST(LevelReader, BlackBallMayWaitOffTheTable) {
  auto level = LevelReader::Parse(Level(), "t", kHero3);
  ASSERT_TRUE(level);
  auto black = level->FindBlackBall();
  ASSERT_TRUE(black);
  EXPECT_EQ(black->Z, 3.0);  // from LatentBallList: BallList has none

  // Changes a copy, so that the parsed level keeps its single black ball. The copy now has one in
  // each list, at Z 4 and Z 3, which shows which list wins.
  Checkpoint both = *level;
  both.BallList.push_back(Ball{0, BallColor::None, BallType::Black8, 4, 4});
  EXPECT_EQ(both.FindBlackBall()->Z, 4.0);  // BallList comes first
  // A level without a black ball gives an empty result, so callers have to test it before use.
  EXPECT_FALSE(Checkpoint{}.FindBlackBall());
}

TEST(LevelReader, BrokenLevelsReportEveryProblemWithFileAndField) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> expected;  // fragments of one problem line each
  };
  auto balls = [](const char* list) { return Json::parse(list); };
  // Every case is read against the expectation "hero level 3", so a case about another field must
  // leave ID and CheckpointType alone. Note the two number limits: 1e999 can't be held by a double
  // and fails the parsing of the whole text, while 4294967296 is 2^32, which would become 0 if cut
  // to 32 bits.
  std::vector<Case> cases = {
      {"empty", "  \n", {"empty file"}},
      {"not JSON", "{\"ID\": 3,", {"not JSON"}},
      {"not an object", "[1, 2]", {"expected a level object"}},
      {"BallList missing", Level({{"BallList", nullptr}}), {"BallList: missing"}},
      {"BallList not a list", Level({{"BallList", {{"ID", 1}}}}), {"BallList: expected a list"}},
      {"no cue ball", Level({{"BallList", balls(R"([{"Type": 1, "Color": 2}])")}}),
       {"BallList: no cue ball"}},
      {"two cue balls",
       Level({{"BallList", balls(R"([{"Type": 0}, {"Type": 1, "Color": 1}, {"Type": 0}])")}}),
       {"BallList[2].Type: a second cue ball (the first is BallList[0])"}},
      {"unknown kind", Level({{"BallList", balls(R"([{"Type": 0}, {"Type": 7, "Color": 1}])")}}),
       {"BallList[1].Type: unknown ball kind 7"}},
      {"unknown colour",
       Level({{"BallList", balls(R"([{"Type": 0}, {"Type": 2, "Color": 9}])")}}),
       {"BallList[1].Color: unknown colour 9"}},
      {"pair without a ball",
       Level({{"BallList", balls(R"([{"Type": 0, "Color": 3}, {"Type": 1, "Color": 0}])")}}),
       {"BallList[0].Color: no ball of kind 0 has colour 3",
        "BallList[1].Color: no ball of kind 1 has colour 0"}},
      {"unknown layout", Level({{"TableLayout", 99}}), {"TableLayout: unknown table layout 99"}},
      {"huge numbers",
       Level({{"BallList", balls(R"([{"Type": 0, "X": 1e300}, {"Type": 1, "Color": 1,
                                     "Z": -5000}])")},
              {"InitFixedAreaX", 1e200}}),
       {"BallList[0].X: 1e+300 is outside", "BallList[1].Z: -5000", "InitFixedAreaX: 1e+200"}},
      {"number too big to read", "{\"BallList\": [{\"X\": 1e999}]}", {"not JSON"}},
      {"integer out of range", Level({{"ID", 4294967296LL}}), {"ID: 4294967296 is out of range"}},
      {"wrong kinds",
       Level({{"InitFixedAreaPos", "yes"}, {"InitTargetBallType", 0}, {"CheckpointType", 5}}),
       {"InitFixedAreaPos: expected true or false", "InitTargetBallType: 0 is not a target",
        "CheckpointType: unknown level kind 5"}},
      {"number and kind differ from the file name",
       Level({{"ID", 4}, {"CheckpointType", 0}}),
       {"ID: 4 does not match the file's number 3",
        "CheckpointType: 0 does not match the folder's kind 1"}},
      {"too many conditions",
       Level({{"CheckpointCondList", balls(R"([{"BagTypeList": []}, {"BagTypeList": []},
                                               {"BagTypeList": []}, {"BagTypeList": []}])")}}),
       {"CheckpointCondList: 4 conditions; a level has at most 3 stars"}},
      {"cue ball waiting", Level({{"LatentBallList", balls(R"([{"Type": 0}])")}}),
       {"LatentBallList[0].Type: the cue ball cannot wait off the table"}},
      {"broken conditions",
       Level({{"CheckpointCondList",
               balls(R"([{"CondType": 12, "SubType": 2, "Value": "three", "BagTypeList": [0]},
                         {"CondType": 6, "SubType": 1, "BallType": 1, "BallColor": 0},
                         {"CondType": 1, "SubType": 0, "BagTypeList": [], "Value": 5,
                          "Reach": 2, "IsComplete": true, "IsFail": 1}])")}}),
       {"CheckpointCondList[0].CondType: unknown condition 12",
        "CheckpointCondList[0].BagTypeList[0]: unknown pocket 0",
        "CheckpointCondList[0].Value: \"three\" is not a count",
        "CheckpointCondList[1].BagTypeList: missing",
        "CheckpointCondList[1].BallColor: the named ball (kind 1, colour 0) is not an object ball",
        "CheckpointCondList[2].Value: expected a text",
        "CheckpointCondList[2].Reach: progress in a level file",
        "CheckpointCondList[2].IsComplete: true in a level file",
        "CheckpointCondList[2].IsFail: expected true or false"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto problems = LevelReader::Check(c.text, "Json/CondPoint/Checkpoint_3", kHero3);
    // The count must match exactly, so a case has to list every problem its text causes, also
    // follow-on ones. The order in which they're reported is left open.
    EXPECT_EQ(problems.size(), c.expected.size()) << ::testing::PrintToString(problems);
    for (const std::string& fragment : c.expected) {
      bool found = false;
      for (const std::string& p : problems)
        found = found || (p.find(fragment) != std::string::npos &&
                          p.rfind("level \"Json/CondPoint/Checkpoint_3\": ", 0) == 0);
      EXPECT_TRUE(found) << fragment << " in " << ::testing::PrintToString(problems);
    }
    // Parsing refuses the level and logs each problem.
    LogCapture log;
    // The capture is new in each round and starts after Check has run, so it holds only what Parse
    // logs: one line per problem.
    EXPECT_FALSE(LevelReader::Parse(c.text, "Json/CondPoint/Checkpoint_3", kHero3));
    EXPECT_EQ(log.lines.size(), problems.size());
  }
}

TEST(LevelReader, TableLayoutsAreConfigurable) {
  std::string text = Level({{"TableLayout", 3}});
  // No expectation is passed, so number and kind aren't compared. Layout 3 is refused at first
  // because only layout 1 is known by default.
  EXPECT_FALSE(LevelReader::Check(text, "t").empty());
  LevelReader::SetTableLayouts({1, 2, 3});
  EXPECT_TRUE(LevelReader::Check(text, "t").empty());
  // The list of layouts is static, so it's put back for the tests that follow. The checks above
  // use EXPECT, which carries on after a failure, so this line is reached either way.
  LevelReader::SetTableLayouts({1});
}

TEST(LevelReader, LoadsFromTheResourceStoreByKindAndNumber) {
  TempDir dir;
  std::filesystem::create_directories(dir.path / "Json/CondPoint");
  std::ofstream(dir.path / "Json/CondPoint/Checkpoint_3.json") << Level();
  std::ofstream(dir.path / "Json/CondPoint/Checkpoint_4.txt") << Level();  // number 3 inside
  plat::ResourceStore::SetRoot(dir.path);
  // Paths carry no file extension, which lets the store match both the .json and the .txt file.
  EXPECT_EQ(LevelReader::GetPath(CheckpointType::Hero, 3), "Json/CondPoint/Checkpoint_3");
  EXPECT_EQ(LevelReader::GetPath(CheckpointType::Guide, 0), "Json/GuideCheckpoint/Checkpoint_0");
  // Both files count, although the second one can't be loaded: Count goes by what is in the folder
  // and doesn't read the levels.
  EXPECT_EQ(LevelReader::Count(CheckpointType::Hero), 2);
  EXPECT_EQ(LevelReader::Count(CheckpointType::Normal), 0);
  EXPECT_TRUE(LevelReader::Load(CheckpointType::Hero, 3));
  {
    LogCapture log;
    // The file is found under number 4 but says 3 inside. Load passes the requested number on as
    // the expectation, so a copied and renamed level is noticed.
    EXPECT_FALSE(LevelReader::Load(CheckpointType::Hero, 4));
    EXPECT_TRUE(log.Has({"Json/CondPoint/Checkpoint_4", "ID: 3 does not match"}));
    // A missing level is logged with its full path and gives an empty result, just as a broken one
    // does.
    EXPECT_FALSE(LevelReader::Load(CheckpointType::Normal, 3));
    EXPECT_TRUE(log.Has({"Json/Checkpoint/Checkpoint_3", "not found"}));
  }
  // Done before the temporary folder goes out of scope, so the store isn't left pointing at it.
  plat::ResourceStore::SetRoot({});
}

namespace {

/// `count` object balls in rows of ten, one unit apart, starting at the far end of the cloth.
Json Rack(int count, double z0 = 20) {
  Json balls = Json::array();
  // The column is i % 10 and the row is i / 10 in whole numbers. Ball 23 has X = -9 + 3 = -6, Z =
  // 20 - 2 = 18 and colour 1 + 23 % 7 = 3. Colours thus stay within 1 to 7.
  for (int i = 0; i < count; ++i)
    balls.push_back({{"Color", 1 + i % 7}, {"Type", 1}, {"X", -9.0 + i % 10},
                     {"Z", z0 - double(i / 10)}});
  return balls;
}

Json WithCue(Json balls) {
  // The cue ball goes to the end of the list, so the racked balls keep their indexes and tests can
  // address them as 0, 1 and so on.
  balls.push_back({{"Color", 0}, {"Type", 0}, {"X", 0.0}, {"Z", -18.0}});
  return balls;
}

}  // namespace

TEST(LevelReader, LevelsAboveTheBallCapAreRefusedBeforeTheyAreBuilt) {
  // Taken from the reader, so the cases move along when the limit changes.
  const size_t cap = LevelReader::MaxBalls;
  struct Case {
    const char* name;
    Json changes;
    bool refused;
    const char* field;
  };
  // The cue ball counts too: cap - 1 racked balls plus the cue ball are exactly at the limit. In
  // the third case 31 balls lie on the table and cap - 30 wait, which makes cap + 1, and the list
  // that goes over the limit is the one named.
  const Case cases[] = {
      {"at the cap on the table", {{"BallList", WithCue(Rack(int(cap) - 1))},
                                   {"LatentBallList", Json::array()}}, false, ""},
      {"one above, all on the table", {{"BallList", WithCue(Rack(int(cap)))},
                                       {"LatentBallList", Json::array()}}, true, "BallList"},
      {"one above with the waiting balls", {{"BallList", WithCue(Rack(30))},
                                            {"LatentBallList", Rack(int(cap) - 30, 10)}},
       true, "LatentBallList"},
      {"thousands", {{"BallList", WithCue(Rack(5000, 20))}, {"LatentBallList", Json::array()}},
       true, "BallList"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json changes = c.changes;
    // An empty condition list and kind 0 make this a plain level, so that the number of balls is
    // the only thing left to object to.
    changes["CheckpointCondList"] = Json::array();
    changes["CheckpointType"] = 0;
    auto problems = LevelReader::Check(Level(changes), "Json/Checkpoint/Checkpoint_3");
    if (!c.refused) {
      // The message after << is evaluated only when the check fails, so front() isn't called on an
      // empty list.
      EXPECT_TRUE(problems.empty()) << problems.front();
      continue;
    }
    bool named = false;
    // The field must follow the prefix directly, so a problem about LatentBallList doesn't pass
    // for one about BallList. The limit has to appear in the text as well.
    for (auto& p : problems)
      named |= p.find("level \"Json/Checkpoint/Checkpoint_3\": " + std::string(c.field) + ": ") == 0 &&
               p.find("at most " + std::to_string(cap)) != std::string::npos;
    EXPECT_TRUE(named) << (problems.empty() ? "no problem" : problems.front());
  }
}

TEST(LevelReader, CapacityNeverRefusesBallsThatFit) {
  // A square grid one unit apart fits; the bound must admit it and not much more.
  const plat::Rect area = LevelReader::StandardBallArea;
  // Both edges can hold a ball centre, hence the + 1 on each side: 21 * 43 = 903 balls. The bound
  // must be at least that and stay below 903 * 6 / 5 = 1083.
  size_t grid = size_t(area.width + 1) * size_t(area.height + 1);  // 21 × 43
  EXPECT_GE(LevelReader::Capacity(area), grid);
  EXPECT_LT(LevelReader::Capacity(area), grid * 6 / 5);
  // The area limits the centres of the balls, not their outlines, so even an area without any size
  // has room for one.
  EXPECT_EQ(LevelReader::Capacity({0, 0, 0, 0}), 1u);  // one spot: one ball
  EXPECT_EQ(LevelReader::Capacity({0, 0, 1, 0}), 2u);  // a one-unit line: two balls
}

TEST(LevelReader, PlacementNamesBallsOffTheClothAndOverlaps) {
  struct Case {
    const char* name;
    Json changes;
    std::vector<std::string> want;  // fragments, one problem each
  };
  // The rack puts its two balls at X -9 and -8. Moving the second to -8.4 leaves 0.6 between the
  // centres, less than the one unit at which balls just touch.
  Json overlap = WithCue(Rack(2));
  overlap[1]["X"] = -8.4;  // 0.6 from the first ball
  Json off = WithCue(Rack(1));
  off[0]["X"] = 10.5;
  const Case cases[] = {
      {"sound", {{"BallList", WithCue(Rack(20))}, {"LatentBallList", Rack(3, 0)}}, {}},
      {"touching is fine", {{"BallList", WithCue(Rack(10))}}, {}},
      {"overlap", {{"BallList", overlap}}, {"BallList[0]: (-9, 20) overlaps BallList[1]"}},
      {"off the cloth", {{"BallList", off}}, {"BallList[0]: (10.5, 20) is off the cloth"}},
      {"waiting ball off the cloth",
       {{"LatentBallList", Json::array({{{"Color", 0}, {"Type", 3}, {"X", 0.0}, {"Z", -21.5}}})}},
       {"LatentBallList[0]: (0, -21.5) is off the cloth"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture quiet;
    auto level = LevelReader::Parse(Level(c.changes), "L", kHero3);
    // Parse must accept even the levels with bad positions, since placement is judged afterwards
    // by CheckPlacement.
    ASSERT_TRUE(level);
    auto problems = LevelReader::CheckPlacement(*level, "L");
    ASSERT_EQ(problems.size(), c.want.size()) << (problems.empty() ? "" : problems.front());
    // Problems are compared by index, so their order counts here. An overlap appears once per
    // pair, under the ball that comes first in the list and with that ball's position.
    for (size_t i = 0; i < c.want.size(); ++i)
      EXPECT_NE(problems[i].find("level \"L\": " + c.want[i]), std::string::npos) << problems[i];
  }
}
