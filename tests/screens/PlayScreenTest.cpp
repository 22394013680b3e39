// The main scene as the program runs it: hooks, taps, and the windows that end a level.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "PlayScreenFixture.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/SelectCheckpointPanel.h"
#include "screens/BattleReportWindow.h"
#include "screens/GamePanel.h"
#include "screens/HeroBattleReportWindow.h"
#include "screens/PhyNotEnoughWindow.h"
#include "screens/TitleCommonPanel.h"
#include "screens/TryAgainWindow.h"
#include "leveldata/CondSentence.h"
#include "tableplay/BallCtl.h"
#include "tableplay/TableCtl.h"
#include "screens/HeroCheckpointInfoWindow.h"
#include "screens/CheckpointCondSlot.h"
#include "screens/LevelEntry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "support/RecordingPlayView.h"

using plat::Vec3;

namespace {

// Level 1: the cue ball at (-2, 0), a solid at (-8, 0) in front of the left side pocket.
const Vec3 kPocketTheSolid{-1, 0, 0};
// Straight up the table at a crawl: touches nothing, a foul.
const Vec3 kMissEverything{0, 0, 1};

// Gives -1 when nothing is at the path, so a wrong path differs from an empty container, which
// gives 0.
int ChildCount(plat::Scene* scene, const std::string& path) {
  plat::GameObject* o = scene->Find(path);
  return o ? int(o->children().size()) : -1;
}

}  // namespace

using PlayScreen = PlayScreenFixture;

TEST_F(PlayScreen, PocketedBallPlaysItsSoundAndEffectThroughTheManagers) {
  ASSERT_TRUE(Enter(1));
  // Forgets the sounds made while entering, so that the exact counts below belong to this shot.
  played.clear();
  // Aims and strikes by hand instead of through `Shoot`, which would run on to the score and pass
  // the moments checked in between. The strike's sound is expected at once, before any frame has
  // run.
  clubs().SetPowDire(kPocketTheSolid, false);
  clubs().Pow(0.5);
  EXPECT_EQ(PlayedCount("Audio/SE/hit_"), 1);  // the strike
  ASSERT_TRUE(TickUntil([&] { return Count(GameEvent::TargetBallDrop) > 0; }));
  Tick();
  EXPECT_EQ(PlayedCount("Audio/SE/inpocket_"), 1);
  EXPECT_GE(PlayedCount("Audio/SE/collide_"), 1);
  // The pocket's sparkle lives under the particle container while it plays.
  EXPECT_GT(ChildCount(scene, "ParticleEffects"), 0);
  ASSERT_TRUE(TickUntil([&] { return Count(GameEvent::AreaPlayEnd) > 0; }));
  // The combo reward text floats up from the pocket on the interface.
  EXPECT_GE(PlayedCount("Audio/SE/combo_1"), 1);
}

// Uses the sign of the aim's x as the sign of a tap taken: the aim starts to the left, and the
// chosen ball lies to the right.
TEST_F(PlayScreen, TapOnABallIsIgnoredWhileAWindowIsOpen) {
  ASSERT_TRUE(Enter(1));
  // The stripe on the right of the cue ball; the level starts aimed at the solid on the left.
  std::shared_ptr<BallCtl> right;
  // Finds the ball by its place, x above 7 and z within 1 of the middle line, not by its order in
  // the list.
  for (auto& b : game().GetBallCtlList())
    if (b->transform().position().x > 7 && std::abs(b->transform().position().z) < 1) right = b;
  ASSERT_TRUE(right);
  // Without a start to the left, the checks under the open window would prove nothing.
  ASSERT_LT(clubs().GetPowDire().x, 0);
  plat::Vec2 at = ScreenOf(right->transform().position());

  struct Route {
    const char* name;
    std::function<void()> tap;
  };
  // The second route skips the interface and calls the table directly, so the table itself must
  // also refuse taps while a window is open.
  std::vector<Route> routes = {
      {"through the interface", [&] { Tap(at); }},
      {"straight to the table", [&] { game().PointerPressed(at); Tick(3); }},
  };
  auto window = screens().phyNotEnoughWindow.lock();
  for (auto& route : routes) {
    SCOPED_TRACE(route.name);
    window->Show(false, 0, {});
    ASSERT_TRUE(PlayView::Get().TopWindowOpen());
    route.tap();
    EXPECT_LT(clubs().GetPowDire().x, 0) << "the cue turned under an open window";
  }
  window->Hide(false, 0, {});
  ASSERT_FALSE(PlayView::Get().TopWindowOpen());
  // The counter-check: the same point with no window does turn the cue. Without it, a tap that
  // simply missed the ball would pass the checks above.
  Tap(at);
  EXPECT_GT(clubs().GetPowDire().x, 0) << "the tap with no window should aim at the ball";
}

// Plays the win twice in one scene, once for each button. Gold and replays pile up from the first
// case to the second, so every check compares with a count taken inside its own case.
TEST_F(PlayScreen, ResultWindowPaysTheLevelsGoldOnceAndRemembersTheWin) {
  struct Case {
    const char* name;
    bool ads;
    int64_t factor;
  };
  for (Case c : {Case{"collect", false, 1}, Case{"advertisement", true, 3}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Enter(1));
    ASSERT_TRUE(Shoot(kPocketTheSolid, 0.5));
    const int64_t levelGold = RoundMgr::Instance()->GetTotalGold();
    // With zero gold the single and the triple payment would look alike. With 10, for example,
    // collecting adds 10 and the advertisement adds 30.
    ASSERT_GT(levelGold, 0);
    // The lists are read when first needed: read them before counting (the case before this
    // one stored its replay).
    VideoDataMgr::EnsureLoaded();
    const size_t videos = VideoDataMgr::VideoDataList().size();
    // The win is announced by hand after a single pocketed ball, so the test need not play the
    // whole level out.
    EventMgr::Tigger<GameEvent::Win>();
    auto window = screens().battleReportWindow.lock();
    ASSERT_TRUE(TickUntil([&] { return Active(window.get()); }, 600));
    EXPECT_EQ(window->totalGold, levelGold);
    // Holds in the second case too: winning level 1 again leaves the progress at 1.
    EXPECT_EQ(UserDataMgr::UserData().Checkpoint, 1);
    ASSERT_EQ(VideoDataMgr::VideoDataList().size(), videos + 1);
    EXPECT_EQ(VideoDataMgr::VideoDataList().back()->CheckpointID, 1);

    // Read once the window is open, so that the difference is only what the buttons pay.
    const int64_t before = UserDataMgr::UserData().Gold;
    for (int press = 0; press < 3; ++press) {  // impatient presses pay once
      if (c.ads) window->OnBtn_Ads();
      else window->OnBtn_Collect();
    }
    EXPECT_EQ(UserDataMgr::UserData().Gold, before + c.factor * levelGold);
    EXPECT_FALSE(game().HasCheckpoint());  // the level was cleared
    ASSERT_TRUE(TickUntil([&] { return !Active(window.get()); }, 120));
    // The level choice comes back behind the loading transition.
    EXPECT_TRUE(TickUntil([&] { return Active(screens().selectCheckpointPanel.lock().get()); }, 60));
    // Checked again after the window has closed and the level choice is back, which would catch a
    // payment that arrives late.
    EXPECT_EQ(UserDataMgr::UserData().Gold, before + c.factor * levelGold);
  }
}

TEST_F(PlayScreen, RetryRestartsTheSameLevelWithFullLives) {
  ASSERT_TRUE(Enter(1));
  // One life left makes a single foul lose the level.
  game().SetLife(1);
  ASSERT_TRUE(Shoot(kMissEverything, 0.05));
  auto retry = screens().tryAgainWindow.lock();
  ASSERT_TRUE(TickUntil([&] { return Active(retry.get()); }, 120));
  EXPECT_EQ(game().Life, 0);

  // Without energy the retry is refused: the no-energy window opens over it.
  const int32_t phy = UserDataMgr::UserData().Phy;
  // The energy is kept aside and emptied for the refusal, then put back, so the successful retry
  // can be checked against `phy - 1`.
  UserDataMgr::UserData().Phy = 0;
  retry->OnBtn_Reset();
  Tick(30);
  EXPECT_TRUE(Active(retry.get()));
  EXPECT_TRUE(Active(screens().phyNotEnoughWindow.lock().get()));
  screens().phyNotEnoughWindow.lock()->OnBtn_Close();
  UserDataMgr::UserData().Phy = phy;

  // Taken after the refused press, so only the second press can raise the count.
  size_t loads = Count(GameEvent::LoadCheckpointComplete);
  retry->OnBtn_Reset();
  ASSERT_TRUE(TickUntil([&] { return Count(GameEvent::LoadCheckpointComplete) > loads; }, 60));
  // 90 frames are 1.5 s, long enough for the panel's count to settle before it is compared with
  // the game's own lives.
  Tick(90);  // the life count-up runs for a second
  EXPECT_EQ(GameMgr::Checkpoint().ID, 1);
  EXPECT_EQ(GameMgr::Checkpoint().CheckpointType, CheckpointType::Normal);
  EXPECT_EQ(game().Life, LocalDataMgr::InitLife);
  EXPECT_EQ(UserDataMgr::UserData().Phy, phy - 1);
  EXPECT_FALSE(Active(retry.get()));
  EXPECT_EQ(int(screens().gamePanel.lock()->ShownLife()), LocalDataMgr::InitLife);
  // The record of the lost attempt must not carry over into the new one.
  EXPECT_EQ(RoundMgr::Instance()->GetRoundList().size(), 0u);
}

TEST_F(PlayScreen, LostHeroLevelShowsTheHeroResultAsLostWithNoStar) {
  // No call to `SetLife` is needed here: one miss from the starting lives already loses the hero
  // level.
  ASSERT_TRUE(Enter(1, CheckpointType::Hero));
  EXPECT_EQ(game().Life, LocalDataMgr::HeroInitLife);
  // Conditions met during the shot do not count once the level is lost.
  int key = 0;
  // Marks every condition as met at the moment of the strike. The result must still light no star,
  // which shows that the loss outweighs the conditions. The address of `key` serves only to
  // identify this listener.
  EventMgr::Add(GameEvent::Pow, &key, [this](const EventPayload&) {
    if (game().round)
      for (auto& cond : game().round->CondList) cond.IsComplete = true;
  });
  ASSERT_TRUE(Shoot(kMissEverything, 0.05));
  auto hero = screens().heroBattleReportWindow.lock();
  ASSERT_TRUE(TickUntil([&] { return Active(hero.get()); }, 120));
  EXPECT_FALSE(hero->isWin);
  EXPECT_TRUE(hero->go_lostFrame.lock()->activeSelf());
  EXPECT_FALSE(hero->go_winFrame.lock()->activeSelf());
  EXPECT_FALSE(hero->go_btn_next.lock()->activeSelf());
  // Return and retry, the two buttons left, sit in the middle of the window.
  auto rect = [&](const std::string& path) {
    return hero->gameObject().Find(path)->GetComponent<plat::RectTransform>()->ScreenRect();
  };
  const plat::Rect frame = rect("Frame"), back = rect("Frame/Return"),
                   retry = rect("Frame/ResetPlay");
  // Compares the left margin with the right one, to within a pixel. In a frame from 100 to 900, a
  // first button starting at 200 and a second ending at 800 leave 100 on both sides.
  EXPECT_NEAR(back.x - frame.x, frame.x + frame.width - (retry.x + retry.width), 1.0);
  EXPECT_EQ(hero->LitStars(), 0);
  EXPECT_EQ(PlayedCount("Audio/SE/hero_lose"), 1);
  // The ordinary result window must stay closed, as a hero level has its own.
  EXPECT_FALSE(Active(screens().battleReportWindow.lock().get()));
}

// Each row sets the energy and the last passed level, then presses the title's entry for the level
// after it. What is on screen must match whether the entry was allowed.
TEST_F(PlayScreen, EnteringALevelCostsOneEnergy) {
  struct Case {
    const char* name;
    int32_t phy;
    int32_t passed;
    bool enters;
    int level;
  };
  // The second row spends its last unit: passed level 2 leads to level 3 and energy goes from 1 to
  // 0 without the no-energy window. In the refused row `level` is not used.
  for (Case c : {Case{"first level", 5, 0, true, 1}, Case{"after level 2", 1, 2, true, 3},
                 Case{"no energy", 0, 0, false, 0}}) {
    SCOPED_TRACE(c.name);
    // Back on the title, as the quit button leaves it.
    EventMgr::Tigger<GameEvent::ClearCheckpoint>();
    // Rows share the scene, so the play screen left by the row before has to go before the title
    // is shown.
    screens().gamePanel.lock()->Hide(false, 0, {});
    auto title = screens().titleCommonPanel.lock();
    title->Show(false, 0, {});
    UserDataMgr::UserData().Phy = c.phy;
    UserDataMgr::UserData().Checkpoint = c.passed;
    // Earlier rows have already loaded levels, so only an increase counts as entering.
    size_t loads = Count(GameEvent::LoadCheckpointComplete);
    title->IntoCheckpoint(UserDataMgr::UserData().Checkpoint + 1, true, CheckpointType::Normal);
    Tick(40);
    EXPECT_EQ(Count(GameEvent::LoadCheckpointComplete) > loads, c.enters);
    EXPECT_EQ(Active(screens().phyNotEnoughWindow.lock().get()), !c.enters);
    EXPECT_EQ(Active(title.get()), !c.enters);
    EXPECT_EQ(Active(screens().gamePanel.lock().get()), c.enters);
    if (c.enters) {
      EXPECT_EQ(GameMgr::Checkpoint().ID, c.level);
      EXPECT_EQ(UserDataMgr::UserData().Phy, c.phy - 1);
    } else {
      EXPECT_EQ(UserDataMgr::UserData().Phy, 0);
      screens().phyNotEnoughWindow.lock()->OnBtn_Close();
      Tick(20);
    }
  }
}

// Follows the goal rows through two sources: before any shot they show the level's own conditions,
// afterwards those of the running round, where completion is kept.
TEST_F(PlayScreen, HeroGoalsShowTheLevelsConditionsThenTheLatestShotsCopies) {
  ASSERT_TRUE(Enter(1, CheckpointType::Hero));
  auto info = screens().heroCheckpointInfoWindow.lock();
  ASSERT_TRUE(TickUntil([&] { return Active(info.get()); }, 30));  // opened by the level load
  const auto& conds = GameMgr::Checkpoint().CheckpointCondList;
  ASSERT_FALSE(conds.empty());
  auto row = [&](size_t i) { return info->condSlotList[i].lock(); };
  ASSERT_TRUE(row(0)->cond);
  EXPECT_EQ(row(0)->cond->CondType, conds[0].CondType);
  EXPECT_TRUE(row(0)->gameObject().activeSelf());
  // The window has a fixed set of rows; those beyond the level's conditions must be switched off.
  for (size_t i = conds.size(); i < info->condSlotList.size(); ++i)
    EXPECT_FALSE(row(i)->gameObject().activeSelf()) << "row " << i;
  // The table's own condition display is hidden meanwhile, and comes back after.
  EXPECT_EQ(game().GetTable()->cg_hero_logo.alpha, 0);
  info->OnBtn_Close();
  // Half a second after closing, the window is caught partway through: already smaller than full
  // size.
  Tick(30);
  EXPECT_LT(info->transform().localScale().x, 1.0);  // shrinking while it fades
  ASSERT_TRUE(TickUntil([&] { return !Active(info.get()); }, 60));
  Tick(70);
  EXPECT_GT(game().GetTable()->cg_hero_logo.alpha, 0);

  // After a shot the rows carry the shot record's completion.
  clubs().SetPowDire({0, 0, 1}, false);
  // A strike with no power is enough to open a round record. Its first condition is then marked by
  // hand, before the window is shown and reads it.
  clubs().Pow(0);
  game().round->CondList[0].IsComplete = true;
  info->Show(false, 0, {});
  EXPECT_TRUE(row(0)->cond->IsComplete);
  // The level needs at least two conditions, so that a met and an unmet one can be compared side
  // by side.
  EXPECT_FALSE(row(1)->cond->IsComplete);
  // A met goal has a fully opaque star, an unmet one a fainter star.
  EXPECT_EQ(row(0)->starImage.lock()->color.a, 1.0f);
  EXPECT_LT(row(1)->starImage.lock()->color.a, 1.0f);
}

TEST_F(PlayScreen, AGoalsPocketShowsItsPictureAndAnyPocketAPlainOne) {
  ASSERT_TRUE(Enter(1, CheckpointType::Hero));
  auto info = screens().heroCheckpointInfoWindow.lock();
  ASSERT_TRUE(TickUntil([&] { return Active(info.get()); }, 30));
  auto row = info->condSlotList[0].lock();
  ASSERT_TRUE(row);
  // Stand-in pictures, one per pocket (the fixture draws nothing).
  screens().bagSpriteList.clear();
  // Each picture is a separate object, so comparing pointers tells exactly which index was chosen,
  // although none has any content.
  for (int i = 0; i < 6; ++i) screens().bagSpriteList.push_back(std::make_shared<plat::Sprite>());
  struct Case {
    const char* name;
    std::vector<BallBagType> pockets;
    int picture;  ///< index in bagSpriteList
  };
  // An empty list of pockets stands for any pocket and must give the plain picture. A list with
  // several pockets still leads to a single one.
  const Case cases[] = {
      {"a corner pocket", {BallBagType::LeftBottom, BallBagType::Top}, 3},
      {"a side pocket", {BallBagType::Bottom}, 4},
      {"any pocket", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The level's first goal: a ball into a pocket.
    CheckpointCond cond = GameMgr::Checkpoint().CheckpointCondList.at(0);
    cond.BagTypeList = c.pockets;
    // The same row is filled again for each case, so it must replace the picture from the case
    // before.
    row->Init(cond);
    plat::Image* bag = nullptr;
    // Searches the row's objects by name, passing over expired ones; `bag` stays null if the row
    // drew no pocket.
    for (auto& w : row->goList)
      if (auto o = w.lock(); o && o->name() == "Bag") bag = o->GetComponent<plat::Image>();
    ASSERT_TRUE(bag) << row->Shown();
    EXPECT_EQ(bag->sprite, screens().bagSpriteList[size_t(c.picture)]);
  }
}

// Both cases lose the last life in the same way and differ only in the button pressed. The
// advertisement keeps the level running; quitting clears it and leads to the level choice.
TEST_F(PlayScreen, OutOfLivesTheLevelGoesOnForAnAdvertisementOrEndsOnQuit) {
  struct Case {
    const char* name;
    bool quit;
  };
  for (Case c : {Case{"three lives", false}, Case{"quit", true}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Enter(1));
    game().SetLife(1);
    ASSERT_TRUE(Shoot(kMissEverything, 0.05));
    auto retry = screens().tryAgainWindow.lock();
    ASSERT_TRUE(TickUntil([&] { return Active(retry.get()); }, 120));
    auto panel = screens().gamePanel.lock();
    // Lets the panel count down to 0 first, so that the later number can only come from the lives
    // added.
    Tick(70);
    ASSERT_EQ(panel->ShownLife(), 0);
    const int32_t phy = UserDataMgr::UserData().Phy;
    if (c.quit) retry->OnBtn_Quit();
    else retry->OnBtn_PlayAds();
    Tick(70);
    EXPECT_FALSE(Active(retry.get()));
    EXPECT_EQ(UserDataMgr::UserData().Phy, phy);  // neither costs energy
    if (c.quit) {
      EXPECT_FALSE(game().HasCheckpoint());
      EXPECT_FALSE(Active(panel.get()));
      EXPECT_TRUE(Active(screens().selectCheckpointPanel.lock().get()));
    } else {
      EXPECT_TRUE(game().HasCheckpoint());
      // Lives were at 0, so the total equals the amount added.
      EXPECT_EQ(game().Life, LocalDataMgr::PlayAdsAddLife);
      EXPECT_EQ(panel->ShownLife(), LocalDataMgr::PlayAdsAddLife);  // counted up from 0
      // The table must accept shots again, not merely show more lives.
      EXPECT_EQ(game().GameState, GameState::Operate);
    }
  }
}

// Changes the profile directly, with no level played, and compares the complete list of reports.
// An extra report for the repeated crown, or a different order, would therefore fail.
TEST_F(PlayScreen, ProfileAppEventsReachTheReportingHook) {
  auto view = std::make_shared<RecordingPlayView>();
  // Put in place before the profile changes, because only what happens from here on reaches the
  // recorder.
  PlayView::Set(view);
  UserDataMgr::PassCheckpoint(4, true);   // first crown on level 4
  UserDataMgr::PassCheckpoint(4, true);   // already crowned: nothing new
  UserDataMgr::PassHeroCheckpoint(2, 3);  // three stars on hero level 2
  EXPECT_EQ(view->reports, (std::vector<std::string>{"Get_Crown CheckpointID=4",
                                                     "Get_3Star CheckpointID=2"}));
}

// Tries several kinds of broken level file one after another, then the good one. A refusal must
// leave the profile in memory, the stored profile and the screen as they were, apart from the
// toast.
TEST_F(PlayScreen, ABrokenLevelFromTheTitleSpendsNothingAndStaysOnTheTitleWithAMessage) {
  namespace fs = std::filesystem;
  const fs::path file = dir.path / "Json/Checkpoint/Checkpoint_3.json";
  std::string good;
  {
    std::ifstream in(file);
    // Kept from before any damage: some cases are made from this text, and the final entry needs
    // it back.
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Well-formed JSON whose only trouble is the number of balls: one of type 0 and 70 of type 1.
  // The 70 stand in rows of ten, X from -9 to 0 and Z from 20 down to 14, so ball 23 is at X -6, Z
  // 18 and no two share a place.
  std::string many = "{\"ID\": 3, \"TableLayout\": 1, \"BallList\": [{\"Type\": 0, \"Z\": -20}";
  for (int i = 0; i < 70; ++i)
    many += ",{\"Type\": 1, \"Color\": 1, \"X\": " + std::to_string(-9 + i % 10) +
            ", \"Z\": " + std::to_string(20 - i / 10) + "}";
  many += "]}";
  // If `from` is not in the file, `find` gives `npos` and `replace` throws, so a change in the
  // level's wording cannot quietly turn a case into an undamaged file.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Case {
    const char* name;
    std::optional<std::string> text;  // none: the file is missing
  };
  const Case cases[] = {
      {"missing file", std::nullopt},
      {"not JSON", std::string("{\"ID\": 3, \"BallList\": [")},
      {"wrong field type", replaced("\"TableLayout\": 1", "\"TableLayout\": \"one\"")},
      {"unknown table layout", replaced("\"TableLayout\": 1", "\"TableLayout\": 42")},
      {"more balls than a level may hold", many},
  };
  LocalDataMgr::Init();
  const std::string message = LocalDataMgr::GetLanguageText(LevelEntry::kUnreadableText);
  ASSERT_FALSE(message.empty());
  auto title = screens().titleCommonPanel.lock();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Writing creates the file anew if it is gone, so the case that removes it can be followed by
    // the others.
    if (c.text) std::ofstream(file, std::ios::trunc) << *c.text;
    else fs::remove(file);
    title->Show(false, 0, {});
    UserData& u = UserDataMgr::UserData();
    // Known values for everything an entry would change. `u` refers to the live profile, so the
    // checks after the press see its current state.
    u.Phy = 5;
    u.Checkpoint = 2;
    u.SD_IntoCheckpointCount = 7;
    u.SD_IntoNormalCheckpoint = 2;
    UserDataMgr::Save();
    // The saved text is compared as a whole, so a field written to storage too early is noticed
    // even if memory looks right.
    const std::string stored = plat::PrefStore::Main().GetString(UserDataMgr::Key());
    size_t clears = Count(GameEvent::ClearCheckpoint);
    // Passed level 2 plus one leads to level 3, the file just damaged.
    title->IntoCheckpoint(UserDataMgr::UserData().Checkpoint + 1, true, CheckpointType::Normal);
    Tick(40);
    EXPECT_EQ(u.Phy, 5);
    EXPECT_EQ(u.SD_IntoCheckpointCount, 7);
    EXPECT_EQ(u.SD_IntoNormalCheckpoint, 2);
    EXPECT_EQ(plat::PrefStore::Main().GetString(UserDataMgr::Key()), stored);
    // Clearing is part of a real entry, so a refused one must not announce it.
    EXPECT_EQ(Count(GameEvent::ClearCheckpoint), clears);
    EXPECT_TRUE(Active(title.get()));
    EXPECT_FALSE(Active(screens().gamePanel.lock().get()));
    EXPECT_EQ(Toasts(message), 1);
    // Two seconds, so that the next case again finds exactly one toast.
    Tick(120);  // the toast goes
  }
  // Mended, the same button enters the level for one energy.
  std::ofstream(file, std::ios::trunc) << good;
  title->IntoCheckpoint(UserDataMgr::UserData().Checkpoint + 1, true, CheckpointType::Normal);
  Tick(40);
  EXPECT_EQ(GameMgr::Checkpoint().ID, 3);
  EXPECT_EQ(UserDataMgr::UserData().Phy, 4);
  // The counter stood at 7 through every refusal; the one real entry makes it 8.
  EXPECT_EQ(UserDataMgr::UserData().SD_IntoCheckpointCount, 8);
}
