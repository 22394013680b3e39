// The play screen's HUD in the running main scene: aids, count-ups, layout and the shot lock.
#include <gtest/gtest.h>

#include "PlayScreenFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "screens/CountFrame.h"
#include "screens/GP_AimingPointWindow.h"
#include "screens/GP_NormalModeFrame.h"
#include "screens/GamePanel.h"
#include "foundation/Tools.h"
#include "screens/RewardAd.h"
#include "screens/GP_HeroModeFrame.h"
#include "screens/BallSlot.h"
#include "screens/SeeLatentBallWindow.h"
#include "screens/SetWindow.h"
#include "screens/UseLengtheningLineWindow.h"
#include "tableplay/LatentBallCtl.h"
#include "leveldata/CheckpointCond.h"
#include "scoring/Round.h"
#include "tableplay/MainBallCtl.h"
#include "screens/LanguageText.h"
#include "screens/TextIds.h"
#include "tableplay/MainCamera.h"
#include "tableplay/TableTemplate.h"
#include "progress/UILayoutType.h"

namespace {

struct HudFixture : PlayScreenFixture {
  std::shared_ptr<GamePanel> panel;
  HudFixture() {
    EXPECT_TRUE(Enter(1));
    panel = screens().gamePanel.lock();
  }
  std::string Text(const std::weak_ptr<plat::Text>& t) { return t.lock()->text; }
  static bool On(const std::weak_ptr<plat::GameObject>& g) { return g.lock()->activeSelf(); }
  /// The aim-line toggle switched on, and its window (when it opens) confirmed and closed.
  void UseLine() {
    panel->toggle_LengtheningLine.lock()->SetIsOn(true);
    auto window = screens().useLengtheningLineWindow.lock();
    if (!window->gameObject().activeSelf()) return;
    window->OnBtn_Close();
    TickUntil([&] { return !window->gameObject().activeSelf(); }, 60);
  }
};

}  // namespace

using Hud = HudFixture;

TEST_F(Hud, AnAidWithoutStockOffersAnAdvertisementThatAddsOne) {
  UserDataMgr::UserData().RegretBall = 0;
  panel->UpdateUI_ItemCount();
  auto frame = panel->count_RegretBall.lock();
  EXPECT_FALSE(On(frame->go_count));
  EXPECT_TRUE(On(frame->go_playAds));
  const int ads = RewardAd::ShowCount();
  played.clear();
  panel->OnBtn_RegretBall();
  EXPECT_EQ(PlayedCount("Audio/SE/click_button"), 1);
  EXPECT_EQ(RewardAd::ShowCount(), ads + 1);
  EXPECT_EQ(UserDataMgr::UserData().RegretBall, 1);
  EXPECT_EQ(Text(frame->text_count), "1");
  EXPECT_TRUE(On(frame->go_count));
  EXPECT_FALSE(On(frame->go_playAds));
}

TEST_F(Hud, TheLongerAimLineIsUsedOncePerShot) {
  UserDataMgr::UserData().LengtheningLine = 2;
  panel->UpdateUI_ItemCount();
  auto toggle = panel->toggle_LengtheningLine.lock();
  UseLine();
  EXPECT_EQ(UserDataMgr::UserData().LengtheningLine, 1);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_FALSE(toggle->interactable());
  EXPECT_EQ(Text(panel->count_LengtheningLine.lock()->text_count), "1");
  ASSERT_TRUE(Shoot({0, 0, 1}, 0.05));
  EXPECT_TRUE(toggle->interactable());
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(UserDataMgr::UserData().LengtheningLine, 1);
}

TEST_F(Hud, NoControlAnswersDuringAShot) {
  auto& group = *panel->gameObject().GetComponent<plat::CanvasGroup>();
  clubs().SetPowDire({0, 0, 1}, false);
  clubs().Pow(0.05);
  EXPECT_FALSE(group.interactable);
  EXPECT_TRUE(PlayView::Get().TopWindowOpen());  // the shot lock covers the screen
  // The spin pad is dead: pressing it opens no spin window.
  panel->OnTouchPad_Start();
  EXPECT_FALSE(panel->aimingPointWindow.lock()->gameObject().activeSelf());
  ASSERT_TRUE(TickUntil([&] { return Count(GameEvent::AreaPlayEnd) > 0; }));
  EXPECT_TRUE(group.interactable);
  panel->OnTouchPad_Start();
  EXPECT_TRUE(panel->aimingPointWindow.lock()->gameObject().activeSelf());
}

TEST_F(Hud, ASecondLifeCountUpStartsWhereTheFirstHadReached) {
  Tick(90);
  ASSERT_EQ(panel->ShownLife(), 5);
  game().SetLife(1);
  Tick(30);  // half-way: linear from 5 towards 1
  const double reached = panel->ShownLife();
  EXPECT_GT(reached, 2.5);
  EXPECT_LT(reached, 3.5);
  game().SetLife(4);
  Tick(1);
  EXPECT_NEAR(panel->ShownLife(), reached, 0.1);
  Tick(70);
  EXPECT_EQ(panel->ShownLife(), 4);
  EXPECT_EQ(Text(panel->text_life), "4");
}

TEST_F(Hud, RightHandedLayoutMirrorsBothSidesAtOnce) {
  struct Side {
    std::shared_ptr<plat::RectTransform> rt;
    double edge;  // anchor for the left-handed layout
    double x;
  };
  std::vector<Side> sides;
  for (auto& w : panel->leftUIList) sides.push_back({w.lock(), 0, 0});
  for (auto& w : panel->rightUIList) sides.push_back({w.lock(), 1, 0});
  ASSERT_GE(sides.size(), 2u);
  for (auto& s : sides) {
    EXPECT_EQ(s.rt->anchorMin.x, s.edge);
    s.x = s.rt->anchoredPosition.x;
  }
  UserDataMgr::SetUILayout(UILayoutType::Right);
  for (auto& s : sides) {
    EXPECT_EQ(s.rt->anchorMin.x, 1 - s.edge);
    EXPECT_EQ(s.rt->anchorMax.x, 1 - s.edge);
    EXPECT_EQ(s.rt->anchoredPosition.x, -s.x);
  }
  UserDataMgr::SetUILayout(UILayoutType::Left);
  for (auto& s : sides) EXPECT_EQ(s.rt->anchoredPosition.x, s.x);
}

TEST_F(Hud, UndoButtonFollowsTheShotRecords) {
  EXPECT_FALSE(On(panel->go_btn_RegretBall));
  ASSERT_TRUE(Shoot({-1, 0, 0}, 0.5));
  EXPECT_TRUE(On(panel->go_btn_RegretBall));
  EXPECT_EQ(Text(panel->text_combo), "1");
  Tick(90);
  EXPECT_EQ(Text(panel->text_totalGold), Tools::Convert_Gold(RoundMgr::Instance()->GetTotalGold()));
  UserDataMgr::UserData().RegretBall = 1;
  panel->OnBtn_RegretBall();
  ASSERT_TRUE(TickUntil([&] { return RoundMgr::Instance()->GetRoundList().empty(); }, 120));
  Tick(5);
  EXPECT_FALSE(On(panel->go_btn_RegretBall));
  EXPECT_EQ(Text(panel->text_combo), "0");
}

TEST_F(Hud, AComboDuringTheCaptionWaveDoesNotRestartIt) {
  auto frame = panel->go_normalModeFrame.lock();
  ASSERT_GE(frame->comboTextList.size(), 2u);
  auto first = frame->comboTextList.front().lock();
  auto last = frame->comboTextList.back().lock();
  const double rest = frame->comboTextPosList.front().y;
  EventMgr::Tigger<GameEvent::Combo>(nullptr);
  ASSERT_TRUE(frame->WaveRunning());
  Tick(9);  // 0.15 s: the first letter is near the top, the wave is still going
  const double high = first->anchoredPosition.y;
  EXPECT_GT(high, rest + 15);
  EventMgr::Tigger<GameEvent::Combo>(nullptr);
  Tick(1);
  EXPECT_GE(first->anchoredPosition.y, high) << "the second combo restarted the wave";
  // Every letter goes up 25 and comes back; then the wave is over.
  double lastTop = last->anchoredPosition.y;
  ASSERT_TRUE(TickUntil([&] {
    lastTop = std::max(lastTop, last->anchoredPosition.y);
    return !frame->WaveRunning();
  }, 120));
  // The wave is over once the last letter has started; that letter still rises and falls.
  for (int i = 0; i < 40; ++i) {
    Tick();
    lastTop = std::max(lastTop, last->anchoredPosition.y);
  }
  EXPECT_NEAR(lastTop, frame->comboTextPosList.back().y + 25, 2);
  EXPECT_NEAR(first->anchoredPosition.y, rest, 1e-6);
  EventMgr::Tigger<GameEvent::Combo>(nullptr);
  EXPECT_TRUE(frame->WaveRunning());
}

TEST_F(HudFixture, NothingOfTheHudCoversTheClothOrAPocketOnAnyScreen) {
  struct Screen {
    const char* name;
    int w, h;
  };
  const Screen screensToTry[] = {{"3:4", 1536, 2048},    {"9:16", 1080, 1920},
                                 {"9:19.5", 1080, 2340}, {"9:21", 1080, 2520}};
  const char* parts[] = {"UI/GamePanel/Life", "UI/GamePanel/Gold", "UI/GamePanel/Combo",
                         "UI/GamePanel/Aids", "UI/GamePanel/AimingPoint",
                         "UI/GamePanel/GP_PowCtl", "UI/GamePanel/Banner"};
  for (const auto& sc : screensToTry) {
    SCOPED_TRACE(sc.name);
    for (UILayoutType layout : {UILayoutType::Left, UILayoutType::Right}) {
      UserDataMgr::UserData().UILayoutType = layout;
      panel->SetUILayout();
      MainCamera* cam = MainCamera::Instance();
      cam->camera.viewport = {double(sc.w), double(sc.h)};
      MainCamera::FitPlayView(cam->camera);
      ui().SetScreenSize(sc.w, sc.h);
      ui().SetWorldCamera(cam->camera);
      engine->Tick(1.0 / 60.0);
      const plat::Camera& c = cam->camera;
      // The whole table with its rails is on the screen.
      plat::Vec2 farLeft = c.WorldToScreen({-13.15, 0, 23.9}), nearRight = c.WorldToScreen({13.15, 0, -23.9});
      EXPECT_GE(farLeft.x, -0.5);
      EXPECT_GE(farLeft.y, -0.5);
      EXPECT_LE(nearRight.x, sc.w + 0.5);
      EXPECT_LE(nearRight.y, sc.h + 0.5);
      // The cloth and the pocket holes, on the screen.
      plat::Vec2 a = c.WorldToScreen({-TableTemplate::kHalfWidth, 0, TableTemplate::kHalfLength});
      plat::Vec2 b = c.WorldToScreen({TableTemplate::kHalfWidth, 0, -TableTemplate::kHalfLength});
      for (const char* path : parts) {
        plat::GameObject* o = scene->Find(path);
        ASSERT_TRUE(o) << path;
        plat::Rect r = o->GetComponent<plat::RectTransform>()->ScreenRect();
        // A banner only takes its text's room; the others their whole rectangle.
        bool overCloth = r.x < b.x && r.x + r.width > a.x && r.y < b.y && r.y + r.height > a.y;
        EXPECT_FALSE(overCloth) << path << " at " << r.x << "," << r.y << " " << r.width << "x"
                                << r.height << (layout == UILayoutType::Left ? " left" : " right");
        for (auto& p : TableTemplate::Pockets()) {
          plat::Vec2 h = c.WorldToScreen(p.hole);
          double rad = (p.holeRadius + 0.12) * c.PixelsPerUnit();
          double nx = std::clamp(h.x, r.x, r.x + r.width), ny = std::clamp(h.y, r.y, r.y + r.height);
          EXPECT_GT(std::hypot(nx - h.x, ny - h.y), rad) << path << " over a pocket";
        }
      }
    }
  }
}

// From where the cue ball is straight at the near-left corner pocket's hole.
plat::Vec3 NearLeftCorner(plat::Vec3 cue) {
  for (auto& p : TableTemplate::Pockets())
    if (p.type == BallBagType::RightTop) return (p.hole - cue).Normalized();
  return {};
}

TEST_F(HudFixture, BannerTellsTheGoalFoulsAndTheKind) {
  auto banner = [&] { return Text(panel->text_banner); };
  auto lines = [](std::vector<int> ids) {
    std::string s;
    for (int id : ids) s += (s.empty() ? "" : "\n") + LanguageText::Format(id);
    return s;
  };
  // At the start: the goal, and that the first ball picks the kind.
  EXPECT_EQ(banner(), lines({TextIds::LevelGoal, TextIds::OpenKindGoal}));
  EXPECT_TRUE(panel->text_banner.lock()->gameObject().activeSelf());

  struct Shot {
    const char* name;
    plat::Vec3 dir;  ///< zero: at the near-left corner pocket
    double power;
    std::vector<int> told;
  };
  // Level 1: the cue ball at (-2, 0), a solid at (-8, 0) before the left side pocket.
  const Shot shots[] = {
      {"a solid in: the kind is set", {-1, 0, 0}, 0.5, {TextIds::TargetPure}},
      {"nothing in: a foul", {0, 0, 1}, 0.05, {TextIds::FoulNoTarget}},
      {"the cue ball into the near-left corner", {}, 0.5,
       {TextIds::CueBallPocketed}},
  };
  for (const auto& s : shots) {
    SCOPED_TRACE(s.name);
    plat::Vec3 cue = game().GetMainBallCtl()->transform().position();
    ASSERT_TRUE(Shoot(s.dir.Length() > 0 ? s.dir : NearLeftCorner(cue), s.power));
    EXPECT_EQ(banner(), lines(s.told));
    EXPECT_TRUE(panel->text_banner.lock()->gameObject().activeSelf());
    Tick(60 * 4);  // it goes after a few seconds
    EXPECT_FALSE(panel->text_banner.lock()->gameObject().activeSelf());
  }
}

TEST_F(HudFixture, WaitingBallsShowOnTheTableUntilTheNextPress) {
  auto toggle = panel->toggle_SeeLatentBall.lock();
  EXPECT_FALSE(toggle->gameObject().activeSelf()) << "level 1 has no waiting ball";
  ASSERT_TRUE(Enter(5));  // three balls wait
  ASSERT_TRUE(toggle->gameObject().activeSelf());
  auto window = screens().seeLatentBallWindow.lock();
  auto container = panel->latentBallContainer.lock();
  plat::Rect r = toggle->gameObject().GetComponent<plat::RectTransform>()->ScreenRect();
  Tap({r.x + r.width / 2, r.y + r.height / 2});
  EXPECT_TRUE(Active(window.get()));
  ASSERT_EQ(container->children().size(), game().LatentBallList.size());
  EXPECT_EQ(container->children()[0]->GetComponent<LatentBallCtl>()->text, "1");
  EXPECT_FALSE(toggle->IsInteractable());
  // Any fresh press closes the view; the toggle is usable again a tenth of a second later.
  ui().Dispatch(plat::InputEvent::Down({540, 900}));
  Tick(1);
  ui().Dispatch(plat::InputEvent::Up({540, 900}));
  Tick(1);
  EXPECT_FALSE(Active(window.get()));
  EXPECT_TRUE(container->children().empty());
  EXPECT_FALSE(toggle->isOn());
  Tick(10);
  EXPECT_TRUE(toggle->IsInteractable());
}

TEST_F(HudFixture, HeroFrameLightsStarsAndOffersTheTargetBalls) {
  ASSERT_TRUE(Enter(1, CheckpointType::Hero));
  auto hero = panel->go_heroModeFrame.lock();
  EXPECT_TRUE(hero->gameObject().activeInHierarchy());
  EXPECT_FALSE(panel->go_normalModeFrame.lock()->gameObject().activeInHierarchy());
  EXPECT_EQ(hero->LitStars(), 0);
  // A condition met lights its star; a new level clears them.
  game().round = std::make_shared<Round>();
  game().round->CondList = GameMgr::Checkpoint().CheckpointCondList;
  RoundMgr::Instance()->AddRound(game().round);
  game().round->CondList[0].IsComplete = true;
  EventMgr::Tigger<GameEvent::HCC_Complete>(
      std::make_shared<CheckpointCond>(game().round->CondList[0]));
  EXPECT_EQ(hero->LitStars(), 1);
  // The slots hold the balls of the target kind; tapping one aims the cue at it.
  auto targets = game().GetTargetBall();
  int shown = 0;
  for (auto& w : hero->ballSlotList) shown += w.lock()->gameObject().activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, int(std::min<size_t>(targets.size(), hero->ballSlotList.size())));
  if (!targets.empty()) {
    auto slot = hero->ballSlotList[0].lock();
    clubs().SetPowDire({0, 0, 1}, false);
    slot->OnToggle(true);
    plat::Vec3 aimed = clubs().GetPowDire();
    clubs().SetPowDire({0, 0, 1}, false);
    game().AutoAim(targets[0].get());
    EXPECT_NEAR((aimed - clubs().GetPowDire()).Length(), 0, 1e-9);
  }
  // Back on a normal level the normal frame returns.
  ASSERT_TRUE(Enter(1));
  EXPECT_FALSE(hero->gameObject().activeInHierarchy());
  EXPECT_TRUE(panel->go_normalModeFrame.lock()->gameObject().activeInHierarchy());
}

TEST_F(HudFixture, AidsAreSpentOnlyWhenTheyAct) {
  struct Case {
    const char* name;
    std::function<void()> setUp;  ///< the table as the press finds it
    std::function<void()> press;
    int32_t* stock;
    int spent;
  };
  auto& u = UserDataMgr::UserData();
  auto line = [&] { UseLine(); };
  auto undo = [&] { panel->OnBtn_RegretBall(); };
  auto move = [&] { panel->OnBtn_MoveMainBall(); };
  auto shotPlayed = [&] { ASSERT_TRUE(Shoot({0, 0, 1}, 0.05)); };
  auto rolling = [&] {
    clubs().SetPowDire({0, 0, 1}, false);
    clubs().Pow(0.3);
    Tick(2);
  };
  const Case cases[] = {
      {"longer line at rest", [] {}, line, &u.LengtheningLine, 1},
      {"longer line while the balls roll", rolling, line, &u.LengtheningLine, 0},
      {"undo before any shot", [] {}, undo, &u.RegretBall, 0},
      {"undo after a shot", shotPlayed, undo, &u.RegretBall, 1},
      {"undo while the balls roll", rolling, undo, &u.RegretBall, 0},
      // Granted at rest, but paid only once the cue ball has actually been moved.
      {"cue-ball move at rest", [] {}, move, &u.MoveMainBall, 0},
      {"cue-ball move while the balls roll", rolling, move, &u.MoveMainBall, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Enter(1));
    Tick(30);
    u.LengtheningLine = u.RegretBall = u.MoveMainBall = 3;
    c.setUp();
    c.press();
    EXPECT_EQ(*c.stock, 3 - c.spent);
    TickUntil([&] { return game().GameState == GameState::Operate; });
  }
  // Until its window exists, the cue-ball move is not offered at all.
  EXPECT_EQ(panel->btn_moveMainBall.lock()->gameObject().activeSelf(),
            !screens().dragMainBallWindow.expired());
}

TEST_F(HudFixture, TheSettingsButtonTakesATapWithTheCueLyingTowardsIt) {
  // The cue ball by the far corner with the cue pointing at "≡": the cue's line runs under
  // the button (its picture stops at the rail), and a tap on the button opens the settings
  // without turning the cue.
  auto cueBall = game().GetMainBallCtl();
  cueBall->SetPos({-7.5, 0, 16});
  const plat::Vec3 ball = cueBall->transform().position();
  const plat::Rect set = scene->Find("UI/GamePanel/Set")->GetComponent<plat::RectTransform>()->ScreenRect();
  const plat::Vec2 button{set.x + set.width / 2, set.y + set.height / 2};
  const plat::Vec3 under = MainCamera::Instance()->camera.ScreenToWorld(button);
  clubs().SetPowDire({ball.x - under.x, 0, ball.z - under.z}, false);
  const plat::Vec3 aim = clubs().powDire;
  ui().Layout();
  auto* cue = clubs().go_clubs.lock()->GetComponent<plat::RectTransform>();
  ASSERT_GT(cue->Size().x * cue->Mapping().sx, (button - ScreenOf(ball)).Length())
      << "the cue is long enough to reach the button";
  Tap(button);
  EXPECT_TRUE(Active(screens().setWindow.lock().get()));
  EXPECT_EQ(clubs().powDire, aim);
}

TEST_F(HudFixture, TheMoveHintShowsJustAboveTheCueBall) {
  UserDataMgr::UserData().MoveMainBall = 1;
  panel->UpdateUI_ItemCount();
  panel->OnBtn_MoveMainBall();
  Tick();
  auto hint = panel->go_dragMainBallEffect.lock();
  ASSERT_TRUE(hint && hint->activeInHierarchy());
  const plat::Rect r = hint->GetComponent<plat::RectTransform>()->ScreenRect();
  const plat::Vec2 ball = ScreenOf(game().GetMainBallCtl()->transform().position());
  EXPECT_NEAR(r.x + r.width / 2, ball.x, 1.0);
  // Its bottom edge a little over the ball's centre, clear of the ball itself.
  const double gap = ball.y - (r.y + r.height);
  EXPECT_GT(gap, 20);
  EXPECT_LT(gap, 80);
  // It takes no touch: the ball under it can be dragged.
  EXPECT_FALSE(hint->GetComponent<plat::Text>()->raycastTarget);
}
