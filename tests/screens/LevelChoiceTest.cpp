// The level choice, crown chest, map list and title buttons in the running main scene, driven
// by taps and drags.
#include <gtest/gtest.h>

#include <fstream>

#include "PlayScreenFixture.h"
#include "foundation/Tools.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/UIEffect_CrownFlyChest.h"
#include "screens/CheckpointSlot.h"
#include "screens/GamePanel.h"
#include "screens/ScrollCtl.h"
#include "screens/HeroChestWindow.h"
#include "screens/LanguageText.h"
#include "screens/MapSlot.h"
#include "screens/SCP_CrownProgress.h"
#include "screens/SCP_StarProgress.h"
#include "screens/SelectCheckpointPanel.h"
#include "screens/SelectMapPanel.h"
#include "screens/TextIds.h"
#include "screens/TitleCommonPanel.h"

namespace {

// Scene path of the level choice, used as the prefix of tap targets; a slot's target is this plus
// "/View/Content/Page/", the slot object's name and "/Bg".
constexpr const char* kPanel = "Canvas/SelectCheckpointPanel";

// Adds the steps these tests share to the play screen fixture. Tests write progress straight into
// UserDataMgr::UserData() and then call Open, so that the panel is shown with the new values.
struct LevelChoice : PlayScreenFixture {
  SelectCheckpointPanel& panel() { return *screens().selectCheckpointPanel.lock(); }
  /// Opens map `mapId` of `type` as the title does, and lets it settle.
  void Open(int mapId, CheckpointType type = CheckpointType::Normal) {
    // The title and the panel are hidden first, so each case shows the map afresh even when the
    // case before it left the panel open.
    screens().titleCommonPanel.lock()->Hide(false, 0, {});
    // The qualified name calls the base class's Hide directly, bypassing any override in
    // SelectCheckpointPanel.
    panel().PanelBase::Hide(false, 0, {});
    panel().Show(mapId, type);
    Tick(2);
  }
  // Finds a level's slot among the active ones only, so null means that the level has no slot on
  // view now. Callers that use the result unchecked rely on the level being on the current page.
  CheckpointSlot* Slot(int id) {
    for (auto& w : panel().slotList)
      if (auto s = w.lock(); s && Active(s.get()) && s->CheckpointId == id) return s.get();
    return nullptr;
  }
  // An expired pointer counts as not shown, and an object that is itself active but sits under an
  // inactive parent does too.
  bool Shown(const std::weak_ptr<plat::GameObject>& w) {
    auto o = w.lock();
    return o && o->activeInHierarchy();
  }
  /// A swipe across the level choice: `dx` screen pixels, over a few frames.
  void Swipe(double dx) {
    // The path is centred on x = 540: a dx of -700 runs from 890 to 190, and a dx of 700 runs the
    // other way.
    plat::Vec2 from{540 - dx / 2, 1100}, to{540 + dx / 2, 1100};
    ui().Dispatch(plat::InputEvent::Down(from));
    Tick();
    // Six equal moves with a frame after each, so the drag is seen in progress; for 700 pixels a
    // move is about 117. The last one already reaches the end point, so the finger lifts without a
    // further jump.
    for (int i = 1; i <= 6; ++i) {
      ui().Dispatch(plat::InputEvent::Move(from + (to - from) * (i / 6.0)));
      Tick();
    }
    ui().Dispatch(plat::InputEvent::Up(to));
    // Leaves time for the slide to finish, because callers read the page and the strip's position
    // right after this returns.
    Tick(30);
  }
  /// Replaces the normal maps with three of 10, 25 and 11 levels (unlocks 0, 10, 35).
  void UseLongMaps() {
    // Only the copy in the fixture's own directory is rewritten. Call this before Open, which then
    // finds the new maps.
    auto file = dir.path / "Json" / "NormalMapConfig.json";
    std::ofstream out(file, std::ios::trunc);
    // Builds one map entry whose levels are numbered on from `first`: map(2, 10, 11, 25) lists
    // levels 11 to 35. Each unlock value is the number of levels in the maps before it, so map 3
    // needs 10 + 25 = 35.
    auto map = [](int id, int unlock, int first, int count) {
      std::string s = "{\"MapID\": " + std::to_string(id) + ", \"CheckpointType\": 0, \"Unlock\": " +
                      std::to_string(unlock) + ", \"CheckpointList\": [";
      for (int i = 0; i < count; ++i) s += (i ? ", " : "") + std::to_string(first + i);
      s += "], \"SlotPointList\": [";
      // Ten slot points are written whatever the level count, which is one page's worth. The keys
      // alternate between -200 and 200 and the values climb by 140 from -650 to 610.
      for (int i = 0; i < 10; ++i)
        s += std::string(i ? ", " : "") + "{\"Key\": " + std::to_string(i % 2 ? 200 : -200) +
             ", \"Value\": " + std::to_string(-650 + 140 * i) + "}";
      return s + "], \"ChestReward\": {\"Key\": 0, \"Value\": 0}}";
    };
    out << "[" << map(1, 0, 1, 10) << ",\n" << map(2, 10, 11, 25) << ",\n" << map(3, 35, 36, 11) << "]";
    // Closing writes out what the stream still buffers; without it the reload below could read a
    // cut-off file.
    out.close();
    // The tables are read anew so that the rewritten file takes effect in the running scene.
    LocalDataMgr::Reset();
    LocalDataMgr::Init();
  }
};

// Slots show the map's levels that are shipped (a map may name more: map 2 names 11-20, the
// hero map 1-10); a level opens once the one before it is passed.
TEST_F(LevelChoice, LevelsOpenUpToOneBeyondTheProgressWithTheMarkerOnTheNext) {
  struct Case {
    const char* name;
    CheckpointType type;
    int map;
    int progress;
    std::vector<int32_t> crowns;
    std::vector<int> open, crowned;
    // 0 means that no slot carries the marker, as level ids start at 1.
    int marked;
    std::vector<int> stars;  // per slot 1..3 (hero)
  };
  const Case cases[] = {
      {"new player", CheckpointType::Normal, 1, 0, {}, {1}, {}, 1, {}},
      {"four passed, two crowns", CheckpointType::Normal, 1, 4, {2, 4}, {1, 2, 3, 4, 5}, {2, 4}, 5, {}},
      {"map done", CheckpointType::Normal, 1, 10, {1}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1}, 0, {}},
      {"every shipped level passed", CheckpointType::Normal, 2, 14, {12}, {11, 12, 13, 14}, {12}, 0, {}},
      {"hero, one level with two stars", CheckpointType::Hero, 1, 1, {}, {1, 2}, {}, 2, {2, 0, 0}},
  };
  const int shippedNormal = game().MaxCheckpoint, shippedHero = game().MaxHeroCheckpoint;
  // The table's rows are written for these counts, for example 14 as the last slot of map 2, so
  // the test stops here if the shipped levels change.
  ASSERT_EQ(shippedNormal, 14);
  ASSERT_EQ(shippedHero, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserData& u = UserDataMgr::UserData();
    // Hero rows leave the normal progress at 10 and do not use their `progress` field; their state
    // comes from the pass list below, which holds hero level 1 with two stars.
    u.Checkpoint = c.type == CheckpointType::Normal ? c.progress : 10;
    u.CrownIdList = c.crowns;
    u.PassHeroCheckpointList.clear();
    if (c.type == CheckpointType::Hero) u.PassHeroCheckpointList.push_back({1, 2});
    Open(c.map, c.type);
    // Maps are taken to start at every tenth level: map 1 gives 1 and map 2 gives 11.
    const int first = c.map * 10 - 9;
    const int shipped = c.type == CheckpointType::Hero ? shippedHero : shippedNormal;
    // All ten ids the map names are tried, so the ids past the shipped levels (15 to 20 on map 2,
    // 4 to 10 on the hero map) are checked for having no slot.
    for (int id = first; id < first + 10; ++id) {
      SCOPED_TRACE(id);
      CheckpointSlot* slot = Slot(id);
      if (id > shipped) {
        EXPECT_FALSE(slot) << "a slot for a level without a file";
        continue;
      }
      ASSERT_TRUE(slot);
      const bool open = std::count(c.open.begin(), c.open.end(), id) > 0;
      EXPECT_EQ(slot->isUnlock, open);
      auto bg = slot->image_bg.lock();
      // A locked slot has the same colour in both modes; the mode decides the colour of an open
      // slot only.
      const plat::Color want = !open ? CheckpointSlot::kLocked
                               : c.type == CheckpointType::Hero ? CheckpointSlot::kOpenHero
                                                                : CheckpointSlot::kOpenNormal;
      EXPECT_EQ(bg->color.r, want.r);
      EXPECT_EQ(bg->color.b, want.b);
      EXPECT_EQ(Shown(slot->go_select), id == c.marked);
      EXPECT_EQ(Shown(slot->crown), std::count(c.crowned.begin(), c.crowned.end(), id) > 0);
      EXPECT_EQ(slot->text_number.lock()->text, std::to_string(id));
      if (c.type == CheckpointType::Hero) {
        // Counts the lit stars rather than checking which are lit. Indexing by id - 1 stays in
        // range because only hero levels 1 to 3 get this far.
        int lit = 0;
        for (auto& s : slot->starList) lit += Shown(s);
        EXPECT_EQ(lit, c.stars[id - 1]);
      }
    }
  }
}

// With one level passed, level 2 is the last open one and level 3 the first locked one, so the two
// taps fall on either side of the boundary.
TEST_F(LevelChoice, ALockedLevelSaysSoAndAnOpenOneIsEnteredForOneEnergy) {
  UserDataMgr::UserData().Checkpoint = 1;
  Open(1);
  const int32_t phy = UserDataMgr::UserData().Phy;
  TapObject(std::string(kPanel) + "/View/Content/Page/" + Slot(3)->gameObject().name() + "/Bg");
  EXPECT_EQ(Toasts(20006), 1);
  EXPECT_TRUE(Active(&panel()));
  EXPECT_EQ(UserDataMgr::UserData().Phy, phy);
  // The count is taken before the tap, so that the load made on entering the scene is not mistaken
  // for this one.
  size_t loads = Count(GameEvent::LoadCheckpointComplete);
  TapObject(std::string(kPanel) + "/View/Content/Page/" + Slot(2)->gameObject().name() + "/Bg");
  ASSERT_TRUE(TickUntil([&] { return Count(GameEvent::LoadCheckpointComplete) > loads; }, 120));
  EXPECT_EQ(GameMgr::Checkpoint().ID, 2);
  EXPECT_EQ(UserDataMgr::UserData().Phy, phy - 1);
  // The load can complete before the change of screens has finished, so more frames pass before
  // the panels are checked.
  Tick(120);
  EXPECT_FALSE(Active(&panel()));
  EXPECT_TRUE(Active(screens().gamePanel.lock().get()));
}

// A page holds ten levels and the panel opens on the page of the next level, progress + 1. For map
// 2 with progress 24 that is level 25, and (25 - 11) / 10 gives page 1. When the next level lies
// beyond the map, the last page is used.
TEST_F(LevelChoice, PagesFollowTheProgressAndTheArrowsShowWhereTheyLead) {
  UseLongMaps();
  struct Case {
    const char* name;
    int map, progress;
    int page, maxPage;
    bool left, right, lastMap, nextMap;
  };
  // The link to the previous map belongs to the first page of a map other than map 1; the link to
  // the next map needs both the last page and enough progress, as in map 2 with 35 levels passed.
  const Case cases[] = {
      {"ten levels: one page", 1, 0, 0, 0, false, false, false, false},
      {"next level on the next map: last page, next map open", 1, 10, 0, 0, false, false, false, true},
      {"first page of map 2", 2, 10, 0, 2, false, true, true, false},
      {"frontier on the middle page", 2, 24, 1, 2, true, true, false, false},
      {"frontier beyond the map: last page", 2, 35, 2, 2, true, false, false, true},
      {"eleven levels: two pages", 3, 35, 0, 1, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserDataMgr::UserData().Checkpoint = c.progress;
    Open(c.map);
    EXPECT_EQ(panel().page, c.page);
    EXPECT_EQ(panel().maxPage, c.maxPage);
    EXPECT_EQ(Shown(panel().go_btn_left), c.left);
    EXPECT_EQ(Shown(panel().go_btn_right), c.right);
    EXPECT_EQ(Shown(panel().go_lastMap), c.lastMap);
    EXPECT_EQ(Shown(panel().go_nextMap), c.nextMap);
    int marks = 0;
    for (auto& m : panel().pageToggleList) marks += m.lock()->gameObject().activeSelf();
    // Pages count from 0, so there is one mark more than maxPage: 25 levels give maxPage 2 and
    // three marks.
    EXPECT_EQ(marks, c.maxPage + 1);
  }
}

TEST_F(LevelChoice, SwipesTurnPagesAtTheEndOfTheSlideAndMapsBeyondTheEnds) {
  UseLongMaps();
  struct Case {
    const char* name;
    int map, progress;
    double dx;  // finger travel in pixels (negative: towards the next page)
    int mapAfter, pageAfter;
  };
  // Every outcome a swipe can have: a page turned, a return after too short a drag, a change of
  // map past either end, and no change where there is no map to go to or it is still locked.
  const Case cases[] = {
      {"next page", 2, 24, -700, 2, 2},
      {"previous page", 2, 24, 700, 2, 0},
      {"a short drag snaps back", 2, 24, -60, 2, 1},
      {"before the first page: previous map", 2, 10, 700, 1, 0},
      {"past the last page: next map, its first page", 2, 35, -700, 3, 0},
      {"map 1, page 0: no swipe to the left", 1, 0, 700, 1, 0},
      {"last page without the next map open: nothing", 2, 34, -700, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserDataMgr::UserData().Checkpoint = c.progress;
    Open(c.map);
    if (c.progress == 34) {  // the frontier is level 35, on the last page already
      // A start on page 1 would also end on page 2, by an ordinary page turn, so the starting page
      // is checked to make the case mean something.
      ASSERT_EQ(panel().page, 2);
    }
    Swipe(c.dx);
    ASSERT_TRUE(panel().MapConfig);
    EXPECT_EQ(panel().MapConfig->MapID, c.mapAfter);
    EXPECT_EQ(panel().page, c.pageAfter);
    // The strip rests in the middle again.
    EXPECT_DOUBLE_EQ(panel().scrollCtl.lock()->rect.lock()->anchoredPosition.x, -1080);
  }
}

TEST_F(LevelChoice, ALevelPlayedBeforeKeepsItsPageTheFrontierDoesNot) {
  UseLongMaps();
  UserData& u = UserDataMgr::UserData();
  u.Checkpoint = 24;
  // With this set as far as the progress, level 12 counts as entered before, while the next level,
  // 25, keeps the opening page at 1.
  u.SD_IntoNormalCheckpoint = 24;
  Open(2);
  ASSERT_EQ(panel().page, 1);
  TapObject(std::string(kPanel) + "/Btn_Left");
  ASSERT_EQ(panel().page, 0);
  // Level 12 was entered before: after it, the level choice comes back on this page.
  TapObject(std::string(kPanel) + "/View/Content/Page/" + Slot(12)->gameObject().name() + "/Bg");
  // The tap itself stores the page the player was on, before the level has loaded.
  EXPECT_EQ(panel().fixedPage, 0);
  Tick(150);
  ASSERT_EQ(GameMgr::Checkpoint().ID, 12);
  SelectCheckpointPanel::ShowAfterLevel();
  // Without the stored page the panel would open on page 1, where level 25 is, so page 0 below
  // proves that the stored one was used.
  ASSERT_TRUE(TickUntil([&] { return Active(&panel()); }, 120));
  EXPECT_EQ(panel().page, 0);
  EXPECT_EQ(panel().fixedPage, -1);  // used once
  // The last page never fixes itself.
  panel().page = panel().maxPage;
  // On the last page the call leaves -1, the value for no stored page.
  panel().SetFixedPage();
  EXPECT_EQ(panel().fixedPage, -1);
}

// The goals are 3, 7, 12, 18, 25, 35 and 50 crowns, and the claimed list holds the goals
// themselves. With 3 and 12 claimed the strip goes back to 7, so 8 crowns read "8/7".
TEST_F(LevelChoice, TheCrownStripAimsAtTheLowestUnclaimedChest) {
  struct Case {
    const char* name;
    int crowns;
    std::vector<int32_t> claimed;
    std::string text;
    SCP_CrownProgress::ChestState state;
    bool glow, lid;
  };
  using S = SCP_CrownProgress::ChestState;
  const Case cases[] = {
      {"none yet", 0, {}, "0/3", S::CannotClaim, false, true},
      {"one short", 2, {}, "2/3", S::CannotClaim, false, true},
      {"exactly the goal", 3, {}, "3/3", S::CanClaim, true, true},
      {"first claimed: the next goal", 3, {3}, "3/7", S::CannotClaim, false, true},
      {"a later chest skipped", 8, {3, 12}, "8/7", S::CanClaim, true, true},
      {"all claimed: stays on the last", 60, {3, 7, 12, 18, 25, 35, 50}, "60/50", S::Claimed, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserData& u = UserDataMgr::UserData();
    u.CrownIdList.clear();
    // The strip counts the crowns, so made-up ids from 100 serve as well as real levels.
    for (int i = 0; i < c.crowns; ++i) u.CrownIdList.push_back(100 + i);
    // Marks every crown as already shown, so that no crown flight starts when the map opens.
    u.OT_CrownAnimation = u.CrownIdList;
    u.ClaimCrownChestList = c.claimed;
    Open(1);
    auto strip = panel().crownProgress.lock();
    ASSERT_TRUE(Active(strip.get()));
    EXPECT_EQ(strip->text_progress.lock()->text, c.text);
    EXPECT_EQ(strip->chestState, c.state);
    EXPECT_EQ(Shown(strip->go_BackLight), c.glow);
    EXPECT_EQ(Shown(strip->go_chestLid), c.lid);
    // The filled share stops at 1: 2 crowns of 3 fill two thirds of the bar, while 8 of 7 fill it
    // exactly. The cast avoids integer division, which would give 0 for the first.
    const double share = std::min(1.0, double(c.crowns) / strip->chest.Key);
    EXPECT_NEAR(strip->sliderMask.lock()->sizeDelta.x, strip->sliderBG.lock()->sizeDelta.x * share, 1e-9);
  }
}

TEST_F(LevelChoice, AFullChestGivesItsCueOrItsPriceAndAnEarlyTapOnlyShowsIt) {
  struct Case {
    const char* name;
    int crowns;
    bool ownsCue;
    bool claims;
    int64_t goldGain;
  };
  // The first chest wants 3 crowns and holds cue 14; a player who owns that cue gets 2000 gold
  // instead.
  const Case cases[] = {
      {"claims the cue", 3, false, true, 0},
      {"owned cue: its price in gold", 3, true, true, 2000},
      {"not full: a preview", 2, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserData& u = UserDataMgr::UserData();
    u.CrownIdList = {};
    for (int i = 0; i < c.crowns; ++i) u.CrownIdList.push_back(100 + i);
    u.OT_CrownAnimation = u.CrownIdList;
    u.ClaimCrownChestList.clear();
    // Resets the owned cues, because the case before may have added cue 14 and would turn this one
    // into the owned case.
    u.ClubsList = {0};
    if (c.ownsCue) u.ClubsList.push_back(14);
    // Gold carries over from case to case, so only the gain since this point is compared.
    const int64_t gold = u.Gold;
    Open(1);
    TapObject(std::string(kPanel) + "/SCP_CrownProgress/Chest");
    auto window = screens().heroChestWindow.lock();
    // The window opens for a preview as well; the title and the changed player data are what tell
    // a claim from a preview.
    EXPECT_TRUE(Active(window.get()));
    EXPECT_EQ(Shown(window->go_title), c.claims);
    EXPECT_EQ(u.ClaimCrownChestList, c.claims ? std::vector<int32_t>{3} : std::vector<int32_t>{});
    // At most one copy of the cue is allowed: claiming a chest whose cue is owned must not add a
    // second.
    EXPECT_EQ(std::count(u.ClubsList.begin(), u.ClubsList.end(), 14), c.claims || c.ownsCue ? 1 : 0);
    EXPECT_EQ(u.Gold, gold + c.goldGain);
    // An owned cue shows the gold in its place; otherwise the cue's picture.
    EXPECT_EQ(Shown(window->go_clubs), !c.ownsCue);
    EXPECT_EQ(Active(window->text_Gold.lock().get()), c.ownsCue);
    if (c.ownsCue) {
      EXPECT_EQ(window->text_Gold.lock()->text, LanguageText::Format(TextIds::GoldReward, {Tools::Convert_Gold(2000)}));
    }
    // After a claim the strip moves to the next goal while the window is still open, from "3/3" to
    // "3/7".
    EXPECT_EQ(panel().crownProgress.lock()->text_progress.lock()->text,
              std::to_string(c.crowns) + (c.claims ? "/7" : "/3"));
    Tick(10);  // the window takes taps once it has faded in
    TapObject("Canvas/HeroChestWindow/Frame/Close");
    Tick(20);
    EXPECT_FALSE(Active(window.get()));
    // The cue's picture may be destroyed or just hidden on closing; either counts as gone.
    EXPECT_TRUE(window->go_clubs.expired() || !Shown(window->go_clubs));
  }
  // A claimed chest in view only says so.
  UserDataMgr::UserData().ClaimCrownChestList = {3, 7, 12, 18, 25, 35, 50};
  Open(1);
  TapObject(std::string(kPanel) + "/SCP_CrownProgress/Chest");
  EXPECT_EQ(Toasts(20012), 1);
}

TEST_F(LevelChoice, TheStarStripCountsTheMapsStarsTowardsItsChest) {
  // The shipped hero map 1 holds levels 1-10; its chest wants 20 stars for cue 30.
  struct Case {
    const char* name;
    std::vector<KeyValue> passed;  // hero level id, stars
    // Holds the ids of maps whose chest was claimed, unlike the crown chests, which are recorded
    // by their goal.
    std::vector<int32_t> claimed;
    std::string text;
    SCP_StarProgress::ChestState state;
    bool glow, lid;
    double share;
  };
  using S = SCP_StarProgress::ChestState;
  // Six levels of three stars make 18, so the stars of level 7 decide: 1 gives 19 and 2 gives
  // exactly the goal of 20.
  std::vector<KeyValue> nineteen = {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 1}};
  std::vector<KeyValue> twenty = {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 2}};
  std::vector<KeyValue> all = {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3},
                               {6, 3}, {7, 3}, {8, 3}, {9, 3}, {10, 3}};
  std::vector<KeyValue> offMap = nineteen;
  offMap.push_back({11, 3});  // a level of another map adds nothing
  // The share is the stars over 20, at most 1: 19 stars give 0.95 and 30 stars still give 1. A
  // claim recorded for map 2 leaves the chest of map 1 claimable.
  const Case cases[] = {
      {"no stars", {}, {}, "0/20", S::CannotClaim, false, true, 0},
      {"one short", nineteen, {}, "19/20", S::CannotClaim, false, true, 0.95},
      {"another map's stars do not count", offMap, {}, "19/20", S::CannotClaim, false, true, 0.95},
      {"exactly the goal", twenty, {}, "20/20", S::CanClaim, true, true, 1},
      {"beyond the goal: the bar stays full", all, {}, "30/20", S::CanClaim, true, true, 1},
      {"claimed", all, {1}, "30/20", S::Claimed, false, false, 1},
      {"another map's claim", all, {2}, "30/20", S::CanClaim, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserData& u = UserDataMgr::UserData();
    u.PassHeroCheckpointList = c.passed;
    u.ClaimHeroChestList = c.claimed;
    Open(1, CheckpointType::Hero);
    auto strip = panel().starProgress.lock();
    ASSERT_TRUE(Active(strip.get()));
    // The two strips exclude each other: hero maps show the stars, normal maps the crowns.
    EXPECT_FALSE(Active(panel().crownProgress.lock().get()));
    EXPECT_EQ(strip->text_star.lock()->text, c.text);
    EXPECT_EQ(strip->chestState, c.state);
    EXPECT_EQ(Shown(strip->go_BackLight), c.glow);
    EXPECT_EQ(Shown(strip->go_light), c.glow);
    EXPECT_EQ(Shown(strip->go_chestLid), c.lid);
    EXPECT_NEAR(strip->sliderMask.lock()->sizeDelta.x, strip->sliderBG.lock()->sizeDelta.x * c.share, 1e-9);
  }
  // Normal maps show the crowns instead.
  Open(1);
  EXPECT_FALSE(Active(panel().starProgress.lock().get()));
  EXPECT_TRUE(Active(panel().crownProgress.lock().get()));
}

TEST_F(LevelChoice, AHeroMapWithoutAChestHasNoStarStrip) {
  auto file = dir.path / "Json" / "HeroMapConfig.json";
  // The stream is a temporary, so it is closed at the end of this statement, before the tables are
  // read again. The map's reward has key 0 and value 0, which stands for no chest.
  std::ofstream(file, std::ios::trunc)
      << "[{\"MapID\": 1, \"CheckpointType\": 1, \"Unlock\": 0, \"CheckpointList\": [1, 2, 3], "
         "\"SlotPointList\": [{\"Key\": 0, \"Value\": -300}, {\"Key\": 0, \"Value\": 0}, "
         "{\"Key\": 0, \"Value\": 300}], \"ChestReward\": {\"Key\": 0, \"Value\": 0}}]";
  LocalDataMgr::Reset();
  LocalDataMgr::Init();
  Open(1, CheckpointType::Hero);
  ASSERT_TRUE(Active(&panel()));
  EXPECT_FALSE(Active(panel().starProgress.lock().get()));
}

// Taps the chest twice in each case, since a repeated tap must not give the cue or the gold again.
TEST_F(LevelChoice, TheStarChestIsClaimedOnce) {
  struct Case {
    const char* name;
    bool full, ownsCue;
    bool claims;
    int64_t goldGain;
  };
  const Case cases[] = {
      {"claims the cue", true, false, true, 0},
      {"owned cue: its price in gold", true, true, true, 5000},
      {"not full: a preview", false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserData& u = UserDataMgr::UserData();
    // Level 7 tips the balance: 18 + 2 = 20 stars fill the chest, 18 + 1 = 19 do not.
    u.PassHeroCheckpointList = {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, c.full ? 2 : 1}};
    u.ClaimHeroChestList.clear();
    u.ClubsList = {0};
    if (c.ownsCue) u.ClubsList.push_back(30);
    const int64_t gold = u.Gold;
    Open(1, CheckpointType::Hero);
    TapObject(std::string(kPanel) + "/SCP_StarProgress/Chest");
    auto window = screens().heroChestWindow.lock();
    EXPECT_TRUE(Active(window.get()));
    EXPECT_EQ(Shown(window->go_title), c.claims);
    EXPECT_EQ(u.ClaimHeroChestList, c.claims ? std::vector<int32_t>{1} : std::vector<int32_t>{});
    EXPECT_EQ(std::count(u.ClubsList.begin(), u.ClubsList.end(), 30), c.claims || c.ownsCue ? 1 : 0);
    EXPECT_EQ(u.Gold, gold + c.goldGain);
    EXPECT_EQ(Shown(window->go_clubs), !c.ownsCue);
    Tick(10);
    TapObject("Canvas/HeroChestWindow/Frame/Close");
    Tick(20);
    // A second tap on a claimed chest only says so: nothing more is given.
    const int toasts = Toasts(20012);
    TapObject(std::string(kPanel) + "/SCP_StarProgress/Chest");
    Tick(2);
    EXPECT_EQ(u.ClaimHeroChestList.size(), c.claims ? 1u : 0u);
    EXPECT_EQ(std::count(u.ClubsList.begin(), u.ClubsList.end(), 30), c.claims || c.ownsCue ? 1 : 0);
    EXPECT_EQ(u.Gold, gold + c.goldGain);
    EXPECT_EQ(Toasts(20012) - toasts, c.claims ? 1 : 0);
    // A second tap on a chest that is not full opens the preview again. It is closed here so that
    // it does not cover the next case.
    if (Active(window.get())) {
      Tick(10);
      TapObject("Canvas/HeroChestWindow/Frame/Close");
    }
    Tick(30);
  }
}

TEST_F(LevelChoice, ACrownShownTheFirstTimeFliesToTheChestOnce) {
  UserData& u = UserDataMgr::UserData();
  u.Checkpoint = 3;
  u.CrownIdList = {2};
  // Crown 2 is owned but not yet listed as shown, which is what makes it fly.
  u.OT_CrownAnimation.clear();
  std::vector<int32_t> flights;
  // The listener is registered under the fixture's address, and the lambda holds a reference to
  // the local `flights`.
  EventMgr::Add(GameEvent::UO_AddCrownAnimation, this, [&](const EventPayload& p) {
    flights.push_back(*EventMgr::Payload<GameEvent::UO_AddCrownAnimation>(p));
  });
  Open(1);
  EXPECT_EQ(flights, std::vector<int32_t>{2});
  EXPECT_TRUE(Slot(2)->animator);
  EXPECT_EQ(scene->Find("Canvas")->GetComponentsInChildren<UIEffect_CrownFlyChest>().size(), 1u);
  // The first opening has recorded the crown as shown, so the second adds no flight and the slot
  // has no animator.
  Open(1);
  EXPECT_EQ(flights, std::vector<int32_t>{2});
  EXPECT_FALSE(Slot(2)->animator);
  // The listener must go before `flights` does; a later event would otherwise write to a vector
  // that no longer exists.
  EventMgr::Remove(GameEvent::UO_AddCrownAnimation, this);
}

TEST_F(LevelChoice, TheHeroButtonOpensOnceLevelTenIsPassed) {
  struct Case {
    int passed;
    bool lock, hint, opens;
  };
  // 9 and 10 passed levels lie on either side of the limit. The locked case comes first, since the
  // other one leaves the title for the level choice.
  for (Case c : {Case{9, true, false, false}, Case{10, false, true, true}}) {
    SCOPED_TRACE(c.passed);
    UserDataMgr::UserData().Checkpoint = c.passed;
    panel().PanelBase::Hide(false, 0, {});
    auto title = screens().titleCommonPanel.lock();
    // The title is hidden and shown again so that its lock and hint follow the progress just
    // written.
    title->Hide(false, 0, {});
    title->Show(false, 0, {});
    EXPECT_EQ(Shown(title->go_heroLock), c.lock);
    EXPECT_EQ(Shown(title->go_guide_hero), c.hint);
    TapObject("Canvas/TitleCommonPanel/HeroMode");
    Tick(20);
    EXPECT_EQ(Toasts(20003) > 0, !c.opens);
    EXPECT_EQ(Active(&panel()), c.opens);
    EXPECT_EQ(Active(title.get()), !c.opens);
    if (c.opens) {
      EXPECT_EQ(panel().MapConfig->CheckpointType, CheckpointType::Hero);
    }
    // Gives the message of the locked case time to go, as the next case expects none with this id.
    Tick(120);
  }
}

TEST_F(LevelChoice, TheMapListShowsACardForEachConfiguredMapOnly) {
  struct Case {
    const char* name;
    bool longMaps;
    CheckpointType type;
    std::vector<bool> shown;
  };
  // The order matters: UseLongMaps in the second case is not undone, so the shipped normal maps
  // have to be checked first. The hero case is unaffected, because only the normal maps' file is
  // replaced.
  const Case cases[] = {
      {"the two shipped normal maps", false, CheckpointType::Normal, {true, true, false, false}},
      {"three normal maps", true, CheckpointType::Normal, {true, true, true, false}},
      {"the one hero map", false, CheckpointType::Hero, {true, false, false, false}},
  };
  auto maps = screens().selectMapPanel.lock();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.longMaps) UseLongMaps();
    maps->Show(c.type);
    // The panel counts as open once its fade has ended; the further frames below are for the
    // cards, which pop in and are measured at full scale.
    ASSERT_TRUE(TickUntil([&] { return Active(maps.get()) && !maps->fading(); }, 60));
    Tick(60);
    // The number of cards is fixed at four, and those without a configured map are there but
    // inactive.
    ASSERT_EQ(maps->mapSlotList.size(), c.shown.size());
    for (size_t i = 0; i < c.shown.size(); ++i) {
      auto card = maps->mapSlotList[i].lock();
      EXPECT_EQ(Active(card.get()), c.shown[i]) << "card " << i + 1;
      // A shown card has popped in whole.
      if (c.shown[i]) {
        EXPECT_EQ(card->gameObject().transform().localScale(), plat::Vec3(1, 1, 1));
      }
    }
    maps->Hide(false, 0, {});
  }
}

TEST_F(LevelChoice, TheMapListOpensOnceAndLeadsToAnOpenMapOnly) {
  UseLongMaps();  // a third map, opened by 35 levels
  UserData& u = UserDataMgr::UserData();
  // Ten passed levels are exactly what map 2 asks for, while map 3 wants 35, so one open and one
  // locked map can be tapped.
  u.Checkpoint = 10;
  u.CrownIdList = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  Open(1);
  TapObject(std::string(kPanel) + "/TopBar/Maps");
  auto maps = screens().selectMapPanel.lock();
  ASSERT_TRUE(TickUntil([&] { return Active(maps.get()) && !maps->fading(); }, 60));
  Tick(60);
  auto map1 = maps->mapSlotList[0].lock(), map2 = maps->mapSlotList[1].lock(),
       map3 = maps->mapSlotList[2].lock();
  EXPECT_TRUE(map1->isUnlock);
  EXPECT_TRUE(Shown(map1->go_prefect));  // every level crowned
  EXPECT_FALSE(Shown(map1->go_complete));
  EXPECT_TRUE(map2->isUnlock);
  EXPECT_TRUE(Shown(map2->go_select));  // level 11 is next
  EXPECT_FALSE(map3->isUnlock);        // 35 levels needed
  EXPECT_FALSE(Active(maps->mapSlotList[3].lock().get()));  // no such map
  // Map 2's unlocking is shown once, then remembered.
  EXPECT_EQ(u.SD_UnlockNormalMapList, (std::vector<int32_t>{1, 2}));
  TapObject("Canvas/SelectMapPanel/MapSlot_3");
  // The locked card answers with a message and leaves the list open, which the tap on map 2 below
  // depends on.
  EXPECT_EQ(Toasts(20005), 1);
  TapObject("Canvas/SelectMapPanel/MapSlot_2");
  ASSERT_TRUE(TickUntil([&] { return Active(&panel()); }, 60));
  // The level choice was opened on map 1, so finding map 2 here shows that the card chose the map.
  EXPECT_EQ(panel().MapConfig->MapID, 2);
  EXPECT_FALSE(Active(maps.get()));
}

}  // namespace
