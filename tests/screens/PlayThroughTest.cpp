// Whole levels played as a player plays them: taps on balls and buttons and pulls on the power
// bar go through the interface, on the real main scene.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "PlayScreenFixture.h"
#include "leveldata/LocalDataMgr.h"
#include "progress/UserDataMgr.h"
#include "platform/store/FakeClock.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/AreaInfoWindow.h"
#include "screens/BattleReportWindow.h"
#include "screens/BuyClubsWindow.h"
#include "screens/BCW_ClubsFrame.h"
#include "screens/BCW_TableFrame.h"
#include "screens/ClubsSlot.h"
#include "screens/HeroChestWindow.h"
#include "screens/SCP_CrownProgress.h"
#include "screens/TableSlot.h"
#include "screens/SetWindow.h"
#include "screens/TextIds.h"
#include "screens/CheckpointSlot.h"
#include "screens/SelectCheckpointPanel.h"
#include "screens/CountDownCtl.h"
#include "screens/DesktopControls.h"
#include "screens/GP_AimingPointWindow.h"
#include "screens/GP_HeroModeFrame.h"
#include "platform/ui/Toggle.h"
#include "screens/GP_ScoreGuideFrame.h"
#include "screens/GamePanel.h"
#include "screens/HeroBattleReportWindow.h"
#include "screens/HeroCheckpointInfoWindow.h"
#include "screens/LoadPanel.h"
#include "screens/PhyFrame.h"
#include "screens/TitleCommonPanel.h"
#include "screens/TryAgainWindow.h"
#include "screens/GP_MoveAreaWindow.h"
#include "screens/PhyNotEnoughWindow.h"
#include "screens/UseLengtheningLineWindow.h"
#include "tableplay/AreaCtl.h"
#include "tableplay/TableCtl.h"
#include "tableplay/BallCtl.h"
#include "tableplay/MainBallCtl.h"

namespace {

struct PlayThrough : PlayScreenFixture {
  /// Taps the object ball of `type` and `color` (its companion aims the cue at it).
  void TapBall(BallType type, BallColor color) {
    for (auto& b : game().GetBallCtlList())
      if (b->Ball.Type == type && b->Ball.Color == color) return Tap(ScreenOf(b->transform().position()));
    ADD_FAILURE() << "no such ball";
  }
  /// Pulls the power bar down by `power` of its length from a press near its top, lets go and
  /// waits until the shot is scored.
  bool Pull(double power) {
    size_t before = Count(GameEvent::AreaPlayEnd);
    plat::Rect bar = scene->Find("UI/GamePanel/GP_PowCtl")->GetComponent<plat::RectTransform>()->ScreenRect();
    plat::Vec2 from{bar.x + bar.width / 2, bar.y + bar.height * 0.05};
    // A little over the power so that its truncation to hundredths keeps it.
    plat::Vec2 to = from + plat::Vec2{0, bar.height * (power + 0.004)};
    ui().Dispatch(plat::InputEvent::Down(from));
    Tick();
    for (int i = 1; i <= 4; ++i) {
      ui().Dispatch(plat::InputEvent::Move(from + (to - from) * (i / 4.0)));
      Tick();
    }
    ui().Dispatch(plat::InputEvent::Up(to));
    return TickUntil([&] { return Count(GameEvent::AreaPlayEnd) > before; });
  }
  /// Level 1 won as a player wins it: the yellow and then the red solid tapped and pulled in;
  /// true once the result window shows.
  bool WinLevelOne() {
    TapBall(BallType::Pure, BallColor::Yellow);
    if (!Pull(0.17)) return false;
    Tick(30);
    TapBall(BallType::Pure, BallColor::Red);
    if (!Pull(0.28)) return false;
    auto result = screens().battleReportWindow.lock();
    return TickUntil([&] { return Active(result.get()); }, 600);
  }
  /// The title's Play button, then the next level's slot on the level choice.
  bool PlayFromTitle() {
    TapObject("Canvas/TitleCommonPanel/ComboMode");
    auto choice = screens().selectCheckpointPanel.lock();
    if (!TickUntil([&] { return Active(choice.get()); }, 60)) return false;
    return PlaySlot(UserDataMgr::UserData().Checkpoint + 1);
  }
  /// Taps the level choice's slot of level `id`, then waits for the level.
  bool PlaySlot(int id) {
    auto choice = screens().selectCheckpointPanel.lock();
    EXPECT_TRUE(Active(choice.get()));
    if (!choice) return false;
    size_t before = Count(GameEvent::LoadCheckpointComplete);
    for (auto& w : choice->slotList)
      if (auto slot = w.lock(); slot && Active(slot.get()) && slot->CheckpointId == id) {
        TapObject(SlotPath(slot.get()));
        // Every entry goes through the loading transition.
        EXPECT_TRUE(Active(screens().loadPanel.lock().get()));
        return TickUntil([&] { return Count(GameEvent::LoadCheckpointComplete) > before; }, 120) &&
               LoadingDone();
      }
    ADD_FAILURE() << "no slot for level " << id;
    return false;
  }
  static std::string SlotPath(const CheckpointSlot* slot) {
    return "Canvas/SelectCheckpointPanel/View/Content/Page/" + slot->gameObject().name() + "/Bg";
  }
  /// Waits until the loading transition has gone (it takes every touch while it shows).
  bool LoadingDone() {
    auto load = screens().loadPanel.lock();
    return TickUntil([&] { return !Active(load.get()); }, 180);
  }
};

}  // namespace

TEST_F(PlayThrough, LevelOneLostThenRetried) {
  ASSERT_TRUE(PlayFromTitle());
  Tick(60);
  const int32_t phy = UserDataMgr::UserData().Phy;
  // Five crawling shots that reach no ball: five fouls, no life left.
  for (int shot = 0; shot < LocalDataMgr::InitLife; ++shot) {
    SCOPED_TRACE(shot);
    ASSERT_TRUE(Pull(0.03));
    Tick(30);  // the shot lock fades out
  }
  auto retry = screens().tryAgainWindow.lock();
  ASSERT_TRUE(TickUntil([&] { return Active(retry.get()); }, 120));
  EXPECT_EQ(game().Life, 0);
  size_t loads = Count(GameEvent::LoadCheckpointComplete);
  Tick(20);
  TapObject("Canvas/TryAgainWindow/Frame/Reset");
  ASSERT_TRUE(TickUntil([&] { return Count(GameEvent::LoadCheckpointComplete) > loads; }, 120));
  Tick(70);
  EXPECT_EQ(GameMgr::Checkpoint().ID, 1);
  EXPECT_EQ(game().Life, LocalDataMgr::InitLife);
  EXPECT_EQ(UserDataMgr::UserData().Phy, phy - 1);
  EXPECT_FALSE(Active(retry.get()));
}

TEST_F(PlayThrough, LevelOneWonCollectedAndTheNextLevelEntered) {
  ASSERT_TRUE(PlayFromTitle());
  Tick(60);
  const int64_t gold = UserDataMgr::UserData().Gold;
  ASSERT_TRUE(WinLevelOne());
  auto result = screens().battleReportWindow.lock();
  EXPECT_EQ(UserDataMgr::UserData().Checkpoint, 1);
  const int64_t levelGold = result->totalGold;
  EXPECT_GT(levelGold, 0);
  Tick(20);
  TapObject("Canvas/BattleReportWindow/Frame/Collect");
  EXPECT_EQ(UserDataMgr::UserData().Gold, gold + levelGold);
  // Back on the level choice, where the next level is open and marked.
  auto choice = screens().selectCheckpointPanel.lock();
  ASSERT_TRUE(TickUntil([&] { return Active(choice.get()); }, 120));
  ASSERT_TRUE(LoadingDone());
  ASSERT_TRUE(PlaySlot(2));
  EXPECT_EQ(GameMgr::Checkpoint().ID, 2);
}

TEST_F(PlayThrough, EnteringFromTheTitlePlacesTheLandingAreaOnceTheLoadingHasGone) {
  // Level 12 made to stand its area at a fixed spot.
  {
    const std::filesystem::path file = dir.path / "Json/Checkpoint/Checkpoint_12.json";
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    for (auto [from, to] : {std::pair{"\"InitFixedAreaPos\": false", "\"InitFixedAreaPos\": true"},
                            {"\"InitFixedAreaX\": 0", "\"InitFixedAreaX\": 3.5"},
                            {"\"InitFixedAreaZ\": 0", "\"InitFixedAreaZ\": -6.25"}}) {
      size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, std::strlen(from), to);
    }
    std::ofstream(file) << text;
  }
  UserDataMgr::UserData().Checkpoint = LocalDataMgr::HeroUnlockNeedCheckpoint;
  struct Case {
    const char* name;
    int level;
    CheckpointType type;
    bool shows;
    bool fixed;
    bool explained;  ///< the ring-rewards window opens (the first level with rings)
    // The rings' rewards plate and the move-area toggle show exactly when the area does.
  };
  const Case cases[] = {
      {"the first level with rings: a spot chosen for the first shot", 11,
       CheckpointType::Normal, true, false, true},
      {"a level with a fixed area: at its spot", 12, CheckpointType::Normal, true, true, false},
      {"a level before the rings", 10, CheckpointType::Normal, false, false, false},
      {"a hero level", 1, CheckpointType::Hero, false, false, false},
  };
  auto info = screens().areaInfoWindow.lock();
  ASSERT_TRUE(info);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    info->Hide(false, 0, {});
    size_t before = Count(GameEvent::LoadCheckpointComplete);
    screens().titleCommonPanel.lock()->IntoCheckpoint(c.level, true, c.type);
    ASSERT_TRUE(TickUntil([&] { return Count(GameEvent::LoadCheckpointComplete) > before; }, 120));
    auto table = game().GetTable();
    ASSERT_TRUE(table);
    auto area = table->areaCtl.lock();
    ASSERT_TRUE(area);
    EXPECT_TRUE(Active(screens().loadPanel.lock().get()));
    EXPECT_FALSE(area->gameObject().activeSelf()) << "nothing shows under the loading screen";
    ASSERT_TRUE(LoadingDone());
    EXPECT_EQ(area->gameObject().activeSelf(), c.shows);
    EXPECT_EQ(Active(info.get()), c.explained);
    auto panel = screens().gamePanel.lock();
    EXPECT_EQ(Active(panel->scoreGuideFrame.lock().get()), c.shows) << "the rings' rewards";
    EXPECT_EQ(Active(panel->toggle_MoveArea.lock().get()), c.shows) << "the move-area toggle";
    if (!c.shows) continue;
    const plat::Vec3 at = area->GetPos();
    if (c.fixed) {
      EXPECT_EQ(at, plat::Vec3(3.5, 0, -6.25));
    } else {
      const auto& in = table->tableInSize;
      EXPECT_TRUE(at.x >= in.x && at.x <= in.x + in.width && at.z <= in.y &&
                  at.z >= in.y - in.height)
          << at.x << ", " << at.z;
    }
  }
}

// With the move-area window open the table takes no aim, but the controls around it answer: the
// move-area toggle closes it again, an aid is used, and the power bar fires the shot (which
// closes the window). Before, a clear cover over the whole screen took every press, so nothing
// but a shot could close it and no shot could be pulled.
TEST_F(PlayThrough, TheMoveAreaWindowLeavesTheControlsAroundTheTableInReach) {
  UserDataMgr::UserData().LengtheningLine = 2;
  ASSERT_TRUE(Enter(11));
  Tick(30);
  screens().areaInfoWindow.lock()->Hide(false, 0, {});
  Tick(2);
  auto panel = screens().gamePanel.lock();
  auto window = screens().moveAreaWindow.lock();
  auto area = game().GetTable()->areaCtl.lock();
  ASSERT_TRUE(panel && window && area);
  TapObject("UI/GamePanel/MoveArea");
  Tick(20);
  ASSERT_TRUE(Active(window.get()));
  // A press on the cloth beside the area neither aims nor closes.
  const plat::Vec3 dir = clubs().GetPowDire();
  const plat::Vec3 at = area->GetPos();
  const auto& in = game().GetTable()->tableInSize;
  const plat::Vec3 beside{at.x < in.x + in.width / 2 ? in.x + in.width - 0.5 : in.x + 0.5, 0,
                          in.y - 0.5};
  Tap(ScreenOf(beside));
  Tick(20);
  EXPECT_TRUE(Active(window.get()));
  EXPECT_EQ(clubs().GetPowDire(), dir);
  // Nor does a key turn the cue.
  EXPECT_FALSE(DesktopControls::TurnCue(5));
  EXPECT_EQ(clubs().GetPowDire(), dir);
  // The toggle again: the window closes and the toggle is off.
  TapObject("UI/GamePanel/MoveArea");
  Tick(20);
  EXPECT_FALSE(Active(window.get()));
  EXPECT_FALSE(panel->toggle_MoveArea.lock()->isOn());
  // Open again: the longer line is used through the window, then the power bar shoots.
  TapObject("UI/GamePanel/MoveArea");
  Tick(20);
  ASSERT_TRUE(Active(window.get()));
  TapObject("UI/GamePanel/Aids/LengtheningLine");
  Tick(20);
  auto lineWindow = screens().useLengtheningLineWindow.lock();
  ASSERT_TRUE(Active(lineWindow.get()));
  lineWindow->OnBtn_Close();
  ASSERT_TRUE(TickUntil([&] { return !Active(lineWindow.get()); }, 60));
  EXPECT_EQ(UserDataMgr::UserData().LengtheningLine, 1);
  EXPECT_TRUE(Active(window.get()));
  ASSERT_TRUE(Pull(0.3));  // true once the shot is scored
  EXPECT_FALSE(Active(window.get()));
}

// The move-area window's cover lies over the table, and over the table again when the screen
// changes shape while the window is open (a resized desktop window; a phone turned).
TEST_F(PlayThrough, TheMoveAreaWindowsCoverFollowsTheTableWhenTheScreenChangesShape) {
  ASSERT_TRUE(Enter(11));
  Tick(30);
  screens().areaInfoWindow.lock()->Hide(false, 0, {});
  Tick(2);
  TapObject("UI/GamePanel/MoveArea");
  Tick(20);
  auto window = screens().moveAreaWindow.lock();
  ASSERT_TRUE(Active(window.get()));
  plat::GameObject* cover = scene->Find("Canvas/GP_MoveAreaWindow/Cover");
  ASSERT_TRUE(cover);
  const auto& in = game().GetTable()->tableInSize;
  for (plat::Vec2 size : {plat::Vec2{1080, 1920}, plat::Vec2{800, 1000}, plat::Vec2{1400, 900},
                          plat::Vec2{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
    Resize(int(size.x), int(size.y));
    Tick(3);  // the layout follows a new size at the next drawing
    const plat::Vec2 a = ScreenOf({in.x - 1, 0, in.y + 1});
    const plat::Vec2 b = ScreenOf({in.x + in.width + 1, 0, in.y - in.height - 1});
    const plat::Rect r = cover->GetComponent<plat::RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.x, a.x, 1);
    EXPECT_NEAR(r.y, a.y, 1);
    EXPECT_NEAR(r.x + r.width, b.x, 1);
    EXPECT_NEAR(r.y + r.height, b.y, 1);
  }
}

// Out of energy, a level slot's tap opens the no-energy window over the level choice, where the
// player can use it (before, it lay beneath the level choice: nothing showed, and it came up later
// over the title).
TEST_F(PlayThrough, TheNoEnergyWindowShowsOverTheLevelChoice) {
  UserDataMgr::UserData().Phy = 0;
  TapObject("Canvas/TitleCommonPanel/ComboMode");
  auto choice = screens().selectCheckpointPanel.lock();
  ASSERT_TRUE(TickUntil([&] { return Active(choice.get()); }, 60));
  Tick(30);
  for (auto& w : choice->slotList)
    if (auto slot = w.lock(); slot && Active(slot.get()) && slot->CheckpointId == 1)
      TapObject(SlotPath(slot.get()));
  auto window = screens().phyNotEnoughWindow.lock();
  ASSERT_TRUE(TickUntil([&] { return Active(window.get()); }, 30));
  Tick(20);
  // Its button takes the tap in its middle: nothing lies over it.
  TapObject("Canvas/PhyNotEnoughWindow/Frame/PlayAds");
  EXPECT_TRUE(TickUntil([&] { return !Active(window.get()); }, 90));
  EXPECT_EQ(UserDataMgr::UserData().Phy, LocalDataMgr::AdsRecoveryPhy);
  EXPECT_TRUE(Active(choice.get()));
}

// Out of energy, the level's settings window's restart opens the no-energy window over it (it lay
// beneath the settings window: nothing seemed to happen until the settings were closed).
TEST_F(PlayThrough, TheNoEnergyWindowShowsOverTheLevelsSettings) {
  ASSERT_TRUE(Enter(2));
  UserDataMgr::UserData().Phy = 0;
  Tick(30);
  TapObject("UI/GamePanel/Set");
  auto settings = screens().setWindow.lock();
  ASSERT_TRUE(TickUntil([&] { return Active(settings.get()); }, 30));
  Tick(20);
  TapObject("Canvas/SetWindow/Frame/ResetPlay");
  auto window = screens().phyNotEnoughWindow.lock();
  ASSERT_TRUE(TickUntil([&] { return Active(window.get()); }, 30));
  Tick(20);
  EXPECT_TRUE(Active(settings.get()));
  // Its button takes the tap in its middle: nothing lies over it.
  TapObject("Canvas/PhyNotEnoughWindow/Frame/PlayAds");
  EXPECT_TRUE(TickUntil([&] { return !Active(window.get()); }, 90));
  EXPECT_EQ(UserDataMgr::UserData().Phy, LocalDataMgr::AdsRecoveryPhy);
  EXPECT_TRUE(Active(settings.get()));
}

TEST_F(PlayThrough, HeroLevelWonWithItsStars) {
  UserDataMgr::UserData().Checkpoint = LocalDataMgr::HeroUnlockNeedCheckpoint;
  size_t before = Count(GameEvent::LoadCheckpointComplete);
  screens().titleCommonPanel.lock()->IntoCheckpoint(1, true, CheckpointType::Hero);
  ASSERT_TRUE(TickUntil([&] { return Count(GameEvent::LoadCheckpointComplete) > before; }, 120));
  ASSERT_TRUE(LoadingDone());
  Tick(30);
  // The goals open first; the player closes them.
  TapObject("Canvas/HeroCheckpointInfoWindow/Frame/Close");
  Tick(60);
  TapBall(BallType::Pure, BallColor::Yellow);
  ASSERT_TRUE(Pull(0.17));
  ASSERT_EQ(game().round->TargetBallDropList.size(), 1u);
  Tick(30);
  // A tap on the cloth turns the cue towards the spot: the line the purple solid goes in on.
  const plat::Vec3 line{0.14994006754741476, 0, -0.98869508754917801};
  Tap(ScreenOf(game().GetMainBallCtl()->transform().position() + line * 3));
  // Draw on the spin picker keeps the cue ball off the cushion after the pot.
  auto spin = screens().gamePanel.lock()->aimingPointWindow.lock();
  ASSERT_TRUE(spin && spin->setPoint);
  spin->setPoint({0, -0.5}, false);
  ASSERT_TRUE(Pull(0.46));
  auto hero = screens().heroBattleReportWindow.lock();
  ASSERT_TRUE(TickUntil([&] { return Active(hero.get()); }, 600));
  EXPECT_TRUE(hero->isWin);
  EXPECT_EQ(hero->LitStars(), 2);
  // The profile keeps the level with its stars.
  ASSERT_FALSE(UserDataMgr::UserData().PassHeroCheckpointList.empty());
  EXPECT_EQ(UserDataMgr::UserData().PassHeroCheckpointList.back().Key, 1);
  EXPECT_EQ(UserDataMgr::UserData().PassHeroCheckpointList.back().Value, 2);
}

TEST_F(PlayThrough, TitleEnergyCountdownTicksOnTheClock) {
  plat::FakeClock clock(*plat::DateTime::FromParts(2026, 5, 1, 9, 0, 0));
  UserDataMgr::UserData().Phy = 12;
  UserDataMgr::UserData().LastReplyPhyTime = clock.Now();
  EventMgr::Tigger(GameEvent::UO_AddPhy, int32_t(0));
  auto* text = scene->Find("Canvas/TitleCommonPanel/PhyFrame/CountDown")->GetComponent<plat::Text>();
  Tick(1);
  EXPECT_EQ(text->text, "05:00");
  for (const char* expected : {"04:59", "04:58", "04:57"}) {
    clock.Advance(1);
    Tick(7);
    EXPECT_EQ(text->text, expected);
  }
  // Five minutes on, the energy manager adds the point and the countdown starts again.
  clock.Advance(298);
  Tick(70);
  EXPECT_EQ(UserDataMgr::UserData().Phy, 13);
  EXPECT_EQ(text->text, "05:00");
}

TEST_F(PlayThrough, ANewPlayersPathFromTheTitleThroughALevelAChestTheShopAndTheSettings) {
  const std::string title = "Canvas/TitleCommonPanel/";
  auto text = [&](const std::string& path) {
    plat::GameObject* o = scene->Find(path);
    auto* t = o ? o->GetComponent<plat::Text>() : nullptr;
    return t ? t->text : "<missing " + path + ">";
  };
  // A fresh profile on the title, made now on a hand-driven clock.
  plat::FakeClock clock(*plat::DateTime::FromParts(2026, 5, 1, 9, 0, 0));
  UserDataMgr::UserData().LastReplyPhyTime = clock.Now();
  const ::UserData fresh = UserDataMgr::NewProfile();
  ASSERT_TRUE(Active(screens().titleCommonPanel.lock().get()));
  EXPECT_EQ(UserDataMgr::UserData().Checkpoint, 0);
  EXPECT_EQ(UserDataMgr::UserData().Gold, fresh.Gold);
  EXPECT_EQ(UserDataMgr::UserData().Phy, fresh.Phy);
  EXPECT_EQ(UserDataMgr::UserData().ClubsList, std::vector<int32_t>{0});

  // Play opens the level choice; level 1's slot enters it for one energy point.
  TapObject(title + "ComboMode");
  auto choice = screens().selectCheckpointPanel.lock();
  ASSERT_TRUE(TickUntil([&] { return Active(choice.get()); }, 60));
  EXPECT_FALSE(Active(screens().titleCommonPanel.lock().get()));
  EXPECT_EQ(UserDataMgr::UserData().Phy, fresh.Phy) << "choosing costs nothing";
  ASSERT_TRUE(PlaySlot(1));
  EXPECT_EQ(GameMgr::Checkpoint().ID, 1);
  EXPECT_EQ(UserDataMgr::UserData().Phy, fresh.Phy - 1);
  Tick(60);
  // Five minutes on the clock give the point back while the level is played.
  clock.Advance(LocalDataMgr::PhyRecoveryTime - 1);
  Tick(70);
  EXPECT_EQ(UserDataMgr::UserData().Phy, fresh.Phy - 1);
  clock.Advance(1);
  Tick(70);
  EXPECT_EQ(UserDataMgr::UserData().Phy, fresh.Phy);

  // Two pots win it; the result window's Collect banks the gold and goes back to the choice.
  ASSERT_TRUE(WinLevelOne());
  auto result = screens().battleReportWindow.lock();
  const int64_t won = result->totalGold;
  EXPECT_GT(won, 0);
  Tick(20);
  TapObject("Canvas/BattleReportWindow/Frame/Collect");
  EXPECT_EQ(UserDataMgr::UserData().Gold, fresh.Gold + won);
  EXPECT_EQ(UserDataMgr::UserData().Checkpoint, 1);
  EXPECT_EQ(UserDataMgr::UserData().CrownIdList, std::vector<int32_t>{1}) << "both shots legal";
  ASSERT_TRUE(TickUntil([&] { return Active(choice.get()); }, 120));
  ASSERT_TRUE(LoadingDone());

  // The crown chest: with two more crowns the profile was given, the strip's chest is full;
  // a tap claims it once (cue 14), and the strip moves on to the next chest.
  auto crowns = choice->crownProgress.lock();
  EXPECT_EQ(crowns->text_progress.lock()->text, "1/3");
  UserDataMgr::UserData().CrownIdList = {1, 101, 102};
  UserDataMgr::UserData().OT_CrownAnimation = {1, 101, 102};
  crowns->UpdateUI();
  ASSERT_EQ(crowns->chestState, SCP_CrownProgress::ChestState::CanClaim);
  TapObject("Canvas/SelectCheckpointPanel/SCP_CrownProgress/Chest");
  auto chest = screens().heroChestWindow.lock();
  ASSERT_TRUE(Active(chest.get()));
  EXPECT_TRUE(chest->go_title.lock()->activeSelf());
  EXPECT_EQ(UserDataMgr::UserData().ClaimCrownChestList, std::vector<int32_t>{3});
  EXPECT_EQ(std::count(UserDataMgr::UserData().ClubsList.begin(), UserDataMgr::UserData().ClubsList.end(), 14), 1);
  EXPECT_EQ(crowns->text_progress.lock()->text, "3/7");
  Tick(150);  // the cue flies into the shop button
  TapObject("Canvas/HeroChestWindow/Frame/Close");
  Tick(20);
  EXPECT_FALSE(Active(chest.get()));
  // Tapped again, the next chest is only shown: nothing more is given.
  TapObject("Canvas/SelectCheckpointPanel/SCP_CrownProgress/Chest");
  ASSERT_TRUE(Active(chest.get()));
  EXPECT_FALSE(chest->go_title.lock()->activeSelf());
  EXPECT_EQ(UserDataMgr::UserData().ClaimCrownChestList, std::vector<int32_t>{3});
  Tick(10);
  TapObject("Canvas/HeroChestWindow/Frame/Close");
  Tick(20);

  // The shop from the level choice: cue 6 bought with gold the profile was given, then in use.
  const int32_t cue = 6;
  const int64_t price = LocalDataMgr::GetClubsConfig(cue).Price;
  UserDataMgr::UserData().Gold = price + 40;
  TapObject("Canvas/SelectCheckpointPanel/TopBar/BuyClubs");
  Tick(10);
  auto shop = screens().buyClubsWindow.lock();
  ASSERT_TRUE(Active(shop.get()));
  ClubsSlot* row = nullptr;
  int at = 0;
  for (auto& w : shop->clubsFrame.lock()->clubsSlotList) {
    if (auto s = w.lock(); s && s->clubsID == cue) row = s.get();
    if (!row) ++at;
  }
  ASSERT_TRUE(row);
  // Its row is off the bottom of the list at first: scroll it to the top of the view.
  shop->clubsFrame.lock()->rect_container.lock()->anchoredPosition.y = BCW_ClubsFrame::kRowHeight * at;
  Tick(2);
  plat::GameObject* buy = row->go_btn_buy.lock().get();
  ASSERT_TRUE(buy && buy->activeInHierarchy());
  plat::Rect r = buy->GetComponent<plat::RectTransform>()->ScreenRect();
  Tap({r.x + r.width / 2, r.y + r.height / 2});
  EXPECT_EQ(UserDataMgr::UserData().Gold, 40);
  EXPECT_EQ(UserDataMgr::UserData().NowClubs, cue);
  EXPECT_EQ(std::count(UserDataMgr::UserData().ClubsList.begin(), UserDataMgr::UserData().ClubsList.end(), cue), 1);
  EXPECT_TRUE(row->go_btn_using.lock()->activeInHierarchy());
  TapObject("Canvas/BuyClubsWindow/Frame/Close");
  Tick(20);
  EXPECT_FALSE(Active(shop.get()));
  ASSERT_TRUE(Active(choice.get()));

  // Level 2, and its settings: Portuguese and the right-handed layout; leaving goes back to the
  // choice and from there to the title, whose buttons now read in Portuguese.
  ASSERT_TRUE(PlaySlot(2));
  EXPECT_EQ(UserDataMgr::UserData().Phy, fresh.Phy - 1);
  Tick(30);
  TapObject("UI/GamePanel/Set");
  Tick(20);
  ASSERT_TRUE(Active(screens().setWindow.lock().get()));
  TapObject("Canvas/SetWindow/Frame/Languages/Toggle_PRT");
  TapObject("Canvas/SetWindow/Frame/Layout/Toggle_Right");
  EXPECT_EQ(UserDataMgr::UserData().LanguageType, LanguageType::Portuguese);
  EXPECT_EQ(UserDataMgr::UserData().UILayoutType, UILayoutType::Right);
  TapObject("Canvas/SetWindow/Frame/Quit");
  ASSERT_TRUE(TickUntil([&] { return Active(choice.get()); }, 120));
  ASSERT_TRUE(LoadingDone());
  TapObject("Canvas/SelectCheckpointPanel/TopBar/Return");
  Tick(40);
  ASSERT_TRUE(Active(screens().titleCommonPanel.lock().get()));
  EXPECT_EQ(text(title + "ComboMode/Text"), LocalDataMgr::GetLanguageText(TextIds::Play, 2));
  EXPECT_NE(text(title + "ComboMode/Text"), LocalDataMgr::GetLanguageText(TextIds::Play, 1));

  // A cloth: with levels up to 10 passed (progress the profile was given) the shop's table tab
  // opens; cloth 3 bought from the title's shop covers the table of level 11.
  UserDataMgr::UserData().Checkpoint = 10;
  const int32_t cloth = 3;
  const int64_t clothPrice = LocalDataMgr::GetTableConfig()[cloth - 1].Price;
  UserDataMgr::UserData().Gold += clothPrice;
  TapObject(title + "BuyClubs");
  Tick(10);
  ASSERT_TRUE(Active(shop.get()));
  TapObject(&shop->toggle_table.lock()->gameObject());
  auto tables = shop->tableFrame.lock();
  ASSERT_TRUE(Active(tables.get()));
  auto cell = tables->slotList[cloth - 1].lock();
  ASSERT_TRUE(cell && cell->tableConfig && cell->tableConfig->TableID == cloth);
  TapObject(cell->btn_buy.lock().get());
  EXPECT_EQ(UserDataMgr::UserData().Gold, 40);
  EXPECT_EQ(UserDataMgr::UserData().NowTableSkin, cloth);
  EXPECT_TRUE(cell->btn_using.lock()->activeInHierarchy());
  TapObject("Canvas/BuyClubsWindow/Frame/Close");
  Tick(20);
  TapObject(title + "ComboMode");
  ASSERT_TRUE(TickUntil([&] { return Active(choice.get()); }, 60));
  EXPECT_EQ(choice->MapConfig->MapID, 2) << "the next level lies on map 2";
  ASSERT_TRUE(PlaySlot(11));
  auto table = game().GetTable();
  ASSERT_TRUE(table);
  ASSERT_GT(table->textureList.size(), size_t(cloth));
  EXPECT_EQ(table->material.mainTexture, table->textureList[cloth]);
  EXPECT_NE(table->material.mainTexture, table->textureList[0]);

  // All of it kept in the saved profile.
  UserDataMgr::UserData() = fresh;
  UserDataMgr::Load();
  EXPECT_EQ(UserDataMgr::UserData().NowClubs, cue);
  EXPECT_EQ(UserDataMgr::UserData().NowTableSkin, cloth);
  EXPECT_EQ(UserDataMgr::UserData().ClaimCrownChestList, std::vector<int32_t>{3});
  EXPECT_EQ(UserDataMgr::UserData().Gold, 40);
  EXPECT_EQ(UserDataMgr::UserData().Checkpoint, 10);
  EXPECT_EQ(UserDataMgr::UserData().UILayoutType, UILayoutType::Right);
  EXPECT_EQ(UserDataMgr::UserData().LanguageType, LanguageType::Portuguese);
}

TEST_F(PlayThrough, AStrongerCueSendsTheCueBallFartherOnTheSameShot) {
  // The same soft pull on the power bar, straight down the open table, with cues of rising power.
  struct Case {
    int32_t cue;
    int pow;
  };
  const Case cases[] = {{0, 1}, {2, 2}, {6, 3}, {11, 5}};
  double last = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cue);
    ASSERT_EQ(LocalDataMgr::GetClubsConfig(c.cue).Pow, c.pow);
    UserDataMgr::UserData().ClubsList = {0, c.cue};
    UserDataMgr::UserData().NowClubs = c.cue;
    ASSERT_TRUE(Enter(1));
    Tick(60);
    const plat::Vec3 from = game().GetMainBallCtl()->transform().position();
    clubs().SetPowDire({0, 0, 1}, false);
    ASSERT_TRUE(Pull(0.08));
    const plat::Vec3 to = game().GetMainBallCtl()->transform().position();
    const double travelled = plat::Vec3::Distance(to, from);
    // Short of the far cushion, so the distance is the shot's own (each step is about 0.1).
    EXPECT_LT(to.z, game().GetTable()->tableInSize.y);
    EXPECT_GT(travelled, last + 0.05);
    last = travelled;
  }
}
