/*
 * Tests the check of stored save data, which works on JSON text alone and needs no preference
 * store. CheckProfile and CheckReplays parse the text, name each problem by the path of its
 * member, such as [1].RoundList[1].Index, and sort findings into errors, which make the report
 * fail, and notes, which do not. The parsed value is handed out through the optional second
 * argument when the report is ok. The tests look for fragments of the messages, so wording around
 * a fragment may change but the paths may not.
 */
#include "progress/SaveDataCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Tools.h"
#include "progress/UserDataMgr.h"
#include "progress/VideoDataMgr.h"

namespace {

// Searches every line for the fragment, so the tests do not depend on the order of the messages.
bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
  for (auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

// Puts the whole list into the failure output, since a missing fragment alone does not show what
// was reported instead.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (auto& l : lines) all += l + "\n";
  return all;
}

TEST(SaveDataCheck, KnowsWhichKeyHoldsWhat) {
  EXPECT_EQ(SaveDataCheck::KindOfKey("UserData_3.0"), SaveDataCheck::Kind::Profile);
  EXPECT_EQ(SaveDataCheck::KindOfKey("VideoData_1.0"), SaveDataCheck::Kind::Replays);
  EXPECT_EQ(SaveDataCheck::KindOfKey("CollectVideoData_1.0"), SaveDataCheck::Kind::Replays);
  // The version is part of the key: an unknown one gives an empty result, not the kind of the name
  // before it.
  EXPECT_FALSE(SaveDataCheck::KindOfKey("UserData_2.0"));
}

TEST(SaveDataCheck, ProfileProblemsAreAllReportedWithTheirMember) {
  struct Case {
    const char* name;
    std::string json;
    std::vector<std::string> errors;  // fragments each error list must hold
  };
  // A text with several faults must yield them all: the case with Gold, Name and Phy expects three
  // errors from one check, so it cannot stop at the first. 3000000000 is a valid integer but lies
  // above 2147483647, the largest value a 32-bit member holds.
  const std::vector<Case> cases = {
      {"not JSON", "{\"Gold\": ", {"(whole text)", "not JSON"}},
      {"null", "null", {"(whole text)", "null"}},
      {"a list", "[]", {"(whole text)", "expected an object"}},
      {"two wrong types at once",
       R"({"Gold": "lots", "Name": 5, "Phy": 1.5, "Checkpoint": 3})",
       {"Gold: expected an integer", "Name: expected a string", "Phy: expected an integer"}},
      {"a bad element of a number list", R"({"CrownIdList": [1, "two", 3]})",
       {"CrownIdList[1]: expected an integer"}},
      {"a bad member of a nested record",
       R"({"PassHeroCheckpointList": [{"Key": 1, "Value": 2}, {"Key": "x", "Value": 1}]})",
       {"PassHeroCheckpointList[1].Key: expected an integer"}},
      {"a bad date", R"({"LastReplyPhyTime": "tomorrow"})", {"LastReplyPhyTime: not a date-time"}},
      {"out of range values",
       R"({"LengtheningLine": -1, "VolumeSE": 1.5, "LanguageType": 7, "GuideStepList": [100, 5]})",
       {"LengtheningLine: -1 is below 0", "VolumeSE", "LanguageType: 7",
        "GuideStepList[1]: 5 is not a known value"}},
      {"stars above three and a level twice",
       R"({"PassHeroCheckpointList": [{"Key": 1, "Value": 4}, {"Key": 1, "Value": 1}]})",
       {"PassHeroCheckpointList[0].Value: 4 is above 3", "PassHeroCheckpointList[1].Key"}},
      {"integer too big for its member", R"({"Phy": 3000000000})", {"Phy: integer out of range"}},
      {"a wrong type and a bad value together", R"({"Gold": "lots", "RegretBall": -2})",
       {"Gold: expected an integer", "RegretBall: -2 is below 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UserData out;
    // A marker that none of the texts contains, so a value written to out despite an error shows
    // up.
    out.Gold = -7;
    auto report = SaveDataCheck::CheckProfile(c.json, &out);
    EXPECT_FALSE(report.ok());
    for (auto& want : c.errors) EXPECT_TRUE(AnyContains(report.errors, want)) << want << "\n"
                                                                             << Joined(report.errors);
    EXPECT_EQ(out.Gold, -7);  // nothing handed out on failure
  }
}

TEST(SaveDataCheck, ReadableProfileNotesUnknownAndMissingMembers) {
  UserData out;
  auto report = SaveDataCheck::CheckProfile(R"({"Gold": 250, "Nickname": "x"})", &out);
  EXPECT_TRUE(report.ok()) << Joined(report.errors);
  EXPECT_EQ(out.Gold, 250);
  EXPECT_TRUE(AnyContains(report.notes, "Nickname: unknown member, skipped"));
  EXPECT_TRUE(AnyContains(report.notes, "VolumeSE: missing, takes its default 1"));
  // Gold was present and readable, so it gets neither an unknown nor a missing note.
  EXPECT_FALSE(AnyContains(report.notes, "Gold"));
}

TEST(SaveDataCheck, SavedProfileChecksClean) {
  UserData u = UserDataMgr::NewProfile();
  auto report = SaveDataCheck::CheckProfile(Tools::ToJson(u, false));
  EXPECT_TRUE(report.ok()) << Joined(report.errors);
  // Empty notes mean that the writer puts out every member the check looks for, and none that it
  // does not know.
  EXPECT_TRUE(report.notes.empty()) << Joined(report.notes);
}

TEST(SaveDataCheck, ReplayProblemsNameTheReplayAndTheShot) {
  struct Case {
    const char* name;
    std::string json;
    std::vector<std::string> errors;
  };
  // Indexes count from 0 at every level, so the wrong Index sits in the second shot of the second
  // replay. A number is not taken for a truth value: "Crown": 1 is an error. Of the sub-step
  // counts, 4 passes while 0 and a string are refused.
  const std::vector<Case> cases = {
      {"an object, not a list", R"({"CheckpointID": 1})", {"(whole text)", "expected a list"}},
      {"a wrong type deep in a shot",
       R"([{"CheckpointID": 1}, {"RoundList": [{"Index": 0}, {"Index": "one", "Crown": 1}]}])",
       {"[1].RoundList[1].Index: expected an integer", "[1].RoundList[1].Crown: expected true"}},
      {"a replay that is not an object", R"([{"CheckpointID": 1}, 5])",
       {"[1]: VideoData: expected an object"}},
      {"unknown kinds", R"([{"CheckpointType": 2, "RoundList": [{"TargetBallType": 0,
          "BallList": [{"Type": 4, "Color": 9}], "CondList": [{"CondType": 12}]}]}])",
       {"[0].CheckpointType: 2", "[0].RoundList[0].TargetBallType: 0",
        "[0].RoundList[0].BallList[0].Type: 4", "[0].RoundList[0].BallList[0].Color: 9",
        "[0].RoundList[0].CondList[0].CondType: 12"}},
      {"physics marks the game cannot step with",
       R"([{"PhysicsSubSteps": 4}, {"PhysicsSubSteps": 0}, {"PhysicsSubSteps": "x"}])",
       {"[1].PhysicsSubSteps: not a sub-step count", "[2].PhysicsSubSteps: not a sub-step count"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto report = SaveDataCheck::CheckReplays(c.json);
    EXPECT_FALSE(report.ok());
    for (auto& want : c.errors) EXPECT_TRUE(AnyContains(report.errors, want)) << want << "\n"
                                                                             << Joined(report.errors);
  }
}

TEST(SaveDataCheck, ReadableReplayListIsHandedOut) {
  auto v = std::make_shared<VideoData>();
  v->CheckpointID = 4;
  v->RoundList.resize(2);
  // A list of shared pointers, the form in which the replays are also handed back.
  std::vector<std::shared_ptr<VideoData>> list{v};
  std::vector<std::shared_ptr<VideoData>> out;
  auto report = SaveDataCheck::CheckReplays(Tools::ToJson(list, false), &out);
  EXPECT_TRUE(report.ok()) << Joined(report.errors);
  EXPECT_TRUE(report.notes.empty()) << Joined(report.notes);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]->RoundList.size(), 2u);
  // A replay stored before the physics mark existed: recorded at 8.
  auto unmarked = SaveDataCheck::CheckReplays(R"([{"CheckpointID": 2}])", &out);
  // A missing mark is a note and leaves the report ok, so such older replays stay readable.
  EXPECT_TRUE(unmarked.ok()) << Joined(unmarked.errors);
  EXPECT_TRUE(AnyContains(unmarked.notes, "[0].PhysicsSubSteps: missing, takes its default 8"))
      << Joined(unmarked.notes);
  // A null entry is likewise noted without failing the list.
  auto withNull = SaveDataCheck::CheckReplays("[null]", &out);
  EXPECT_TRUE(withNull.ok());
  EXPECT_TRUE(AnyContains(withNull.notes, "[0]: null entry"));
}

}  // namespace
