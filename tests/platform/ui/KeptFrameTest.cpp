// Frames under a still window come from one kept picture of what lies below it: they must look
// as drawn straight, and a change below must show in the very next frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/CachedLayer.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderable.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeptFrame.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/PixelBytes.h"

using namespace plat;

namespace {

// A ball rolling on a "table" painted once into a screen-sized layer whose key is its cloth.
class Table : public Renderable {
 public:
  int cloth = 0;
  Vec2 ball{60, 400};
  void Draw(Renderer& r, const Camera&) override {
    layer_.Draw(r, "cloth " + std::to_string(cloth), true, [&] {
      r.Clear(Color::Bytes(8, 14, 24));
      r.FillRect({20, 20, r.width() - 40.0, r.height() - 40.0},
                 cloth ? Color::Bytes(30, 60, 140) : Color::Bytes(20, 110, 60));
    });
    r.FillCircle(ball, 12, Color::Bytes(240, 240, 230));
  }

 private:
  CachedLayer layer_;
};

struct KeptFrameTest : UiFixture {
  std::unique_ptr<Renderer> r = Renderer::Create({.width = 270, .height = 480, .headless = true});
  std::unique_ptr<TextRenderer> text = r ? std::make_unique<TextRenderer>(*r) : nullptr;
  Camera camera;
  Table* table = nullptr;
  Image* score = nullptr;
  Text* label = nullptr;
  GameObject* window = nullptr;
  KeptFrame& kept = scene->System<KeptFrame>();
  const Color clear = Color::Bytes(8, 14, 24);

  void SetUp() override {
    ASSERT_TRUE(r);
    camera.viewport = {270, 480};
    table = scene->CreateObject("Table")->AddComponent<Table>();
    score = build.MakeImage(root, "Score", {300, 80}, {-300, 880}, nullptr, Color::Bytes(200, 160, 40));
    label = build.MakeText(root, "Label", "12", {300, 80}, {300, 880}, 60);
    window = Window("Window", 0.6f);
  }
  // A window: a dim over the whole screen marked as the backdrop, and a panel on it.
  GameObject* Window(const std::string& name, float dim) {
    GameObject* o = &build.MakeFill(root, name)->gameObject();
    auto* d = o->AddComponent<Image>();
    d->color = {0, 0, 0, dim};
    ui.AddBackdrop(d);
    build.MakeImage(o, "Panel", {700, 500}, {}, nullptr, Color::Bytes(30, 40, 80));
    return o;
  }
  // One frame as the game draws it.
  std::vector<uint8_t> Frame() {
    kept.Draw(*r, *text, camera, clear);
    return testing_support::PixelBytes(*r);
  }
  // The same frame drawn straight, every part of it.
  std::vector<uint8_t> Straight() {
    r->Clear(clear);
    SceneRenderer::Draw(*scene, *r, camera);
    ui.Draw(*r, *text);
    return testing_support::PixelBytes(*r);
  }
  // Frames until the picture below the window is kept.
  void Settle() {
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_TRUE(kept.kept());
  }
};

TEST_F(KeptFrameTest, AStillWindowIsOneCopyOfAKeptPictureThatLooksAsDrawnStraight) {
  const std::vector<uint8_t> straight = Straight();
  std::vector<uint8_t> frames[4];
  for (auto& f : frames) f = Frame();
  for (auto& f : frames) EXPECT_EQ(f, straight);
  EXPECT_TRUE(kept.kept());
  EXPECT_EQ(kept.paints(), 1);  // painted once, on the second still frame
}

TEST_F(KeptFrameTest, AChangeBelowTheWindowShowsInTheNextFrame) {
  struct Case {
    const char* what;
    std::function<void(KeptFrameTest&)> change;
  };
  const Case cases[] = {
      {"a ball rolls two pixels", [](KeptFrameTest& t) { t.table->ball.x += 2; }},
      {"a HUD image changes colour", [](KeptFrameTest& t) { t.score->color.g = 0.2f; }},
      {"a HUD text changes", [](KeptFrameTest& t) { t.label->text = "13"; }},
      {"a HUD element goes", [](KeptFrameTest& t) { t.score->gameObject().SetActive(false); }},
      {"the cloth changes", [](KeptFrameTest& t) { t.table->cloth = 1; }},
      {"the window's dim fades", [](KeptFrameTest& t) {
         t.window->GetComponent<Image>()->color.a = 0.5f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settle();
    const std::vector<uint8_t> before = Frame();
    const int paints = kept.paints();
    c.change(*this);
    const std::vector<uint8_t> next = Frame();
    EXPECT_NE(next, before);
    EXPECT_EQ(next, Straight());
    EXPECT_FALSE(kept.kept());
    // Once it holds still again it is kept again, painted once more.
    Frame();
    EXPECT_EQ(Frame(), Straight());
    EXPECT_EQ(kept.paints(), paints + 1);
  }
}

TEST_F(KeptFrameTest, WhatTheWindowShowsChangesWithoutPaintingThePictureBelow) {
  Settle();
  const int paints = kept.paints();
  window->Find("Panel")->GetComponent<Image>()->color = Color::Bytes(120, 40, 40);
  EXPECT_EQ(Frame(), Straight());
  EXPECT_TRUE(kept.kept());
  EXPECT_EQ(kept.paints(), paints);
}

TEST_F(KeptFrameTest, ASecondWindowPutsTheFirstBelowAndClosingItBringsItBack) {
  Settle();
  GameObject* second = Window("Second", 0.4f);
  second->Find("Panel")->GetComponent<RectTransform>()->anchoredPosition = {100, -300};
  EXPECT_EQ(Frame(), Straight());  // the first window is now under the second one's dim
  Frame();
  EXPECT_EQ(Frame(), Straight());
  EXPECT_TRUE(kept.kept());
  second->SetActive(false);
  EXPECT_EQ(Frame(), Straight());
}

TEST_F(KeptFrameTest, ThePictureIsDroppedWhenTheWindowClosesOrTheScreenChanges) {
  struct Case {
    const char* what;
    std::function<void(KeptFrameTest&)> change;
    bool windowOpen;  // after the change
  };
  const Case cases[] = {
      {"the window closes", [](KeptFrameTest& t) { t.window->SetActive(false); }, false},
      {"the window fades out", [](KeptFrameTest& t) {
         t.window->GetComponent<Image>()->color.a = 0;
       }, false},
      {"the screen shrinks", [](KeptFrameTest& t) { t.r->SetContentArea({0, 0, 240, 480}); }, true},
      {"pictures are not kept", [](KeptFrameTest& t) { t.r->SetKeepPictures(false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settle();
    c.change(*this);
    EXPECT_EQ(Frame(), Straight());
    EXPECT_FALSE(kept.kept());
    if (c.windowOpen && r->keepPictures()) {
      Frame();
      EXPECT_EQ(Frame(), Straight());  // kept again at the new size
      EXPECT_TRUE(kept.kept());
    }
    // Back as it was.
    window->SetActive(true);
    window->GetComponent<Image>()->color.a = 0.6f;
    r->SetContentArea({0, 0, 270, 480});
    r->SetKeepPictures(true);
  }
}

TEST_F(KeptFrameTest, WithoutAWindowNothingIsKept) {
  window->SetActive(false);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), Straight());
  EXPECT_FALSE(kept.kept());
  EXPECT_EQ(kept.paints(), 0);
}

}  // namespace
