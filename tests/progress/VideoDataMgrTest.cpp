/*
 * Checks how VideoDataMgr keeps two replay lists, the recent one and the favourites, and how it
 * stores them as packed JSON text under two keys. A replay enters at the front of the recent list,
 * moves to the favourites when collected and is gone once unmarked; the tests follow it through
 * the lists, the raised events and the stored text. The lists are handed out by reference, so a
 * test can change them in memory without a save and then see what a load brings back. Later tests
 * cover faulty stored text, saving through a worker and reading on first need.
 */
#include "progress/VideoDataMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/Tools.h"
#include "ProgressFixture.h"
#include "progress/SaveDataCheck.h"
#include "support/LogCapture.h"

namespace {

using VideoPtr = VideoDataMgr::VideoPtr;

// Builds a replay whose members follow from level. Level 2 gives Hero, no crown, 2 stars and day
// 3; level 3 gives Normal, a crown, 3 stars and day 4. Pass shots = 0 where a test needs many
// replays and looks at their order alone.
VideoPtr Replay(int32_t level, int shots = 2) {
  auto v = std::make_shared<VideoData>();
  v->CheckpointID = level;
  v->CheckpointType = level % 2 ? CheckpointType::Normal : CheckpointType::Hero;
  v->Crown = level % 3 == 0;
  v->StarCount = level % 4;
  // The day is 1 + level % 28, so it stays within 1 to 28 for the levels used here and the
  // dereferenced result holds a date: level 27 gives day 28, level 28 gives day 1 again.
  v->CreateTime = *plat::DateTime::FromParts(2025, 1, 1 + level % 28, 10, 0, 0, 5000);
  v->InitMainBallX = -1.5;
  v->InitMainBallZ = 2.25;
  for (int i = 0; i < shots; ++i) {
    Round r;
    r.Index = i;
    r.CheckpointID = level;
    r.PowValue = 0.37;
    r.ComboList = {i + 1};
    Ball b;
    b.Type = BallType::Pure;
    b.Color = BallColor::Green;
    b.X = 1.125;
    r.BallList.push_back(b);
    r.ObstacleBallDropList.push_back(b);
    CheckpointCond cond;
    cond.CondType = CheckpointCondType::IntoBag;
    cond.BagTypeList = std::vector<BallBagType>{BallBagType::Top};
    cond.Value = "2";
    cond.Reach = i;
    r.CondList.push_back(cond);
    v->RoundList.push_back(r);
  }
  return v;
}

// Leaves the text unpacked. Comparing two such texts compares the contents of the lists, where
// comparing the lists themselves would compare pointers, which differ after a load.
std::string ListJson(const std::vector<VideoPtr>& list) { return Tools::ToJson(list, false); }

class VideoDataMgrTest : public ProgressTest {
 protected:
  // Reads what the store holds under key, going past the lists in memory. Text that does not parse
  // fails the test with the key in the message and yields an empty list, so the caller can go on
  // without a null check.
  std::vector<VideoPtr> StoredList(const std::string& key) {
    auto list = Tools::ToObject<std::vector<VideoPtr>>(Store().GetString(key), true);
    EXPECT_TRUE(list) << key;
    return list ? *list : std::vector<VideoPtr>{};
  }
};

TEST_F(VideoDataMgrTest, ListsSurviveSaveAndRestart) {
  for (int level = 1; level <= 3; ++level) VideoDataMgr::AddVideoData(Replay(level));
  // New replays go to the front, so the list runs 3, 2, 1 and index 1 is level 2.
  VideoDataMgr::CollectVideo(VideoDataMgr::VideoDataList()[1]);
  std::string recent = ListJson(VideoDataMgr::VideoDataList());
  std::string collected = ListJson(VideoDataMgr::CollectVideoDataList());
  // Clearing through the references empties memory and asks for no save, so the lists found after
  // the loads can come only from the store.
  VideoDataMgr::VideoDataList().clear();
  VideoDataMgr::CollectVideoDataList().clear();
  Restart();
  VideoDataMgr::LoadVideoData();
  VideoDataMgr::LoadCollectVideoData();
  EXPECT_EQ(ListJson(VideoDataMgr::VideoDataList()), recent);
  EXPECT_EQ(ListJson(VideoDataMgr::CollectVideoDataList()), collected);
  ASSERT_EQ(VideoDataMgr::CollectVideoDataList().size(), 1u);
  EXPECT_EQ(VideoDataMgr::CollectVideoDataList()[0]->CheckpointID, 2);
  EXPECT_TRUE(VideoDataMgr::CollectVideoDataList()[0]->Collect);
  // Shot records come back whole, nested balls and conditions included.
  const Round& r = VideoDataMgr::VideoDataList()[0]->RoundList[1];
  EXPECT_EQ(r.ObstacleBallDropList.size(), 1u);
  EXPECT_EQ(r.CondList[0].Reach, 1);
  EXPECT_EQ(r.CondList[0].BagTypeList, std::vector<BallBagType>{BallBagType::Top});
}

TEST_F(VideoDataMgrTest, StoredFormIsPackedJsonUnderBothKeys) {
  VideoDataMgr::AddVideoData(Replay(4));
  // ordered_json keeps members in the order of the text; the default nlohmann::json sorts them by
  // key, and begin() would then say nothing about what was written first.
  auto j = nlohmann::ordered_json::parse(Tools::Decompress(Store().GetString("VideoData_1.0")));
  ASSERT_TRUE(j.is_array());
  EXPECT_EQ(j[0].begin().key(), "CheckpointID");
  EXPECT_EQ(j[0]["CheckpointType"], 1);
  EXPECT_TRUE(j[0]["CreateTime"].is_string());
  EXPECT_TRUE(j[0]["RoundList"][0].contains("ObstacleBallDropList"));
  VideoDataMgr::CollectVideo(VideoDataMgr::VideoDataList()[0]);
  // One collect changes both lists, so both keys must be rewritten: a save of the favourites alone
  // would leave the replay in both stored lists.
  EXPECT_EQ(StoredList("CollectVideoData_1.0").size(), 1u);
  EXPECT_TRUE(StoredList("VideoData_1.0").empty());
}

TEST_F(VideoDataMgrTest, CapDropsTheOldestAndNeverAFavourite) {
  for (int level = 1; level <= 50; ++level) VideoDataMgr::AddVideoData(Replay(level, 0));
  VideoPtr favourite = VideoDataMgr::VideoDataList().back();  // level 1, the oldest
  VideoDataMgr::CollectVideo(favourite);
  // The move to the favourites frees a place, so level 51 below fits without pushing anything out
  // and the list runs 51 down to 2.
  ASSERT_EQ(VideoDataMgr::VideoDataList().size(), 49u);
  VideoDataMgr::AddVideoData(Replay(51, 0));
  EXPECT_EQ(VideoDataMgr::VideoDataList().size(), 50u);  // room for 50 besides the favourite
  EXPECT_EQ(VideoDataMgr::VideoDataList().back()->CheckpointID, 2);
  VideoDataMgr::AddVideoData(Replay(52, 0));
  EXPECT_EQ(VideoDataMgr::VideoDataList().size(), 50u);
  EXPECT_EQ(VideoDataMgr::VideoDataList().front()->CheckpointID, 52);
  EXPECT_EQ(VideoDataMgr::VideoDataList().back()->CheckpointID, 3);
  for (int level = 53; level <= 120; ++level) VideoDataMgr::AddVideoData(Replay(level, 0));
  ASSERT_EQ(VideoDataMgr::CollectVideoDataList().size(), 1u);
  EXPECT_EQ(VideoDataMgr::CollectVideoDataList()[0], favourite);
  auto stored = StoredList("VideoData_1.0");
  ASSERT_EQ(stored.size(), 50u);
  EXPECT_EQ(stored.front()->CheckpointID, 120);
  EXPECT_EQ(stored.back()->CheckpointID, 71);
}

TEST_F(VideoDataMgrTest, OverfullStoredListIsBroughtBackToTheCap) {
  std::vector<VideoPtr> stored;
  for (int level = 1; level <= 55; ++level) stored.push_back(Replay(level, 0));
  Store().SetString("VideoData_1.0", Tools::ToJson(stored, true));
  VideoDataMgr::LoadVideoData();
  ASSERT_EQ(VideoDataMgr::VideoDataList().size(), 55u);  // loaded in full
  // One add brings the list to 56 entries and cuts six from the end, levels 50 to 55, which leaves
  // 99 and levels 1 to 49. Place in the list decides, not CreateTime: level 28, dated day 1, stays
  // while level 55, dated day 28, goes.
  VideoDataMgr::AddVideoData(Replay(99, 0));
  ASSERT_EQ(VideoDataMgr::VideoDataList().size(), 50u);
  EXPECT_EQ(VideoDataMgr::VideoDataList().front()->CheckpointID, 99);
  EXPECT_EQ(VideoDataMgr::VideoDataList().back()->CheckpointID, 49);
}

TEST_F(VideoDataMgrTest, FavouritesAreKeptByIdentity) {
  VideoPtr a = Replay(7), b = Replay(7);  // equal contents, two replays
  VideoDataMgr::AddVideoData(a);
  VideoDataMgr::AddVideoData(b);
  EventRecorder events({GameEvent::UO_CollectionVideo, GameEvent::UO_DeleteVideo});
  VideoDataMgr::CollectVideo(a);
  ASSERT_EQ(VideoDataMgr::VideoDataList().size(), 1u);
  EXPECT_EQ(VideoDataMgr::VideoDataList()[0], b);
  EXPECT_FALSE(b->Collect);
  // A copy is not the stored replay: nothing happens.
  VideoDataMgr::CollectVideo(std::make_shared<VideoData>(*b));
  VideoDataMgr::RemoveCollectVideo(std::make_shared<VideoData>(*a));
  EXPECT_EQ(VideoDataMgr::VideoDataList().size(), 1u);
  EXPECT_EQ(VideoDataMgr::CollectVideoDataList().size(), 1u);
  EXPECT_EQ(events.Count(GameEvent::UO_CollectionVideo), 1u);
  EXPECT_EQ(events.Count(GameEvent::UO_DeleteVideo), 0u);
}

TEST_F(VideoDataMgrTest, CollectOnlyFromTheRecentListAndOnlyOnce) {
  VideoPtr kept = Replay(1), marked = Replay(2), stranger = Replay(3);
  marked->Collect = true;  // edited data: marked, yet in the recent list
  VideoDataMgr::AddVideoData(kept);
  VideoDataMgr::AddVideoData(marked);
  EventRecorder events({GameEvent::UO_CollectionVideo});
  VideoDataMgr::CollectVideo(stranger);
  // Found in the list but refused because Collect is already set; stranger above is refused
  // because it was never added.
  VideoDataMgr::CollectVideo(marked);
  VideoDataMgr::CollectVideo(nullptr);
  EXPECT_EQ(events.raised.size(), 0u);
  EXPECT_EQ(VideoDataMgr::VideoDataList().size(), 2u);
  VideoDataMgr::CollectVideo(kept);
  VideoDataMgr::CollectVideo(kept);  // now a favourite: no second move
  EXPECT_EQ(events.raised.size(), 1u);
  EXPECT_EQ(VideoDataMgr::CollectVideoDataList(), std::vector<VideoPtr>{kept});
}

TEST_F(VideoDataMgrTest, UnmarkingAFavouriteDeletesIt) {
  VideoPtr v = Replay(9);
  VideoDataMgr::AddVideoData(v);
  VideoDataMgr::CollectVideo(v);
  EventRecorder events({GameEvent::UO_DeleteVideo});
  // Unmarking does not hand the replay back to the recent list: afterwards neither list holds it.
  VideoDataMgr::RemoveCollectVideo(v);
  EXPECT_TRUE(VideoDataMgr::CollectVideoDataList().empty());
  EXPECT_TRUE(VideoDataMgr::VideoDataList().empty());
  EXPECT_EQ(events.raised.size(), 1u);
  EXPECT_TRUE(StoredList("CollectVideoData_1.0").empty());
  VideoDataMgr::RemoveCollectVideo(v);
  EXPECT_EQ(events.raised.size(), 1u);
}

TEST_F(VideoDataMgrTest, AddingTheSameReplayTwiceIsRefused) {
  VideoPtr v = Replay(5);
  testing_support::LogCapture log;
  VideoDataMgr::AddVideoData(v);
  // Refused because it is the same object; two replays with equal contents are both taken, as
  // FavouritesAreKeptByIdentity shows.
  VideoDataMgr::AddVideoData(v);
  VideoDataMgr::AddVideoData(nullptr);
  EXPECT_EQ(VideoDataMgr::VideoDataList().size(), 1u);
  EXPECT_TRUE(log.Has({"already stored"}));
}

TEST_F(VideoDataMgrTest, UnreadableListsAreKeptAsideAndStartEmpty) {
  std::string good = Tools::Compress(ListJson({Replay(1), Replay(2)}));
  // The texts fail at successive stages of reading: decoding, unpacking, then the shape of the
  // JSON. The truncated one is cut to a multiple of four characters, so a length of 1010 would
  // become 505 and then 504; it stays whole Base64 groups and the failure comes from the bzip2
  // data.
  const std::pair<const char*, std::string> cases[] = {
      {"not Base64", "@@@@"},
      {"truncated bzip2", good.substr(0, good.size() / 2 / 4 * 4)},
      {"null", Tools::Compress("null")},
      {"wrong-typed member", Tools::Compress(R"([{"CheckpointID": 1, "Crown": "yes"}])")},
      {"an object, not a list", Tools::Compress(R"({"CheckpointID": 1})")},
  };
  for (const auto& [name, stored] : cases) {
    SCOPED_TRACE(name);
    Store().DeleteAll();
    Store().SetString("VideoData_1.0", stored);
    Store().SetString("CollectVideoData_1.0", stored);
    // A replay left in memory must give way too: a failed load empties the list instead of leaving
    // the old one.
    VideoDataMgr::VideoDataList() = {Replay(8)};
    VideoDataMgr::LoadVideoData();
    VideoDataMgr::LoadCollectVideoData();
    EXPECT_TRUE(VideoDataMgr::VideoDataList().empty());
    EXPECT_TRUE(VideoDataMgr::CollectVideoDataList().empty());
    // Reading the store after a restart shows that the empty lists were saved over the unreadable
    // text, which the next start would otherwise meet again.
    Restart();
    EXPECT_TRUE(StoredList("VideoData_1.0").empty());
    EXPECT_TRUE(StoredList("CollectVideoData_1.0").empty());
    EXPECT_EQ(Kept("VideoData_1.0").back(), stored);
    EXPECT_EQ(Kept("CollectVideoData_1.0").back(), stored);
  }
}

TEST_F(VideoDataMgrTest, FirstStartWritesEmptyListsAndSetsNothingAside) {
  VideoDataMgr::LoadVideoData();
  VideoDataMgr::LoadCollectVideoData();
  EXPECT_TRUE(Store().HasKey("VideoData_1.0"));
  EXPECT_TRUE(Store().HasKey("CollectVideoData_1.0"));
  EXPECT_TRUE(Kept("VideoData_1.0").empty());
  EXPECT_TRUE(Kept("CollectVideoData_1.0").empty());
  // An empty list is stored as a packed empty array, which reads back as a list; packed null is
  // one of the texts that count as unreadable.
  EXPECT_EQ(Tools::Decompress(Store().GetString("VideoData_1.0")), "[]");
}

TEST_F(VideoDataMgrTest, LongFavouritesListAndMissingMembersLoad) {
  // More favourites than the profile allows (edited data) load in full; missing members
  // keep their defaults and null entries are dropped.
  std::string json = "[";
  for (int i = 0; i < 15; ++i) json += (i ? "," : "") + std::string(R"({"CheckpointID": )") +
                                       std::to_string(i + 1) + "}";
  json += ",null]";
  Store().SetString("CollectVideoData_1.0", Tools::Compress(json));
  UserDataMgr::UserData().MaxCollectVideoCount = 10;
  VideoDataMgr::LoadCollectVideoData();
  ASSERT_EQ(VideoDataMgr::CollectVideoDataList().size(), 15u);
  EXPECT_EQ(VideoDataMgr::CollectVideoDataList()[14]->CheckpointID, 15);
  EXPECT_EQ(VideoDataMgr::CollectVideoDataList()[0]->CreateTime, plat::DateTime::MinValue());
  EXPECT_TRUE(VideoDataMgr::CollectVideoDataList()[0]->RoundList.empty());
  EXPECT_TRUE(Kept("CollectVideoData_1.0").empty());
}

}  // namespace

TEST_F(VideoDataMgrTest, OutOfRangeReplayValuesAreMendedAndTheOriginalKept) {
  auto bad = Replay(5, 2);
  bad->CheckpointType = static_cast<CheckpointType>(2);
  bad->StarCount = -4;
  bad->RoundList[1].BallList[0].Type = static_cast<BallType>(7);
  // Main is a valid kind of ball but not a valid target, so it is mended to None; the same Main is
  // what the unknown ball kind 7 becomes.
  bad->RoundList[1].TargetBallType = BallType::Main;
  std::string stored = Tools::ToJson(std::vector<VideoPtr>{Replay(1), bad}, true);
  Store().SetString("VideoData_1.0", stored);
  testing_support::LogCapture log;
  VideoDataMgr::LoadVideoData();
  ASSERT_EQ(VideoDataMgr::VideoDataList().size(), 2u);
  const VideoData& v = *VideoDataMgr::VideoDataList()[1];
  EXPECT_EQ(v.CheckpointType, CheckpointType::Normal);
  EXPECT_EQ(v.StarCount, 0);
  EXPECT_EQ(v.RoundList[1].BallList[0].Type, BallType::Main);
  EXPECT_EQ(v.RoundList[1].TargetBallType, BallType::None);
  EXPECT_EQ(v.RoundList[1].BallList[0].Color, BallColor::Green);  // the rest as stored
  for (const char* field : {"[1].CheckpointType", "[1].StarCount",
                            "[1].RoundList[1].BallList[0].Type",
                            "[1].RoundList[1].TargetBallType"})
    EXPECT_TRUE(log.Has({"VideoData_1.0", field})) << field;
  // Four values are mended but the text is set aside once, in its stored form.
  EXPECT_EQ(Kept("VideoData_1.0"), std::vector<std::string>{stored});
  EXPECT_EQ(StoredList("VideoData_1.0")[1]->StarCount, 0);
  // The save-data check finds the same four.
  auto report = SaveDataCheck::CheckReplays(Tools::Decompress(stored));
  EXPECT_EQ(report.errors.size(), 4u);
}

// Saving off the frame: the store is written only once the packed text is pumped, that text
// is exactly what saving at once writes, and it holds the list as it was when the save was
// asked for, even if a record changes before the worker packs it.
TEST_F(VideoDataMgrTest, BackgroundSavingStoresTheSameTextLater) {
  VideoDataMgr::AddVideoData(Replay(1));
  VideoDataMgr::AddVideoData(Replay(2));
  const std::string before = Store().GetString(VideoDataMgr::VideoKey());

  VideoDataMgr::SetBackgroundSaving(true);
  VideoDataMgr::AddVideoData(Replay(3));
  std::string expected = Tools::ToJson(VideoDataMgr::VideoDataList(), true);
  VideoDataMgr::VideoDataList()[0]->CheckpointID = 99;  // after the save: not in the saved text
  EXPECT_EQ(Store().GetString(VideoDataMgr::VideoKey()), before);
  VideoDataMgr::Flush();
  EXPECT_EQ(Store().GetString(VideoDataMgr::VideoKey()), expected);

  // Saves asked for one after the other store the last list.
  VideoDataMgr::AddVideoData(Replay(4));
  VideoDataMgr::CollectVideo(VideoDataMgr::VideoDataList()[0]);
  std::string recent = Tools::ToJson(VideoDataMgr::VideoDataList(), true);
  std::string collected = Tools::ToJson(VideoDataMgr::CollectVideoDataList(), true);
  VideoDataMgr::SetBackgroundSaving(false);  // waits for the worker and stores its texts
  EXPECT_EQ(Store().GetString(VideoDataMgr::VideoKey()), recent);
  EXPECT_EQ(Store().GetString(VideoDataMgr::CollectKey()), collected);
  Restart();
  VideoDataMgr::LoadVideoData();
  ASSERT_EQ(VideoDataMgr::VideoDataList().size(), 3u);
  // The 99 set earlier was left out of the save then under way, and reached the store with the
  // next save, which packs the whole list again.
  EXPECT_EQ(VideoDataMgr::VideoDataList()[0]->CheckpointID, 99);
}

// Reading when first needed: nothing is read at start-up; the first change reads the stored
// lists before it applies, so no stored replay is lost.
TEST_F(VideoDataMgrTest, ListsAreReadWhenFirstNeeded) {
  VideoDataMgr::AddVideoData(Replay(1));
  VideoDataMgr::AddVideoData(Replay(2));
  VideoDataMgr::CollectVideo(VideoDataMgr::VideoDataList()[1]);
  VideoDataMgr::VideoDataList().clear();
  VideoDataMgr::CollectVideoDataList().clear();
  Restart();

  // Takes the place of the load calls at a start. The list stays empty even when asked for through
  // VideoDataList(), which does not trigger the read itself.
  VideoDataMgr::LoadLater();
  EXPECT_TRUE(VideoDataMgr::VideoDataList().empty());
  // The read has to come before the insert: the stored level 2 then stands behind the new level 3,
  // and the save that follows holds both. The favourites are read in the same step.
  VideoDataMgr::AddVideoData(Replay(3));
  ASSERT_EQ(VideoDataMgr::VideoDataList().size(), 2u);
  EXPECT_EQ(VideoDataMgr::VideoDataList()[0]->CheckpointID, 3);
  EXPECT_EQ(VideoDataMgr::VideoDataList()[1]->CheckpointID, 2);
  ASSERT_EQ(VideoDataMgr::CollectVideoDataList().size(), 1u);
  EXPECT_EQ(VideoDataMgr::CollectVideoDataList()[0]->CheckpointID, 1);
  // Read once: a later call does not read the store over the lists again.
  VideoDataMgr::VideoDataList().pop_back();
  // pop_back changed memory only, so a second read would bring level 2 back and the size to 2.
  VideoDataMgr::EnsureLoaded();
  EXPECT_EQ(VideoDataMgr::VideoDataList().size(), 1u);
}

// The physics mark: absent in replays stored before it existed (they were recorded at 8), kept
// as stored otherwise. A mark the game cannot step with reads as unknown, never as 8, and never
// costs the list: every replay loads, nothing is set aside, and saving the list again keeps
// the unknown mark unknown.
TEST_F(VideoDataMgrTest, PhysicsMarksLoadAsStoredAndABadMarkCostsNothing) {
  struct Case {
    const char* stored;  // the member as it stands in the stored text ("" : absent)
    int32_t read;        // the count read
    bool known;
  };
  // Whole numbers that fit int32_t are read as they stand, even outside 1 to 64, and just Known()
  // turns false; 64 and 65 sit on either side of the limit. A number too large for int32_t, a
  // fraction, a string, null or an array reads as 0.
  const Case cases[] = {
      {"", 8, true},
      {R"(, "PhysicsSubSteps": 4)", 4, true},
      {R"(, "PhysicsSubSteps": 8)", 8, true},
      {R"(, "PhysicsSubSteps": 64)", 64, true},
      {R"(, "PhysicsSubSteps": 0)", 0, false},
      {R"(, "PhysicsSubSteps": -4)", -4, false},
      {R"(, "PhysicsSubSteps": 65)", 65, false},
      {R"(, "PhysicsSubSteps": 1000000000000)", 0, false},
      {R"(, "PhysicsSubSteps": 4.5)", 0, false},
      {R"(, "PhysicsSubSteps": "four")", 0, false},
      {R"(, "PhysicsSubSteps": null)", 0, false},
      {R"(, "PhysicsSubSteps": [4])", 0, false},
  };
  std::string json = "[";
  for (size_t i = 0; i < std::size(cases); ++i)
    json += (i ? "," : "") + std::string(R"({"CheckpointID": )") + std::to_string(i + 1) +
            cases[i].stored + "}";
  json += "]";
  Store().SetString("VideoData_1.0", Tools::Compress(json));
  VideoDataMgr::LoadVideoData();
  const auto& list = VideoDataMgr::VideoDataList();
  ASSERT_EQ(list.size(), std::size(cases));
  EXPECT_TRUE(Kept("VideoData_1.0").empty());
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].stored);
    EXPECT_EQ(list[i]->CheckpointID, int32_t(i + 1));
    EXPECT_EQ(list[i]->PhysicsSubSteps.subSteps, cases[i].read);
    EXPECT_EQ(list[i]->PhysicsSubSteps.Known(), cases[i].known);
  }
  // Written back with the next change, every mark is stored and reads the same again.
  VideoDataMgr::AddVideoData(Replay(30));
  // Level 30 went to the front, so case i is now at i + 1.
  auto stored = StoredList("VideoData_1.0");
  ASSERT_EQ(stored.size(), std::size(cases) + 1);
  auto j = nlohmann::ordered_json::parse(Tools::Decompress(Store().GetString("VideoData_1.0")));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].stored);
    // What is written is the count that was read: "four" comes back as 0, and the absent member is
    // now spelled out as 8.
    EXPECT_EQ(j[i + 1]["PhysicsSubSteps"], cases[i].read);
    EXPECT_EQ(stored[i + 1]->PhysicsSubSteps.Known(), cases[i].known);
  }
}
