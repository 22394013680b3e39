// Aim visuals, the table touch source, the power bar and the spin picker on the real main scene,
// driven through the interface toolkit.
#include <SDL.h>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "aiming/AimLineCtl.h"
#include "aiming/BendLineCtl.h"
#include "aiming/ClubsImage.h"
#include "aiming/ClubsTemplates.h"
#include "AimingFixture.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/TemplateRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/RecordingPlayView.h"

namespace {

using aiming_test::AimRun;
using plat::Vec2;
using plat::Vec3;
using tableplay_test::BallJson;
using tableplay_test::LevelJson;

// Cue ball at the centre, a solid to the left, a stripe to the right; solids are the target.
void LoadAimLevel(AimRun& run) {
  run.WriteLevel(CheckpointType::Normal, 9,
                 LevelJson(9, 0,
                           {BallJson(0, 0, 0, 0), BallJson(1, 1, -6, 0), BallJson(2, 2, 6, 0)},
                           {}, 1));
  ASSERT_TRUE(run.Load(9));
}

double AngleDeg(Vec3 a, Vec3 b) {
  return std::atan2(a.Cross(b).y, a.Dot(b)) * 180 / M_PI;
}

TEST(AimVisuals, LinesGhostAndColoursFollowTheAim) {
  AimRun run;
  LoadAimLevel(run);
  ClubsCtl& cue = *run.parts.clubsCtl;
  auto& mainLine = run.LineOf(cue.aimLineCtl);
  auto& incidence = run.LineOf(cue.auxiliaryLine_incidence);
  const plat::Color solid = LocalDataMgr::GetBallColor(BallType::Pure, BallColor(1));
  struct Case {
    const char* name;
    Vec3 dir;
    bool legal, incidenceShown;
    plat::Color ghost, lineStart;
  };
  // The illegal case runs before the cushion so the reset of the colours is seen.
  const Case cases[] = {
      {"legal solid", {-1, 0, 0}, true, true, plat::Color::White(), {1, 1, 1, 0.95f}},
      {"stripe of the wrong kind", {1, 0, 0}, false, false, {1, 0, 0, 1}, {1, 0, 0, 0.3f}},
      {"cushion", {0, 0, 1}, true, false, plat::Color::White(), {1, 1, 1, 0.95f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    size_t previews = run.previews.size();
    int bendHides = run.bendLineHides;
    cue.SetPowDire(c.dir, false);
    EXPECT_EQ(cue.auxiliarySphereColor, c.ghost);
    EXPECT_EQ(mainLine.startColor, c.lineStart);
    EXPECT_EQ(incidence.enabled(), c.incidenceShown);
    EXPECT_EQ(run.previews.size(), previews + (c.legal ? 1 : 0)) << "preview only when legal";
    EXPECT_EQ(run.bendLineHides, bendHides + (c.legal ? 0 : 1));
    // The main line runs from 1/2.2 inside the cue ball to 1/2.2 inside the ghost ball.
    ASSERT_EQ(mainLine.positions.size(), 2u);
    EXPECT_NEAR(Vec3::Distance(mainLine.positions[0], c.dir / 2.2), 0, 1e-9);
    EXPECT_NEAR(Vec3::Distance(mainLine.positions[1], cue.auxiliarySpherePos - c.dir / 2.2), 0,
                1e-9);
  }
  // Back on the solid: the incidence line leaves the struck ball away from the ghost, in the
  // ball's colour fading to clear, 3 long beyond the ball plus a radius.
  cue.SetPowDire({-1, 0, 0}, false);
  ASSERT_EQ(incidence.positions.size(), 2u);
  EXPECT_NEAR(incidence.positions[0].x, -6.48, 1e-9);
  EXPECT_NEAR(incidence.positions[1].x, -9.5, 1e-9);
  EXPECT_EQ(incidence.startColor, solid);
  EXPECT_EQ(incidence.endColor.a, 0.f);
  // The lengthening aid stretches it at once (the cushion then pulls the end back).
  EventMgr::Tigger<GameEvent::UO_UseLengtheningLine>();
  EXPECT_LT(incidence.positions[1].x, -9.6);
}

TEST(AimVisuals, CueHangsBehindTheBallAndDrawsBackWithThePivot) {
  AimRun run;
  LoadAimLevel(run);
  ClubsCtl& cue = *run.parts.clubsCtl;
  auto* image = cue.go_clubs.lock()->GetComponent<ClubsImage>();
  ASSERT_NE(image, nullptr) << "the cue picture of the current cue";
  Vec2 ball = run.ScreenOf({0, 0, 0});
  struct Case {
    Vec3 dir;
  };
  for (Vec3 dir : {Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{-1, 0, 1}, Vec3{0.3, 0, -1}}) {
    SCOPED_TRACE(testing::Message() << dir.x << "," << dir.z);
    cue.SetPowDire(dir, false);
    run.ui().Layout();
    Vec2 tip = image->ToScreen({0, 0});
    Vec2 butt = image->ToScreen({-ClubsTemplates::kLength, 0});
    Vec3 d = dir.Normalized();
    Vec2 back{-d.x, d.z};  // behind the ball on screen (y down)
    Vec2 toTip = tip - ball, toButt = butt - ball;
    EXPECT_GT(toTip.Dot(back), 0) << "the tip is behind the ball";
    EXPECT_NEAR(toButt.Dot(back) / toButt.Length(), 1, 1e-6) << "the cue lies along the shot";
    double rest = toTip.Length();
    cue.SetClubsPivot(1.25);
    run.ui().Layout();
    EXPECT_GT((image->ToScreen({0, 0}) - ball).Length(), rest + 10) << "pulled back";
    cue.SetClubsPivot(GP_PowCtl::kRestPivot);
  }
}

TEST(AimVisuals, TheCueStaysOnTheBallWhenTheScreenChangesShape) {
  // A window resized to another shape moves the ball on the screen; the cue follows it in the
  // next frame, with no new aim.
  AimRun run;
  run.WriteLevel(CheckpointType::Normal, 9,
                 LevelJson(9, 0, {BallJson(0, 0, 4, 12), BallJson(1, 1, -6, 0)}, {}, 1));
  ASSERT_TRUE(run.Load(9));
  plat::Camera& cam = MainCamera::Instance()->camera;
  auto view = [&](double w, double h) {
    run.ui().SetScreenSize(int(w), int(h));
    cam.viewport = {w, h};
    MainCamera::FitPlayView(cam);
    run.ui().SetWorldCamera(cam);
  };
  view(720, 1280);
  ClubsCtl& cue = *run.parts.clubsCtl;
  const Vec3 dir{0, 0, -1};
  cue.SetPowDire(dir, false);
  run.ui().Layout();
  auto* image = cue.go_clubs.lock()->GetComponent<ClubsImage>();
  auto tipToBall = [&] { return image->ToScreen({0, 0}) - run.ScreenOf({4, 0, 12}); };
  const double rest = tipToBall().Length();
  const Vec2 before = run.ScreenOf({4, 0, 12});
  for (Vec2 size : {Vec2{600, 1400}, Vec2{900, 1200}, Vec2{720, 1280}}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    view(size.x, size.y);
    run.Tick(1);
    run.ui().Layout();
    if (size != Vec2{720, 1280}) {
      ASSERT_GT((run.ScreenOf({4, 0, 12}) - before).Length(), 20) << "the ball moved on screen";
    }
    const Vec2 toTip = tipToBall();
    EXPECT_GT(toTip.Dot(Vec2{-dir.x, dir.z}), 0) << "the tip is behind the ball";
    EXPECT_NEAR(toTip.Length(), rest, rest * 0.5) << "the tip stays by the ball";
  }
}

TEST(AimVisuals, TheCueIsDrawnOverTheTableOnlyNeverOverTheHudBands) {
  // The cue's picture ends at the rails' outer edges: beyond them lie the HUD's bands. A cue
  // ball by the far rail with the cue behind it reaches into the top band, one by the near
  // rail into the bottom band; one in the middle shows its whole cue.
  struct Case {
    const char* name;
    double z;    // the cue ball's place along the table
    Vec3 dir;    // the shot; the cue lies the other way
    bool reachesBand;
  };
  const Case cases[] = {
      {"by the far rail, cue pointing up", 19, {0, 0, -1}, true},
      {"by the near rail, cue pointing down", -19, {0, 0, 1}, true},
      {"in the middle", 0, {0, 0, -1}, false},
  };
  auto r = plat::Renderer::Create({.width = 720, .height = 1280, .headless = true});
  ASSERT_TRUE(r);
  plat::TextRenderer text(*r);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AimRun run;
    run.WriteLevel(CheckpointType::Normal, 9,
                   LevelJson(9, 0, {BallJson(0, 0, 0, c.z), BallJson(1, 1, -6, 0)}, {}, 1));
    ASSERT_TRUE(run.Load(9));
    plat::Camera& cam = MainCamera::Instance()->camera;
    cam.viewport = {720, 1280};
    MainCamera::FitPlayView(cam);
    run.ui().SetWorldCamera(cam);
    ClubsCtl& cue = *run.parts.clubsCtl;
    cue.SetPowDire(c.dir, false);
    run.ui().Layout();
    const Vec2 ball = run.ScreenOf({0, 0, c.z});
    const double up = c.dir.z < 0 ? -1 : 1;  // screen direction from the ball to the butt
    const double railEdge = run.ScreenOf({0, 0, -up * MainCamera::kTableHalfLength}).y;
    const double butt = cue.go_clubs.lock()->GetComponent<ClubsImage>()->ToScreen(
                            {-ClubsTemplates::kLength, 0}).y;
    ASSERT_EQ((butt - railEdge) * up > 0, c.reachesBand) << "butt " << butt << ", rail " << railEdge;

    r->Clear(plat::Color::Black());
    run.ui().Draw(*r, text);
    SDL_Surface* s = r->ReadPixels();
    ASSERT_TRUE(s);
    auto lit = [&](double y) {
      const uint8_t* p =
          static_cast<const uint8_t*>(s->pixels) + int(y) * s->pitch + int(ball.x) * 4;
      return p[0] + p[1] + p[2] > 0;
    };
    // Cue along the ball's column from its tip to the rail (or to the butt), nothing beyond.
    const double end = c.reachesBand ? railEdge : butt;
    int inside = 0, outside = 0, insideRows = 0;
    for (double y = ball.y + up * 40; (end - y) * up > 2; y += up, ++insideRows) inside += lit(y);
    for (double y = end + up * 2; y >= 0 && y < 1280; y += up) outside += lit(y);
    SDL_FreeSurface(s);
    EXPECT_GT(inside, insideRows * 9 / 10) << "the cue shows over the table";
    EXPECT_EQ(outside, 0) << "nothing of the cue beyond " << (c.reachesBand ? "the rail" : "its butt");
  }
}

TEST(AimVisuals, EachCueHasItsOwnPictureAndLook) {
  AimRun run;
  auto cues = LocalDataMgr::GetClubsConfig();
  ASSERT_GT(cues.size(), 1u);
  for (size_t i = 0; i < cues.size(); ++i) {
    EXPECT_TRUE(plat::TemplateRegistry::Has(ClubsTemplates::PathOf(cues[i].ClubsID)));
    for (size_t j = 0; j < i; ++j) {
      ClubsLook a = ClubsImage::LookOf(cues[i].ClubsID), b = ClubsImage::LookOf(cues[j].ClubsID);
      EXPECT_FALSE(a.wrap == b.wrap && a.butt == b.butt && a.wrapStripes == b.wrapStripes)
          << "cues " << i << " and " << j << " look alike";
    }
  }
  // Selecting another cue swaps the picture.
  auto before = run.parts.clubsCtl->go_clubs.lock();
  UserDataMgr::UserData().NowClubs = cues.back().ClubsID;
  EventMgr::Tigger<GameEvent::UO_SelectClubs>(int32_t(cues.back().ClubsID));
  auto after = run.parts.clubsCtl->go_clubs.lock();
  ASSERT_TRUE(after);
  EXPECT_NE(before, after);
  EXPECT_EQ(after->GetComponent<ClubsImage>()->look.wrap, ClubsImage::LookOf(cues.back().ClubsID).wrap);
}

TEST(AimDrag, YawFollowsTheWheelAroundTheBall) {
  const Vec2 holder{360, 640};
  struct Case {
    const char* name;
    Vec3 delta;
    Vec2 touch;
    bool aimBall;
    double yaw;
  };
  const Case cases[] = {
      {"right, above-left of the ball", {30, 0, 0}, {300, 600}, false, 3},
      {"right, below the ball turns the other way", {30, 0, 0}, {300, 700}, false, -3},
      // Seen from above, positive yaw turns the cue clockwise; screen y grows downward.
      {"down, left of the ball turns anticlockwise", {0, 20, 0}, {300, 600}, false, -2},
      {"down, right of the ball turns clockwise", {0, 20, 0}, {400, 600}, false, 2},
      {"up, left of the ball turns clockwise", {0, -20, 0}, {300, 600}, false, 2},
      {"exact diagonal uses dy", {10, -10, 0}, {400, 700}, false, -1},
      {"fine rotation on a ball", {30, 0, 0}, {300, 600}, true, 0.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(ClubsCtl::DragYaw(c.delta, c.touch, holder, c.aimBall), c.yaw, 1e-12);
  }
}

TEST(AimTouch, DragTapAndBallTapThroughTheToolkit) {
  AimRun run;
  LoadAimLevel(run);
  ClubsCtl& cue = *run.parts.clubsCtl;
  Vec2 ball = run.ScreenOf({0, 0, 0});

  // A drag below-right of the ball, aimed at a cushion (full speed): 30 px right turns -3°.
  cue.SetPowDire({0, 0, 1}, false);
  Vec2 p = ball + Vec2{100, 200};
  run.Down(p);
  run.Tick(1);
  for (int i = 1; i <= 3; ++i) {
    run.Move(p + Vec2{10.0 * i, 0});
    run.Tick(1);
  }
  run.Up(p + Vec2{30, 0});
  run.Tick(1);
  EXPECT_NEAR(AngleDeg({0, 0, 1}, cue.GetPowDire()), -3, 1e-6);

  // One pixel between polls is a drag, never a tap, even right before the release.
  for (bool tickBeforeUp : {true, false}) {
    SCOPED_TRACE(tickBeforeUp ? "polled" : "moved just before release");
    cue.SetPowDire({0, 0, 1}, false);
    Vec2 q = run.ScreenOf({5, 0, 10});
    run.Down(q);
    run.Tick(1);
    run.Move(q + Vec2{1, 0});
    if (tickBeforeUp) run.Tick(1);
    run.Up(q + Vec2{1, 0});
    run.Tick(1);
    EXPECT_NEAR(std::abs(AngleDeg({0, 0, 1}, cue.GetPowDire())), 0.1, 1e-6);
  }

  // A tap on the cloth aims at the spot at once.
  run.Tap(run.ScreenOf({5, 0, 10}));
  EXPECT_NEAR(AngleDeg(cue.GetPowDire(), Vec3{5, 0, 10}.Normalized()), 0, 1e-6);

  // A tap on a ball is not an aiming touch: the ball's companion takes it and auto-aims.
  auto solid = run.Find(BallType::Pure);
  cue.SetPowDire({0, 0, 1}, false);
  run.Down(run.ScreenOf(solid->transform().position()));
  EXPECT_FALSE(run.parts.touchDrag->isTouch);
  run.Tick(1);
  run.Up(run.ScreenOf(solid->transform().position()));
  run.Tick(1);
  Vec3 tapped = cue.GetPowDire();
  cue.SetPowDire({0, 0, 1}, false);
  run.mgr().AutoAim(solid.get());
  EXPECT_NEAR(AngleDeg(tapped, cue.GetPowDire()), 0, 1e-9);

  // While the play screen refuses input nothing aims.
  run.accepts = false;
  Vec3 before = cue.GetPowDire();
  run.Tap(run.ScreenOf({-5, 0, -10}));
  EXPECT_EQ(cue.GetPowDire(), before);
}

TEST(AimTouch, PowerBarPulledAndReleasedFiresTheShot) {
  AimRun run;
  LoadAimLevel(run);
  ClubsCtl& cue = *run.parts.clubsCtl;
  cue.SetPowDire({0, 0, 1}, false);  // at the far cushion: nothing is pocketed
  plat::Rect bar = run.parts.powBar->ScreenRect();
  Vec2 top{bar.x + bar.width / 2, bar.y + 2};
  run.Down(top);
  run.Tick(1);
  run.Move({top.x, bar.y + bar.height * 0.6});
  run.Tick(1);
  auto slider = run.parts.powCtl->slider_pow.lock();
  double v = slider->value();
  EXPECT_NEAR(v, 0.6, 0.03);
  auto label = run.parts.powCtl->text_powValue.lock();
  EXPECT_EQ(label->text, GP_PowCtl::PowText(v));
  EXPECT_EQ(label->color, (plat::Color{1, 235 / 255.f, 4 / 255.f, 1}));
  EXPECT_EQ(run.parts.powCtl->clubs.lock()->anchoredPosition.x, 0);
  EXPECT_LT(run.parts.powCtl->clubs.lock()->anchoredPosition.y, -100) << "bar cue follows";
  EXPECT_NEAR(cue.clubs.lock()->pivot.y, v / 5 + 1.05, 1e-9) << "table cue drawn back";
  run.Up({top.x, bar.y + bar.height * 0.6});
  EXPECT_TRUE(run.parts.powCtl->ShotPending());
  ASSERT_TRUE(run.TickUntil([&] { return run.Count(GameEvent::Pow) > 0; }, 30));
  ASSERT_TRUE(run.lastPow);
  EXPECT_DOUBLE_EQ(run.lastPow->PowValue, ClubsCtl::TruncatePower(v));
  EXPECT_EQ(slider->value(), 0);
  EXPECT_GT(run.mgr().GetMainBallCtl()->rgd->velocity().Length(), 1);
  EXPECT_FALSE(cue.gameObject().activeSelf()) << "aim hidden while balls roll";
  // Presses until the shot is judged are refused, long after the routine itself ended.
  run.Tick(10);
  EXPECT_FALSE(run.parts.powCtl->OnPress());
  ASSERT_TRUE(run.FinishShot());
  EXPECT_FALSE(run.parts.powCtl->ShotPending());
  EXPECT_TRUE(cue.gameObject().activeSelf());
  EXPECT_NEAR(cue.clubs.lock()->pivot.y, 1.05, 1e-9);
  EXPECT_EQ(run.parts.powCtl->tableClubsGroup.lock()->alpha, 1.f);
  EXPECT_TRUE(run.parts.powCtl->OnPress());
}

TEST(AimTouch, PowerBarFollowsThePullFromWhereItWasPressed) {
  struct Case {
    const char* name;
    std::vector<double> path;  ///< pointer positions after the press, as fractions of the bar
    double value;              ///< the value before the release
    bool shoots;
  };
  // Every press is taken in the middle of the bar.
  const Case cases[] = {
      {"a press alone is nothing", {}, 0, false},
      {"pulled down a quarter", {0.6, 0.75}, 0.25, true},
      {"pushed up past the press point", {0.3}, 0, false},
      {"pulled, then back to the top cancels", {0.8, 0.5, 0.1}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AimRun run;
    LoadAimLevel(run);
    run.parts.clubsCtl->SetPowDire({0, 0, 1}, false);
    plat::Rect bar = run.parts.powBar->ScreenRect();
    auto at = [&](double f) { return Vec2{bar.x + bar.width / 2, bar.y + bar.height * f}; };
    run.Down(at(0.5));
    run.Tick(1);
    auto slider = run.parts.powCtl->slider_pow.lock();
    EXPECT_EQ(slider->value(), 0) << "the press itself";
    Vec2 last = at(0.5);
    for (double f : c.path) {
      last = at(f);
      run.Move(last);
      run.Tick(1);
    }
    EXPECT_NEAR(slider->value(), c.value, 0.02);
    run.Up(last);
    run.Tick(20);
    EXPECT_EQ(run.Count(GameEvent::Pow) > 0, c.shoots);
  }
}

TEST(PowerBar, TheGrooveFillsWithThePowerAndEmptiesAtTheShot) {
  AimRun run;
  LoadAimLevel(run);
  run.parts.clubsCtl->SetPowDire({0, 0, 1}, false);
  GP_PowCtl& pow = *run.parts.powCtl;
  auto slider = pow.slider_pow.lock();
  auto* heat = slider->gameObject().FindChild("Heat")->GetComponent<plat::Image>();
  auto back = pow.image_back.lock();
  ASSERT_TRUE(heat && back);
  EXPECT_EQ(heat->fillAmount, 0) << "an empty groove before any press";
  // Pressed on the wooden rest beside the groove, pulled down most of the way.
  plat::Rect bar = run.parts.powBar->ScreenRect();
  Vec2 press{bar.x + bar.width * 0.08, bar.y + bar.height * 0.1};
  run.Down(press);
  run.Tick(1);
  run.Move({press.x, bar.y + bar.height * 0.95});
  run.Tick(1);
  double v = slider->value();
  EXPECT_NEAR(v, 0.85, 0.03) << "the rest's edge takes the press";
  EXPECT_DOUBLE_EQ(heat->fillAmount, v);
  EXPECT_EQ(back->color, (plat::Color{1, 0, 0, 0.16f})) << "the groove washed with the label's red";
  run.Up({press.x, bar.y + bar.height * 0.95});
  EXPECT_EQ(back->color, pow.oldColor);
  ASSERT_TRUE(run.TickUntil([&] { return run.Count(GameEvent::Pow) > 0; }, 30));
  EXPECT_EQ(heat->fillAmount, 0) << "the groove empties when the shot is fired";
}

TEST(PowerBar, LabelColoursAndTexts) {
  struct Case {
    double v;
    plat::Color color;
    const char* text;
  };
  const Case cases[] = {
      {0.004, plat::Color::White(), ""},   {0.25, plat::Color::White(), "25%"},
      {0.251, {0, 1, 0, 1}, "25%"},        {0.5, {0, 1, 0, 1}, "50%"},
      {0.75, {1, 235 / 255.f, 4 / 255.f, 1}, "75%"}, {0.29, {0, 1, 0, 1}, "29%"},
      {1.0, {1, 0, 0, 1}, "100%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(GP_PowCtl::PowColor(c.v), c.color);
    EXPECT_EQ(GP_PowCtl::PowText(c.v), c.text);
  }
}

TEST(PowerBar, ZeroPowerAndTutorialRelease) {
  AimRun run;
  LoadAimLevel(run);
  GP_PowCtl& pow = *run.parts.powCtl;
  auto slider = pow.slider_pow.lock();
  ASSERT_TRUE(pow.OnPress());
  slider->SetValue(0);
  pow.OnRelease();
  run.Tick(20);
  EXPECT_EQ(run.Count(GameEvent::Pow), 0u);
  EXPECT_EQ(run.mgr().GameState, GameState::Operate);
  EXPECT_FALSE(pow.ShotPending());

  // The tutorial's power step: the press raises its event, any release shoots at half power.
  size_t guide = 0;
  EventMgr::Add(GameEvent::Guide_MovePow, &guide, [&](const EventPayload&) { ++guide; });
  run.mgr().GameState = GameState::Guide_MovePow;
  EXPECT_TRUE(pow.OnPress());
  EXPECT_EQ(guide, 1u);
  slider->SetValue(0.9);
  pow.OnRelease();
  ASSERT_TRUE(run.TickUntil([&] { return run.Count(GameEvent::Pow) > 0; }, 30));
  EXPECT_DOUBLE_EQ(run.lastPow->PowValue, 0.5);
  EventMgr::Remove(GameEvent::Guide_MovePow, &guide);
}

TEST(PowerBar, SpinReportOnlyForOffCentreSpin) {
  for (bool spin : {false, true}) {
    SCOPED_TRACE(spin ? "off centre" : "centred");
    AimRun run;
    auto view = std::make_shared<RecordingPlayView>();
    PlayView::Set(view);
    LoadAimLevel(run);
    run.parts.aimingPointCtl->SetPoint(spin ? Vec2{0.5, 0} : Vec2{0, 0}, false);
    ASSERT_TRUE(run.parts.powCtl->OnPress());
    run.parts.powCtl->slider_pow.lock()->SetValue(0.3);
    run.parts.powCtl->OnRelease();
    ASSERT_TRUE(run.TickUntil([&] { return run.Count(GameEvent::Pow) > 0; }, 30));
    std::vector<std::string> reports;
    for (auto& n : view->reports)
      if (n.find("spin_count") != std::string::npos) reports.push_back(n);
    EXPECT_EQ(reports, spin ? std::vector<std::string>{"combo_cue_ball_spin_count"}
                            : std::vector<std::string>{});
  }
}

// The cue snaps forward for 0.08 s before the strike: a level clear or an undo in that time
// must drop the strike, not fire it into the new table.
TEST(PowerBar, ClearOrUndoDuringTheSnapCancelsTheStrike) {
  struct Case {
    const char* name;
    std::function<void(AimRun&)> act;
  };
  const Case cases[] = {
      {"level reloaded",
       [](AimRun& r) { r.mgr().LoadCheckpoint(9, false, CheckpointType::Normal, false); }},
      {"undo", [](AimRun& r) { r.mgr().HQ(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AimRun run;
    LoadAimLevel(run);
    ASSERT_TRUE(run.Shoot({0, 0, 1}, 0.05)) << "a first shot, so there is one to undo";
    size_t pows = run.Count(GameEvent::Pow);
    GP_PowCtl& pow = *run.parts.powCtl;
    ASSERT_TRUE(pow.OnPress());
    pow.slider_pow.lock()->SetValue(0.8);
    pow.OnRelease();
    ASSERT_TRUE(pow.ShotPending());
    c.act(run);
    run.Tick(30);
    EXPECT_EQ(run.Count(GameEvent::Pow), pows) << "no strike after the table changed";
    EXPECT_FALSE(pow.ShotPending());
    EXPECT_EQ(pow.slider_pow.lock()->value(), 0);
    EXPECT_EQ(run.mgr().GameState, GameState::Operate);
  }
}

TEST(SpinPicker, SetPointClampsAndMirrors) {
  AimRun run;
  LoadAimLevel(run);
  APW_AimingPointCtl& spin = *run.parts.aimingPointCtl;
  struct Case {
    Vec2 pos;
    Vec2 point;
  };
  const Case cases[] = {
      {{1, 0}, {0.4, 0}}, {{0, 0}, {0, 0}}, {{0.3, -0.2}, {0.15, -0.1}}, {{-3, 4}, {-0.24, 0.32}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pos.x << "," << c.pos.y);
    size_t previews = run.previews.size();
    spin.SetPoint(c.pos, false);
    EXPECT_NEAR(spin.aimingPoint.x, c.point.x, 1e-9);
    EXPECT_NEAR(spin.aimingPoint.y, c.point.y, 1e-9);
    EXPECT_EQ(run.parts.clubsCtl->aimingPoint, spin.aimingPoint) << "the shot uses it";
    EXPECT_NEAR(run.redPoints.back().x, c.point.x * 2, 1e-9);
    EXPECT_EQ(run.previews.size(), previews) << "no preview asked";
  }
  spin.SetPoint({0.2, 0.2}, true);
  EXPECT_EQ(run.previews.back(), 0.5) << "half power while the bar is at rest";
}

TEST(SpinPicker, DragOutsideStaysOnTheCircleAndShotClosesTheWindow) {
  AimRun run;
  LoadAimLevel(run);
  APW_AimingPointCtl& spin = *run.parts.aimingPointCtl;
  plat::Rect r = spin.rect_sprite.lock()->ScreenRect();
  Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  run.Down(centre);
  run.Move(centre + Vec2{400, -300});
  run.Tick(1);
  EXPECT_NEAR(spin.aimingPoint.Length(), 0.4, 1e-9);
  EXPECT_GT(spin.aimingPoint.x, 0);
  EXPECT_GT(spin.aimingPoint.y, 0) << "screen up is spin up";
  run.Up(centre + Vec2{400, -300});
  run.Tick(1);
  EXPECT_FALSE(spin.isTouch);
  run.clubs().Pow(0.1);
  EXPECT_EQ(run.spinWindowHides, 1);
}

TEST(SpinPicker, PlacedOppositeTheCue) {
  struct Case {
    Vec3 dir;
    Vec2 pos;
  };
  const Case cases[] = {{{1, 0, 1}, {-300, -150}},
                        {{-1, 0, 1}, {300, -150}},
                        {{1, 0, -1}, {-300, 150}},
                        {{0, 0, -1}, {300, 150}}};
  AimRun run;
  LoadAimLevel(run);
  plat::GameObject& body = *run.scene->Find("UI/SpinBody");
  for (const auto& c : cases) {
    EXPECT_EQ(APW_AimingPointCtl::PickerPosition(c.dir), c.pos);
    run.parts.clubsCtl->SetPowDire(c.dir, false);
    body.SetActive(false);
    body.SetActive(true);
    EXPECT_EQ(run.parts.aimingPointCtl->rect_sprite.lock()->anchoredPosition, c.pos);
  }
}

}  // namespace

TEST(AimVisuals, AimAndPreviewLinesCarryADarkEdge) {
  // A white line over a white ball still shows: a dark edge runs along both its sides.
  struct Row {
    const char* name;
    std::function<void(plat::GameObject&)> make;
  } rows[] = {
      {"aim", [](plat::GameObject& o) { AimLineCtl::Create(o, nullptr, {1, 1, 1, 1}, {1, 1, 1, 1}, 0.2); }},
      {"preview", [](plat::GameObject& o) { BendLineCtl::Create(o, nullptr); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    plat::Scene scene("Lines");
    plat::GameObject* obj = scene.CreateObject("Line");
    row.make(*obj);
    obj->GetComponent<plat::LineRenderer>()->positions = {{-3, 0, 0}, {3, 0, 0}};
    plat::Camera cam;
    cam.viewport = {100, 100};
    cam.orthographicHalfHeight = 5;  // 10 px per unit
    auto r = plat::Renderer::Create({.width = 100, .height = 100, .headless = true});
    ASSERT_TRUE(r);
    r->Clear(plat::Color::White());
    plat::SceneRenderer::Draw(scene, *r, cam);
    SDL_Surface* s = r->ReadPixels();
    ASSERT_TRUE(s);
    auto red = [&](int y) { return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + 50 * 4]; };
    int darkAbove = 0, darkBelow = 0;
    for (int y = 42; y < 50; ++y) darkAbove += red(y) < 200;
    for (int y = 51; y < 59; ++y) darkBelow += red(y) < 200;
    SDL_FreeSurface(s);
    EXPECT_GT(darkAbove, 0);
    EXPECT_GT(darkBelow, 0);
  }
}
