// The shop in the running main scene, driven through taps: what it lists, what each row
// offers, buying for gold or advertisements, the table tab's lock.
#include <gtest/gtest.h>

#include <fstream>

#include "PlayScreenFixture.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "screens/BCW_ClubsFrame.h"
#include "screens/BCW_TableFrame.h"
#include "screens/BuyClubsWindow.h"
#include "screens/ClubsEffect.h"
#include "screens/ClubsSlot.h"
#include "screens/TableSlot.h"

namespace {

// Rows exist only while the cue tab is open, and only those near the scroll position are active. A
// test therefore opens the shop, scrolls to a row, and then taps it or reads its offer.
struct Shop : PlayScreenFixture {
  BuyClubsWindow& shop() { return *screens().buyClubsWindow.lock(); }
  BCW_ClubsFrame& cues() { return *shop().clubsFrame.lock(); }
  /// Opens the shop from the title and waits for its fade.
  void Open() {
    TapObject(scene->Find("Canvas/TitleCommonPanel/BuyClubs"));
    Tick(10);
    ASSERT_TRUE(Active(&shop()));
  }
  void Close() {
    TapObject(scene->Find("Canvas/BuyClubsWindow/Frame/Close"));
    Tick(20);
  }
  std::vector<int32_t> Listed() {
    std::vector<int32_t> ids;
    for (auto& w : cues().clubsSlotList)
      if (auto s = w.lock()) ids.push_back(s->clubsID);
    return ids;
  }
  // Gives null for a cue that is not listed. The pointer is only borrowed: closing the shop
  // removes the rows, so fetch the row again after reopening.
  ClubsSlot* Row(int32_t id) {
    for (auto& w : cues().clubsSlotList)
      if (auto s = w.lock(); s && s->clubsID == id) return s.get();
    return nullptr;
  }
  /// Scrolls the cue list so that row `id` is at the top of the view.
  void ScrollTo(int32_t id) {
    // The scroll offset is the row's index times the row height, so the third row sits at two
    // heights. An id that is not listed would scroll past the last row, so it must be in the list.
    auto ids = Listed();
    auto at = std::find(ids.begin(), ids.end(), id) - ids.begin();
    cues().rect_container.lock()->anchoredPosition.y = BCW_ClubsFrame::kRowHeight * at;
    Tick(2);
  }
  // Looks at the whole chain of parents, so a button in a row that is scrolled out of view counts
  // as not shown.
  bool Shown(const std::weak_ptr<plat::GameObject>& w) {
    auto o = w.lock();
    return o && o->activeInHierarchy();
  }
  /// Which of buy, advertisement, use and in-use the row shows.
  std::string Offer(ClubsSlot* r) {
    // Every visible button adds its word, so a row that wrongly shows two gives "buy ads " and
    // fails. Each word ends in a space, which the expected strings must have too.
    std::string s;
    if (Shown(r->go_btn_buy)) s += "buy ";
    if (Shown(r->go_btn_playAds)) s += "ads ";
    if (Shown(r->go_btn_use)) s += "use ";
    if (Shown(r->go_btn_using)) s += "using ";
    return s;
  }
};

TEST_F(Shop, ListsCuesOnSaleAndOwnedSpecialCuesButNeverWithdrawnOnes) {
  // A withdrawn cue joins the table for this test.
  auto file = dir.path / "Json" / "ClubsConfig.json";
  std::string text;
  {
    std::ifstream in(file);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Inserted before the last closing bracket, so the new object becomes the final element of the
  // table's array; the leading comma separates it from the previous one.
  text.insert(text.rfind(']'), ",\n{\"ClubsID\": 40, \"Price\": 10, \"Pow\": 1, \"Rotate\": 1, \"PlayAdsCount\": 0, \"State\": 2}\n");
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // the tables are read again.
  std::ofstream(file, std::ios::trunc) << text;
  LocalDataMgr::Reset();
  LocalDataMgr::Init();
  struct Case {
    const char* name;
    std::vector<int32_t> owned;
    bool lists14, lists40;
  };
  // The second player owns both cues: owning the special cue 14 brings it into the list, while the
  // withdrawn cue 40 stays out even when owned.
  for (Case c : {Case{"new player", {0}, false, false}, Case{"owns 14 and 40", {0, 14, 40}, true, false}}) {
    SCOPED_TRACE(c.name);
    UserDataMgr::UserData().ClubsList = c.owned;
    Open();
    auto ids = Listed();
    // The bool compares as 0 or 1, so a cue listed twice fails as well as one that is missing.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 14), c.lists14);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 40), c.lists40);
    EXPECT_EQ(ids.front(), 0);
    // The container grows with the list at 200 per row, so ten rows would make it 2000 high.
    EXPECT_EQ(cues().rect_container.lock()->sizeDelta.y, 200.0 * ids.size());
    Close();
    EXPECT_TRUE(cues().clubsSlotList.empty());  // rows go with the tab
  }
}

TEST_F(Shop, EachRowOffersWhatGetsItAndTheMarksShowItsRatings) {
  UserDataMgr::UserData().ClubsList = {0, 3};
  UserDataMgr::UserData().NowClubs = 0;
  // Each pair is a cue and its advertisements watched so far; cue 2 with one watched is what gives
  // "AD 1/3" below.
  UserDataMgr::UserData().SD_ClubsAdsPlayCountList = {{2, 1}};
  Open();
  struct Case {
    int32_t id;
    std::string offer;
    bool price;
    int pow, spin;
    std::string ads;
  };
  const Case cases[] = {
      {0, "using ", false, 1, 1, ""},        // owned and in use
      {3, "use ", false, 2, 2, ""},          // owned
      {1, "ads ", true, 1, 2, "AD 0/3"},     // advertisements only, none watched yet
      {2, "ads ", true, 2, 1, "AD 1/3"},
      {6, "buy ", true, 3, 3, ""},           // gold only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ScrollTo(c.id);
    ClubsSlot* row = Row(c.id);
    ASSERT_TRUE(row);
    EXPECT_EQ(Offer(row), c.offer);
    EXPECT_EQ(row->text_price.lock()->gameObject().activeInHierarchy(), c.price);
    int pow = 0, spin = 0;
    // Each visible mark adds one, so the sum is the rating the row displays.
    for (auto& m : row->forceSlotList) pow += Shown(m);
    for (auto& m : row->spinSlotList) spin += Shown(m);
    EXPECT_EQ(pow, c.pow);
    EXPECT_EQ(spin, c.spin);
    // Cues that are not earned by advertisements have no expected counter, so their text is left
    // unchecked.
    if (!c.ads.empty()) {
      EXPECT_EQ(row->text_adsCount.lock()->text, c.ads);
    }
  }
}

TEST_F(Shop, BuyingForGoldTakesExactlyThePriceAndMovesTheInUseMarkAtOnce) {
  struct Case {
    const char* name;
    int64_t gold;
    bool bought;
  };
  // Cue 6 costs 3500, so 3499 must be refused with the gold untouched, and 3500 must leave exactly
  // 0.
  for (Case c : {Case{"one short", 3499, false}, Case{"exactly the price", 3500, true}}) {
    SCOPED_TRACE(c.name);
    UserDataMgr::UserData().Gold = c.gold;
    UserDataMgr::UserData().ClubsList = {0};
    UserDataMgr::UserData().NowClubs = 0;
    Open();
    ScrollTo(6);
    TapObject(Row(6)->go_btn_buy.lock().get());
    EXPECT_EQ(Toasts(20004), c.bought ? 0 : 1);
    EXPECT_EQ(UserDataMgr::UserData().Gold, c.bought ? 0 : c.gold);
    EXPECT_EQ(UserDataMgr::UserData().NowClubs, c.bought ? 6 : 0);
    EXPECT_EQ(Offer(Row(6)), c.bought ? "using " : "buy ");
    // The first row may have been scrolled out of view and inactive, in which case its offer would
    // read as empty.
    ScrollTo(0);
    EXPECT_EQ(Offer(Row(0)), c.bought ? "use " : "using ");
    if (c.bought) {  // choosing the old cue again moves the mark back
      TapObject(Row(0)->go_btn_use.lock().get());
      EXPECT_EQ(UserDataMgr::UserData().NowClubs, 0);
      // Tapping the mark of the cue already in use changes nothing to choose; it only answers with
      // a toast.
      TapObject(Row(0)->go_btn_using.lock().get());
      EXPECT_EQ(Toasts(20009), 1);
    }
    Close();
    // Gives the refusal's toast time to go away, since the second case expects none on show.
    Tick(120);
  }
}

TEST_F(Shop, TheLastAdvertisementGivesTheCueAndPutsItIntoUse) {
  Open();
  ClubsSlot* row = Row(1);
  for (int watched = 1; watched <= 3; ++watched) {
    SCOPED_TRACE(watched);
    TapObject(row->go_btn_playAds.lock().get());
    // The count rises with each advertisement, and the third one also hands over the cue: after 1
    // and 2 the row still offers "ads ", after 3 it reads "using ".
    EXPECT_EQ(UserDataMgr::GetClubsAdsPlayCount(1), watched);
    const bool owned = watched == 3;
    EXPECT_EQ(std::count(UserDataMgr::UserData().ClubsList.begin(), UserDataMgr::UserData().ClubsList.end(), 1), owned);
    EXPECT_EQ(Offer(row), owned ? "using " : "ads ");
    if (!owned) {
      EXPECT_EQ(row->text_adsCount.lock()->text, "AD " + std::to_string(watched) + "/3");
    }
  }
  EXPECT_EQ(UserDataMgr::UserData().NowClubs, 1);
  // Compared with a fresh profile's gold, so the test holds whatever amount a new player starts
  // with.
  EXPECT_EQ(UserDataMgr::UserData().Gold, UserDataMgr::NewProfile().Gold);  // no gold spent
}

TEST_F(Shop, TheTableTabOpensAfterLevelTenAndTheShopReopensOnCues) {
  struct Case {
    int passed;
    bool opens;
  };
  // Nine levels passed are one too few, and ten are just enough.
  for (Case c : {Case{9, false}, Case{10, true}}) {
    SCOPED_TRACE(c.passed);
    UserDataMgr::UserData().Checkpoint = c.passed;
    // Exactly the price of the first table, so the purchase below must bring the gold to 0.
    UserDataMgr::UserData().Gold = 1000;
    Open();
    EXPECT_EQ(Shown(shop().guide_buyTable), c.opens);
    TapObject(&shop().toggle_table.lock()->gameObject());
    EXPECT_EQ(Toasts(20003) > 0, !c.opens);
    // A refused tap must leave the cue tab selected, so toggle, toast and visible frame all have
    // to agree on which tab is open.
    EXPECT_EQ(shop().toggle_clubs.lock()->isOn(), !c.opens);
    EXPECT_EQ(Active(shop().tableFrame.lock().get()), c.opens);
    EXPECT_EQ(Active(&cues()), !c.opens);
    if (c.opens) {
      auto& cells = shop().tableFrame.lock()->slotList;
      auto cell = cells[0].lock();
      ASSERT_TRUE(cell->tableConfig);
      EXPECT_EQ(cell->tableConfig->TableID, 1);
      EXPECT_FALSE(cells[6].lock()->tableConfig);  // only three rows hold their tables
      TapObject(cell->btn_buy.lock().get());
      EXPECT_EQ(UserDataMgr::UserData().Gold, 0);
      EXPECT_EQ(UserDataMgr::UserData().NowTableSkin, 1);
      EXPECT_TRUE(Shown(cell->btn_using));
      EXPECT_FALSE(Shown(cell->btn_buy));
      // The hint that points to the table tab has done its work once a table is bought.
      EXPECT_FALSE(Shown(shop().guide_buyTable));
    }
    Close();
    // In the second case the shop was closed on the table tab, so this shows that reopening
    // returns to the cues instead of keeping the last tab.
    Open();
    EXPECT_TRUE(shop().toggle_clubs.lock()->isOn());
    EXPECT_TRUE(Active(&cues()));
    EXPECT_FALSE(Active(shop().tableFrame.lock().get()));
    Close();
    Tick(120);
  }
}

TEST_F(Shop, OnlyTheRowsAtTheScrollPositionAreActive) {
  UserDataMgr::UserData().ClubsList = {0};
  Open();
  const size_t rows = Listed().size();
  // More than eight rows are needed so that at offset 450, where rows 2 to 7 are active, at least
  // one row beyond them is checked as inactive.
  ASSERT_GT(rows, 8u);
  struct Case {
    double y;
    int first;
  };
  // The first active row is the offset divided by 200, rounded down: 450 gives 2. A pull above the
  // top, -50, counts as 0, and at the last row only that one remains.
  for (Case c : {Case{0, 0}, Case{-50, 0}, Case{450, 2}, Case{200.0 * (rows - 1), int(rows) - 1}}) {
    SCOPED_TRACE(c.y);
    cues().rect_container.lock()->anchoredPosition.y = c.y;
    cues().UpdateUI();
    for (size_t i = 0; i < rows; ++i) {
      const bool want = int(i) >= c.first && int(i) < c.first + 6;
      EXPECT_EQ(cues().clubsSlotList[i].lock()->gameObject().activeSelf(), want) << i;
    }
  }
}

}  // namespace

namespace {

// Null unless the row holds exactly one effect, so a second one added by mistake fails like a
// missing one.
ClubsEffect* ShineOf(ClubsSlot* row) {
  auto found = row->gameObject().GetComponentsInChildren<ClubsEffect>();
  return found.size() == 1 ? found[0] : nullptr;
}

}  // namespace

TEST_F(Shop, TheShineWaitsThenRunsThroughItsFramesAndWaitsAgain) {
  plat::GameObject* cue = scene->CreateObject("Cue", scene->Find("Canvas"));
  cue->AddComponent<plat::RectTransform>()->sizeDelta = {520, 22};
  ClubsEffect* shine = ClubsEffect::Add(cue);
  ASSERT_GE(shine->spriteList.size(), 3u);
  const int last = int(shine->spriteList.size()) - 1;
  // Steps that add up exactly: a 1 s wait, a frame every 0.25 s, ticks of 0.125 s.
  shine->interval = 1;
  shine->interval2 = 0.25f;
  shine->ShowAnimation();
  // The 1 s wait takes 8 ticks of 0.125 s and frame 1 appears on the 9th; each later frame takes 2
  // ticks. With three frames, last is 2, frame 2 comes at tick 11 and the wrap at tick 13.
  const int firstFrameTick = 9, wrapTick = firstFrameTick + 2 * last;
  struct Point {
    int tick, index;
  };
  const Point points[] = {
      {1, 0}, {8, 0},                                    // waiting
      {firstFrameTick, 1}, {firstFrameTick + 1, 1}, {firstFrameTick + 2, 2},
      {wrapTick - 1, last},                              // the last frame
      {wrapTick, 0},                                     // back to frame 0, waiting again
      {wrapTick + 8, 0}, {wrapTick + firstFrameTick, 1},  // the next run
  };
  // The count runs on from point to point and time never goes back, so the points must be in
  // rising order.
  int tick = 0;
  auto image = shine->image.lock();
  for (const Point& p : points) {
    while (tick < p.tick) {
      engine->Tick(0.125);
      ++tick;
    }
    SCOPED_TRACE("tick " + std::to_string(p.tick));
    EXPECT_EQ(shine->index, p.index);
    EXPECT_EQ(image->sprite, shine->spriteList[p.index]);
  }
  // Stopped, it rests on frame 0 however long it waits; started again, it waits first.
  shine->HideAnimation();
  // Forty ticks are 5 s, five times the wait, so a shine that was still running would have left
  // frame 0.
  for (int i = 0; i < 40; ++i) engine->Tick(0.125);
  EXPECT_EQ(shine->index, 0);
  EXPECT_EQ(image->sprite, shine->spriteList[0]);
  shine->ShowAnimation();
  // Eight ticks only use up the full wait again; the ninth, below, brings frame 1, so starting
  // anew does not resume an old countdown.
  for (int i = 0; i < 8; ++i) engine->Tick(0.125);
  EXPECT_EQ(shine->index, 0);
  engine->Tick(0.125);
  EXPECT_EQ(shine->index, 1);
}

TEST_F(Shop, OnlyTheCueInUseShinesAndTheShineMovesWithTheChoice) {
  UserDataMgr::UserData().ClubsList = {0, 3};
  UserDataMgr::UserData().NowClubs = 3;
  Open();
  struct Row_ {
    int32_t id;
    bool shines;
  };
  // An ASSERT that fails in here ends only the lambda, and the test continues with its next step.
  auto check = [&](std::initializer_list<Row_> rows) {
    for (const Row_& r : rows) {
      SCOPED_TRACE("cue " + std::to_string(r.id));
      ClubsEffect* shine = ShineOf(Row(r.id));
      ASSERT_TRUE(shine);
      EXPECT_EQ(shine->isPlayAnimation, r.shines);
    }
  };
  check({{0, false}, {1, false}, {3, true}});
  // The running shine has moved on from frame 0 within its first run.
  int furthest = 0;
  // The furthest frame is kept, not the last one, because the shine may already have wrapped to 0
  // when the loop ends.
  for (int i = 0; i < 150; ++i) {
    Tick();
    furthest = std::max(furthest, ShineOf(Row(3))->index);
    EXPECT_EQ(ShineOf(Row(0))->index, 0);
  }
  EXPECT_GT(furthest, 0);
  TapObject(Row(0)->go_btn_use.lock().get());
  check({{0, true}, {1, false}, {3, false}});
  // A cue taken out of use must rest on frame 0 and not freeze in the middle of its run.
  EXPECT_EQ(ShineOf(Row(3))->index, 0);
  // Buying another cue puts it into use, and the shine goes with it.
  UserDataMgr::UserData().Gold = 500000;
  ScrollTo(6);
  TapObject(Row(6)->go_btn_buy.lock().get());
  check({{6, true}});
  ScrollTo(0);
  check({{0, false}, {3, false}});
}
