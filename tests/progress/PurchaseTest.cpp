// Purchases and chest claims change the profile all at once or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ProgressFixture.h"
#include "foundation/Tools.h"
#include "leveldata/LocalDataMgr.h"

namespace {

namespace fs = std::filesystem;

// Starts each test with the tables loaded and a new profile already saved, so a refused change has
// a stored state to be compared with.
class PurchaseTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    LocalDataMgr::Init();
    UserDataMgr::UserData() = UserDataMgr::NewProfile();
    UserDataMgr::Save();
  }
  /// Makes every later save fail: the data folder is replaced by a file.
  void BreakSaves() {
    // The folder has to go first, because a file cannot be created under the name of an existing
    // folder. With a plain file at that path, nothing can be written below it.
    fs::remove_all(dir.path);
    std::ofstream(dir.path) << "not a folder";
  }
  // The folder comes back empty, so the next save has to write the whole preference file again,
  // not just the latest change.
  void MendSaves() {
    fs::remove(dir.path);
    fs::create_directories(dir.path);
  }
  /// The profile as a restart would read it.
  UserData Stored() {
    // Load overwrites the live profile with what is on disk. The swap then puts the live one back
    // and leaves the loaded one in saved, so references such as u and owned in the tests still
    // show the live values afterwards.
    Restart();
    UserData saved = UserDataMgr::UserData();
    UserDataMgr::Load();
    std::swap(saved, UserDataMgr::UserData());
    return saved;
  }
};

TEST_F(PurchaseTest, BuyingTakesTheGoldGivesAndSelectsTheItemInOneSave) {
  struct Case {
    const char* name;
    bool table;
    int64_t gold, price;
    bool bought;
  };
  // Gold equal to the price is enough: 800 - 800 leaves 0, while 799 is refused and stays 799.
  const Case cases[] = {
      {"cue, more gold than the price", false, 900, 800, true},
      {"cue, gold exactly the price", false, 800, 800, true},
      {"cue, one gold short", false, 799, 800, false},
      {"table, exactly the price", true, 1000, 1000, true},
      {"table, short", true, 10, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserDataMgr::UserData() = UserDataMgr::NewProfile();
    UserDataMgr::UserData().Gold = c.gold;
    UserDataMgr::Save();
    EventRecorder events{GameEvent::UO_AddGold, GameEvent::UO_AddClubs, GameEvent::UO_SelectClubs,
                         GameEvent::UO_AddTableSkin, GameEvent::UO_SelectTableSkin};
    const int32_t id = c.table ? 1 : 2;
    bool ok = c.table ? UserDataMgr::BuyTableSkin(id, c.price) : UserDataMgr::BuyClubs(id, c.price);
    EXPECT_EQ(ok, c.bought);
    const UserData& u = UserDataMgr::UserData();
    const auto& owned = c.table ? u.TableSkinList : u.ClubsList;
    const bool has = std::find(owned.begin(), owned.end(), id) != owned.end();
    EXPECT_EQ(has, c.bought);
    EXPECT_EQ(u.Gold, c.bought ? c.gold - c.price : c.gold);
    EXPECT_EQ(c.table ? u.NowTableSkin : u.NowClubs, c.bought ? id : 0);
    // What is saved is what the player sees.
    UserData stored = Stored();
    EXPECT_EQ(stored.Gold, u.Gold);
    EXPECT_EQ(c.table ? stored.TableSkinList : stored.ClubsList, owned);
    // One purchase raises three events: the gold change, the item added and the item selected.
    EXPECT_EQ(events.raised.size(), c.bought ? 3u : 0u);
    if (c.bought) {
      // The gold event carries the change, not the new total, and as int64_t; Last fails on a
      // payload of another type.
      EXPECT_EQ(events.Last<int64_t>(GameEvent::UO_AddGold), -c.price);
    }
  }
}

TEST_F(PurchaseTest, AnOwnedItemIsNotSoldAgain) {
  UserDataMgr::UserData().Gold = 5000;
  ASSERT_TRUE(UserDataMgr::BuyClubs(3, 1200));
  EXPECT_FALSE(UserDataMgr::BuyClubs(3, 1200));
  // 5000 - 1200 = 3800: the price is taken once, though the gold would have paid for a second cue.
  EXPECT_EQ(UserDataMgr::UserData().Gold, 3800);
  EXPECT_EQ(std::count(UserDataMgr::UserData().ClubsList.begin(), UserDataMgr::UserData().ClubsList.end(), 3), 1);
}

TEST_F(PurchaseTest, AFailedSaveLeavesNeitherTheGoldTakenNorTheItemGiven) {
  struct Case {
    const char* name;
    bool (*act)();
  };
  const Case cases[] = {
      {"cue", [] { return UserDataMgr::BuyClubs(2, 800); }},
      {"table", [] { return UserDataMgr::BuyTableSkin(4, 3000); }},
      {"crown chest", [] { return UserDataMgr::ClaimCrownChestReward(3, 14, 2000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserDataMgr::UserData() = UserDataMgr::NewProfile();
    UserDataMgr::UserData().Gold = 5000;
    UserDataMgr::UserData().CrownIdList = {1, 2, 3};
    UserDataMgr::Save();
    // A copy, not a reference: it must keep the old values while the action works on the live
    // profile.
    const UserData before = UserDataMgr::UserData();
    EventRecorder events{GameEvent::UO_AddGold, GameEvent::UO_AddClubs, GameEvent::UO_SelectClubs,
                         GameEvent::UO_AddTableSkin, GameEvent::UO_SelectTableSkin};
    BreakSaves();
    EXPECT_FALSE(c.act());
    // Comparing the whole profiles as JSON also catches a changed member that the checks on the
    // stored profile below do not name.
    EXPECT_EQ(Tools::ToJson(UserDataMgr::UserData(), false), Tools::ToJson(before, false));
    EXPECT_TRUE(events.raised.empty());
    // A later save (of anything) does not carry the refused change to disk either.
    MendSaves();
    // Adding 0 changes no value but still saves, so whatever the refused action had left in memory
    // would reach the disk here.
    UserDataMgr::AddPhy(0);
    UserData stored = Stored();
    EXPECT_EQ(stored.Gold, before.Gold);
    EXPECT_EQ(stored.ClubsList, before.ClubsList);
    EXPECT_EQ(stored.TableSkinList, before.TableSkinList);
    EXPECT_EQ(stored.ClaimCrownChestList, before.ClaimCrownChestList);
  }
}

TEST_F(PurchaseTest, AChestGivesItsCueOrTheCuesPriceWhenOwnedOnce) {
  struct Case {
    const char* name;
    bool owned;
    int64_t goldAfter;
    size_t cues;
  };
  // A new cue leaves the gold at 110 and makes the list {0, 14}. An owned one leaves the list
  // alone and pays its price: 110 + 2000 = 2110.
  const Case cases[] = {{"new cue", false, 110, 2}, {"owned cue: its price", true, 2110, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserDataMgr::UserData() = UserDataMgr::NewProfile();
    if (c.owned) UserDataMgr::UserData().ClubsList.push_back(14);
    EXPECT_TRUE(UserDataMgr::ClaimCrownChestReward(3, 14, 2000));
    EXPECT_FALSE(UserDataMgr::ClaimCrownChestReward(3, 14, 2000));  // once only
    const UserData& u = UserDataMgr::UserData();
    EXPECT_EQ(u.Gold, c.goldAfter);
    EXPECT_EQ(u.ClubsList.size(), c.cues);
    EXPECT_EQ(u.ClaimCrownChestList, std::vector<int32_t>{3});
    EXPECT_EQ(Stored().Gold, c.goldAfter);
  }
}

}  // namespace
