// The replay browser on the real main scene: pages of eight, arrows and page markers, the two
// tabs and their counters, marking and unmarking favourites, the full favourites, the slots'
// dates, and a replay whose level is gone.
#include <gtest/gtest.h>

#include "PlayScreenFixture.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/store/DateTime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "screens/LoadPanel.h"
#include "screens/VideoOperatePanel.h"
#include "screens/VideoPanel.h"
#include "screens/VideoSlot.h"
#include "screens/LevelEntry.h"

namespace {

// The tests write the stored lists directly, then read back what the browser's slots, markers,
// arrows and labels show. The helpers lock weak references on each call, so a widget that is gone
// gives a plain value to compare instead of a crash.
struct VideoPanelTest : PlayScreenFixture {
  VideoPanel& browser() const { return *screens().videoPanel.lock(); }
  /// Replaces both stored lists: `recent` replays of levels 1, 2, … and `favourites` of levels
  /// 101, 102, …; then opens the browser on the recent tab.
  void Lists(int recent, int favourites) {
    // Loading comes before clearing, so that the lists emptied here are the loaded ones and the
    // test's replays are all they hold afterwards.
    VideoDataMgr::EnsureLoaded();
    VideoDataMgr::VideoDataList().clear();
    VideoDataMgr::CollectVideoDataList().clear();
    for (int i = 0; i < recent; ++i) VideoDataMgr::VideoDataList().push_back(Replay(1 + i, false));
    for (int i = 0; i < favourites; ++i)
      VideoDataMgr::CollectVideoDataList().push_back(Replay(101 + i, true));
    // The tabs are set without notifying, so no change handler runs on half-prepared state. The
    // hide and show below then open the browser on the new lists, with a tick after each.
    if (auto all = browser().toggle_all.lock()) all->SetIsOnWithoutNotify(true);
    if (auto fav = browser().toggle_collect.lock()) fav->SetIsOnWithoutNotify(false);
    browser().Hide(false, 0, {});
    Tick();
    browser().Show(false, 0, {});
    Tick();
  }
  // Builds the least a test needs: a level number, the favourite mark and one default round, so
  // the replay is not without shots.
  static std::shared_ptr<VideoData> Replay(int level, bool favourite) {
    auto v = std::make_shared<VideoData>();
    v->CheckpointID = level;
    v->Collect = favourite;
    v->RoundList.resize(1);
    return v;
  }
  /// Level numbers of the slots shown, in order.
  std::vector<int> Shown() const {
    // Hidden slots and slots whose replay is gone are passed over, so a short page gives a short
    // list: nine replays on their second page give {9}.
    std::vector<int> out;
    for (auto& s : browser().videoSlotList) {
      auto slot = s.lock();
      auto video = slot ? slot->videoData.lock() : nullptr;
      if (slot && Active(slot.get()) && video) out.push_back(video->CheckpointID);
    }
    return out;
  }
  // One entry per visible marker, so the size is the number of pages and the true entry is the
  // current one.
  std::vector<bool> Markers() const {
    std::vector<bool> on;
    for (auto& m : browser().pageToggleList)
      if (auto marker = m.lock(); marker && marker->gameObject().activeSelf())
        on.push_back(marker->isOn());
    return on;
  }
  // An arrow that no longer exists counts as hidden.
  bool Arrow(const std::weak_ptr<plat::GameObject>& arrow) const {
    auto a = arrow.lock();
    return a && a->activeSelf();
  }
  std::string Text(const std::weak_ptr<plat::Text>& t) const {
    auto text = t.lock();
    return text ? text->text : "?";
  }
};

}  // namespace

TEST_F(VideoPanelTest, PagesOfEightWithArrowsAndOneMarkerPerPage) {
  struct Case {
    int entries, rights;
    std::vector<int> shown;
    bool left, right;
    std::vector<bool> markers;
  };
  // Pages hold eight, so 17 replays fill 8 + 8 + 1, three pages. An empty list still has one page
  // and its marker.
  const Case cases[] = {
      {0, 0, {}, false, false, {true}},
      {8, 0, {1, 2, 3, 4, 5, 6, 7, 8}, false, false, {true}},
      {9, 1, {9}, true, false, {false, true}},
      {17, 0, {1, 2, 3, 4, 5, 6, 7, 8}, false, true, {true, false, false}},
      {17, 1, {9, 10, 11, 12, 13, 14, 15, 16}, true, true, {false, true, false}},
      {17, 2, {17}, true, false, {false, false, true}},
      {17, 5, {17}, true, false, {false, false, true}},  // past the last page: stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + " replays, " + std::to_string(c.rights) + " pages on");
    Lists(c.entries, 0);
    // Cleared after the browser has opened, so only sounds from the presses below are counted.
    played.clear();
    for (int i = 0; i < c.rights; ++i) browser().OnBtn_Right();
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Arrow(browser().go_left), c.left);
    EXPECT_EQ(Arrow(browser().go_right), c.right);
    EXPECT_EQ(Markers(), c.markers);
    // A page sound for every page turned, none for a press at the end.
    const int turns = std::min(c.rights, browser().maxPage);
    // With 17 replays the last page index is 2, so five presses give min(5, 2) = 2 sounds.
    EXPECT_EQ(PlayedCount("Audio/SE/popup_page"), turns);
    EXPECT_EQ(Text(browser().text_videoCount), std::to_string(c.entries) + "/50");
  }
  // Back to the first page, and no further.
  Lists(17, 0);
  browser().OnBtn_Right();
  browser().OnBtn_Left();
  browser().OnBtn_Left();
  // The page went 0, 1, 0 and the second press to the left kept it at 0.
  EXPECT_EQ(browser().page, 0);
  EXPECT_EQ(Shown().front(), 1);
}

TEST_F(VideoPanelTest, ManyFavouritesGetAMarkerForEveryPageWithinTheRow) {
  // Edited data: far more favourites than the screen was laid out for.
  Lists(3, 70);
  ASSERT_TRUE(browser().toggle_collect.lock());
  // Set with notification this time, so the browser reacts as it would to the player changing
  // tabs.
  browser().toggle_collect.lock()->SetIsOn(true);
  Tick();
  EXPECT_EQ(Shown(), (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108}));
  auto markers = Markers();
  // 70 favourites at eight a page need nine pages, the last holding six.
  ASSERT_EQ(markers.size(), 9u);
  EXPECT_TRUE(markers[0]);
  auto row = browser().go_pages.lock()->GetComponent<plat::RectTransform>()->rect();
  // Starts far to the left so the first visible marker passes; after that each marker must lie to
  // the right of the one before.
  double lastX = -1e9;
  for (auto& m : browser().pageToggleList) {
    auto marker = m.lock();
    if (!marker || !marker->gameObject().activeSelf()) continue;
    auto* rt = marker->gameObject().GetComponent<plat::RectTransform>();
    EXPECT_GT(rt->anchoredPosition.x, lastX) << "in page order";
    // The marker's distance from the middle plus half its width must fit in half the row, with one
    // unit to spare. A marker at -40 that is 20 wide reaches 50, so the row must be at least 98
    // wide.
    EXPECT_LE(std::abs(rt->anchoredPosition.x) + rt->sizeDelta.x / 2, row.width / 2 + 1)
        << "inside the row";
    lastX = rt->anchoredPosition.x;
  }
  EXPECT_EQ(Text(browser().text_collectionVideoCount),
            "70/" + std::to_string(UserDataMgr::UserData().MaxCollectVideoCount));
  // The recent tab again: its own list from its first page.
  browser().toggle_all.lock()->SetIsOn(true);
  Tick();
  EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Markers(), (std::vector<bool>{true}));
}

TEST_F(VideoPanelTest, MarkingAndUnmarkingFavouritesReturnsToTheFirstPage) {
  // Set before the lists are shown, since the counter's text includes this limit.
  UserDataMgr::UserData().MaxCollectVideoCount = 20;
  Lists(17, 17);
  browser().OnBtn_Right();
  // Marking level 10 (page 1) moves it to the favourites.
  auto slot = browser().videoSlotList[1].lock();
  // The second page holds levels 9 to 16, so its second slot is level 10.
  ASSERT_EQ(slot->videoData.lock()->CheckpointID, 10);
  slot->OnBtn_Collect();
  Tick();
  EXPECT_EQ(browser().page, 0);
  EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  // One replay changed lists: 17 - 1 = 16 recent and 17 + 1 = 18 favourites.
  EXPECT_EQ(Text(browser().text_videoCount), "16/50");
  EXPECT_EQ(Text(browser().text_collectionVideoCount), "18/20");
  ASSERT_EQ(VideoDataMgr::CollectVideoDataList().back()->CheckpointID, 10);
  EXPECT_TRUE(VideoDataMgr::CollectVideoDataList().back()->Collect);
  // Unmarking the last favourite on page 2 deletes it and returns to page 0.
  browser().toggle_collect.lock()->SetIsOn(true);
  // The new favourite was added at the end, so two pages on, after 101 to 108 and 109 to 116, come
  // 117 and then 10.
  browser().OnBtn_Right();
  browser().OnBtn_Right();
  EXPECT_EQ(Shown(), (std::vector<int>{117, 10}));
  browser().videoSlotList[1].lock()->OnBtn_Collect();
  Tick();
  EXPECT_EQ(browser().page, 0);
  EXPECT_EQ(Text(browser().text_collectionVideoCount), "17/20");
  // Unmarking does not hand the replay back to the recent list it came from.
  for (auto& v : VideoDataMgr::VideoDataList()) EXPECT_NE(v->CheckpointID, 10) << "deleted for good";
}

TEST_F(VideoPanelTest, FullFavouritesRefuseAnotherWithAMessage) {
  // Two favourites under a limit of two: the list is exactly full, so the next mark must be
  // refused.
  UserDataMgr::UserData().MaxCollectVideoCount = 2;
  Lists(3, 2);
  browser().videoSlotList[0].lock()->OnBtn_Collect();
  Tick();
  EXPECT_EQ(VideoDataMgr::VideoDataList().size(), 3u);
  EXPECT_EQ(VideoDataMgr::CollectVideoDataList().size(), 2u);
  // The refused replay must not keep a favourite mark while it still sits in the recent list.
  EXPECT_FALSE(VideoDataMgr::VideoDataList().front()->Collect);
  EXPECT_EQ(Toasts(LocalDataMgr::GetLanguageText(20010)), 1);
  EXPECT_EQ(Text(browser().text_collectionVideoCount), "2/2");
}

TEST_F(VideoPanelTest, SlotsShowTheDateWithTwelveHourHours) {
  struct Case {
    int hour, minute;
    const char* text;
  };
  // Hour 15 becomes 03, and both 0 and 12 become 12. The text has no morning or afternoon mark,
  // and hours and minutes keep two digits.
  const Case cases[] = {{15, 5, "03:05  25/12/2026"},
                        {0, 30, "12:30  25/12/2026"},
                        {12, 0, "12:00  25/12/2026"},
                        {9, 59, "09:59  25/12/2026"}};
  for (const Case& c : cases) {
    auto t = plat::DateTime::FromParts(2026, 12, 25, c.hour, c.minute);
    // Checked first because the result is dereferenced on the next line.
    ASSERT_TRUE(t);
    EXPECT_EQ(VideoSlot::FormatTime(*t), c.text);
  }
}

// A card's marks, texts and buttons keep clear of its border, for a normal level (the crown)
// and a hero level (three stars), a favourite (the heart) or not.
TEST_F(VideoPanelTest, EverythingOnACardLiesInsideItsBorder) {
  Lists(1, 1);
  // The recent tab gets one hero card with three stars and one crowned card, so both kinds of
  // marks are measured in a single pass.
  VideoDataMgr::VideoDataList()[0]->CheckpointType = CheckpointType::Hero;
  VideoDataMgr::VideoDataList()[0]->StarCount = 3;
  VideoDataMgr::VideoDataList().push_back(Replay(2, false));
  VideoDataMgr::VideoDataList()[1]->Crown = true;
  for (bool favourites : {false, true}) {
    SCOPED_TRACE(favourites ? "favourites" : "recent");
    browser().Hide(false, 0, {});
    Tick();
    // The tab is chosen while the browser is hidden and without notifying, so the next show opens
    // straight on it.
    if (auto all = browser().toggle_all.lock()) all->SetIsOnWithoutNotify(!favourites);
    if (auto fav = browser().toggle_collect.lock()) fav->SetIsOnWithoutNotify(favourites);
    browser().Show(false, 0, {});
    Tick(2);
    // Counted so that the test cannot pass by finding no visible card to measure.
    int cards = 0;
    for (auto& w : browser().videoSlotList) {
      auto slot = w.lock();
      if (!slot || !Active(slot.get())) continue;
      ++cards;
      const plat::Rect card = slot->gameObject().GetComponent<plat::RectTransform>()->ScreenRect();
      // The border's width and a little room, in the card's own units (490 across).
      const double margin = 16 * card.width / 490;
      // The list grows while it is walked, which gathers children at every depth. The loop goes by
      // index because adding to a vector can invalidate its iterators.
      std::vector<plat::GameObject*> parts{&slot->gameObject()};
      for (size_t i = 0; i < parts.size(); ++i)
        for (auto& child : parts[i]->children()) parts.push_back(child.get());
      for (plat::GameObject* part : parts) {
        if (part == &slot->gameObject() || !part->activeInHierarchy()) continue;
        auto* rt = part->GetComponent<plat::RectTransform>();
        // The two named frames are exempt from the margin, but their children are in the list too
        // and are still measured.
        if (!rt || part->name() == "Go_ComboFrame" || part->name() == "Go_HeroFrame") continue;
        const plat::Rect r = rt->ScreenRect();
        SCOPED_TRACE(part->name());
        // The margin scales with the card: one drawn 245 wide has a margin of 16 * 245 / 490 = 8
        // on each side.
        EXPECT_GE(r.x, card.x + margin);
        EXPECT_GE(r.y, card.y + margin);
        EXPECT_LE(r.x + r.width, card.x + card.width - margin);
        EXPECT_LE(r.y + r.height, card.y + card.height - margin);
      }
    }
    EXPECT_EQ(cards, favourites ? 1 : 2);
  }
}

TEST_F(VideoPanelTest, AReplayWhoseLevelIsGoneLeadsBackToTheBrowserWithAMessage) {
  Lists(2, 0);
  VideoDataMgr::VideoDataList()[0]->CheckpointID = 999;  // the level file no longer exists
  browser().videoSlotList[0].lock()->OnBtn_Play();
  // Gives the failed load time to finish, as the loading cover must be gone again by the checks
  // below.
  Tick(120);
  EXPECT_TRUE(Active(&browser()));
  EXPECT_FALSE(game().isPlayVideo);
  EXPECT_FALSE(Active(screens().videoOperatePanel.lock().get()));
  EXPECT_FALSE(Active(screens().loadPanel.lock().get()));
  EXPECT_EQ(Toasts(LocalDataMgr::GetLanguageText(LevelEntry::kUnreadableText)), 1);
  EXPECT_EQ(VideoDataMgr::VideoDataList().size(), 2u) << "the replay is kept";
}

TEST_F(VideoPanelTest, AReplayWithAnUnknownPhysicsMarkStaysInTheBrowserWithAMessage) {
  Lists(2, 0);
  // Changed only after the browser has opened, so it is the press on play that meets the mark, not
  // the filling of the slots.
  VideoDataMgr::VideoDataList()[0]->PhysicsSubSteps.subSteps = 0;  // stored by no known game
  browser().videoSlotList[0].lock()->OnBtn_Play();
  Tick(30);
  EXPECT_TRUE(Active(&browser()));
  EXPECT_FALSE(game().isPlayVideo);
  EXPECT_FALSE(Active(screens().loadPanel.lock().get())) << "no loading cover for a refusal";
  EXPECT_EQ(Toasts(LocalDataMgr::GetLanguageText(VideoSlot::kUnplayableText)), 1);
  EXPECT_EQ(VideoDataMgr::VideoDataList().size(), 2u) << "the replay is kept";
  // The other replay still plays.
  browser().videoSlotList[1].lock()->OnBtn_Play();
  // Starting a replay takes a while, so this waits up to 600 ticks. It also shows that the refusal
  // left the browser usable.
  EXPECT_TRUE(TickUntil([&] { return game().isPlayVideo; }, 600));
}
