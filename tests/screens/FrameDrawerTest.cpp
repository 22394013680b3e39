// The game's frames under a still window: drawn from the kept picture of what lies below, they
// must show every change below it in the next frame (the table, the balls, the cue).
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "aiming/ClubsCtl.h"
#include "foundation/EventMgr.h"
#include "leveldata/CheckpointType.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/store/Log.h"
#include "platform/ui/KeptFrame.h"
#include "platform/ui/UiSystem.h"
#include "screens/FrameDrawer.h"
#include "screens/MainSceneSetup.h"
#include "screens/SetWindow.h"
#include "screens/UIMgr.h"
#include "tableplay/BallCtlBase.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainCamera.h"
#include "tableplay/MainScene.h"
#include "tableplay/TableCtl.h"
#include "support/PixelBytes.h"

namespace {

struct FrameDrawerTest : ::testing::Test {
  std::unique_ptr<plat::Renderer> r =
      plat::Renderer::Create({.width = 360, .height = 640, .headless = true});
  // Stays null when no renderer could be made, so that SetUp reports the failure instead of the
  // constructor dereferencing null.
  std::unique_ptr<plat::TextRenderer> text = r ? std::make_unique<plat::TextRenderer>(*r) : nullptr;
  plat::Engine engine;
  plat::Scene* scene = nullptr;
  bool loaded = false;

  // The order matters: the scene is loaded after registration, and the listener is added before
  // LoadCheckpoint so that the completion event can't be missed. The settings window opens last,
  // over a level that has had 30 ticks to come to rest.
  void SetUp() override {
    ASSERT_TRUE(r);
    plat::Log::SetEcho(false);
    MainSceneSetup::Register(engine, r.get());
    scene = engine.LoadScene(MainScene::kName);
    EventMgr::Add(GameEvent::LoadCheckpointComplete, this, [this](const EventPayload&) { loaded = true; });
    GameMgr::Instance()->LoadCheckpoint(1, true, CheckpointType::Normal, false);
    MainSceneSetup::ShowPlayScreen();
    // Waits at most 120 ticks, two seconds of game time, so a level that never finishes loading
    // fails the next assertion instead of hanging.
    for (int f = 0; f < 120 && !loaded; ++f) Tick();
    ASSERT_TRUE(loaded);
    Tick(30);
    UIMgr::Instance()->setWindow.lock()->Show(false, 0, {});
    Tick(30);
  }
  // The listener captures this, so it must be gone before the fixture is destroyed.
  void TearDown() override { EventMgr::Remove(GameEvent::LoadCheckpointComplete, this); }

  // Fits the camera to the renderer's size and hands it to the UI before each engine tick, so
  // world and UI are laid out for the same view as the one drawn.
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      MainCamera* cam = MainCamera::Instance();
      cam->camera.viewport = {double(r->width()), double(r->height())};
      MainCamera::FitPlayView(cam->camera);
      scene->System<plat::UiSystem>().SetWorldCamera(cam->camera);
      engine.Tick(1.0 / 60.0);
    }
  }
  plat::KeptFrame& kept() const { return scene->System<plat::KeptFrame>(); }
  // A frame as the program draws it.
  std::vector<uint8_t> Frame() {
    FrameDrawer::Draw(*scene, *r, *text, MainCamera::Instance()->camera);
    return testing_support::PixelBytes(*r);
  }
  // The same frame with nothing kept below the window (every part drawn).
  std::vector<uint8_t> Straight() {
    // This path clears the target itself, and the tests compare bytes, so the colour has to equal
    // the background that FrameDrawer::Draw leaves.
    r->Clear(plat::Color::Bytes(8, 14, 24));
    plat::SceneRenderer::Draw(*scene, *r, MainCamera::Instance()->camera);
    scene->System<plat::UiSystem>().Draw(*r, *text);
    return testing_support::PixelBytes(*r);
  }
};

// Each change is checked twice: the next frame must differ from the one before, which proves the
// change is visible at all, and must equal a full redraw, which proves no stale part was reused.
TEST_F(FrameDrawerTest, AChangeBelowTheSettingsWindowShowsInTheNextFrame) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"the cue turns", [] { ClubsCtl::Instance()->SetPowDire({0.3, 0, 0.95}, false); }},
      {"the cloth changes", [] {
         auto table = GameMgr::Instance()->GetTable();
         table->material.mainTexture = table->textureList.at(3);
       }},
      {"the balls are moved", [] {
         for (auto& ball : GameMgr::Instance()->GetAllBallCtlList()) {
           auto& t = ball->gameObject().transform();
           t.SetPosition(t.position() + plat::Vec3{0.6, 0, 0.4});
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drawing repeatedly without a tick leaves the scene still, which lets the picture be kept;
    // without the assertion below, the comparison could pass with nothing kept.
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_TRUE(kept().kept());
    const std::vector<uint8_t> before = Frame();
    EXPECT_EQ(before, Straight());
    c.change();
    // A single tick only: the change has to show in the very next frame, not after some delay.
    Tick();
    const std::vector<uint8_t> next = Frame();
    EXPECT_NE(next, before);
    EXPECT_EQ(next, Straight());
  }
}

TEST_F(FrameDrawerTest, ClosingTheWindowDropsTheKeptPicture) {
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_TRUE(kept().kept());
  UIMgr::Instance()->setWindow.lock()->Hide(false, 0, {});
  Tick();
  // The frame is drawn before kept() is read, since the test expects the picture to be gone once a
  // frame without the window has been drawn.
  EXPECT_EQ(Frame(), Straight());
  EXPECT_FALSE(kept().kept());
}

}  // namespace
