// Interface effects: the frame animation, the pop-ups and their timings.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "leveldata/LocalDataMgr.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "presentation/EffectArt.h"
#include "presentation/EffectFixture.h"
#include "presentation/UIEffect_AddItem_RegretBall.h"
#include "presentation/UIEffect_AllCombo.h"
#include "presentation/UIEffect_ClickBall.h"
#include "presentation/UIEffect_ComboShow.h"
#include "presentation/UIEffect_CrownFlyChest.h"
#include "presentation/UIEffect_GoldPrompt.h"
#include "presentation/UIEffect_MainBallProtectLight.h"
#include "presentation/UIEffect_Text.h"
#include "presentation/UIEffect_UsePhy.h"
#include "presentation/UIText.h"

using testing_support::EffectScene;

namespace {

// Plays interface effects on simulated frames and checks their pictures, text, movement, callback
// and end. Each effect is created through the manager, in some tests started with Init or Play,
// and then run to moments just before and just after an expected change. Ending and calling back
// are checked separately, because some effects end without ever running the call they were given.
// Handles and shared component pointers are taken before the end, since the effect pointer must
// not be used after it.
struct UIEffectTest : EffectScene {
  // A null result is recorded as a failure here, but EXPECT does not stop the test, so the caller
  // still receives the null pointer.
  template <class T>
  T* Make(UIEffectType type, std::function<void()> call = {}) {
    T* e = parts.effectMgr->CreateUIEffectAs<T>(type, std::move(call));
    EXPECT_NE(e, nullptr);
    return e;
  }
};

// A frame-animated effect with `frames` sprites, built by hand under the effect container.
UIEffect_ClickBall* HandMade(plat::Scene& scene, plat::GameObject* parent, int frames) {
  plat::GameObject* go = scene.CreateObject("Hand", parent);
  go->AddComponent<plat::RectTransform>();
  auto* img = go->AddComponent<plat::Image>();
  auto* e = go->AddComponent<UIEffect_ClickBall>();
  e->image = std::static_pointer_cast<plat::Image>(img->shared_from_this());
  auto& sheet = EffectArt::Sheet("UI/UIEffect/UIEffect_10004");
  // The modulo reuses sprites from the start of the sheet when more frames are asked for than it
  // holds.
  for (int i = 0; i < frames; ++i) e->spriteList.push_back(sheet[i % sheet.size()].sprite);
  return e;
}

TEST_F(UIEffectTest, FrameAnimationLastsItsFramesCallsBackOnceAndEnds) {
  for (int frames : {2, 5}) {
    SCOPED_TRACE(frames);
    int calls = 0;
    auto* e = HandMade(*scene, parts.effectMgr->uiEffectContainer.lock().get(), frames);
    e->Init([&] { ++calls; });
    auto obj = e->gameObject().handle();
    // The first sprite is already showing, so n frames take n - 1 steps of 0.08 s: 0.08 s for two
    // frames and 0.32 s for five.
    double life = (frames - 1) * 0.08;
    Run(life - 0.05);
    EXPECT_FALSE(Gone(obj));
    EXPECT_EQ(calls, 0);
    Run(0.1);
    EXPECT_TRUE(Gone(obj));
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(UIEffectTest, FrameAnimationAdvancesAtMostOneFramePerRenderedFrame) {
  auto* e = Make<UIEffect_ClickBall>(UIEffectType::ClickBall);
  auto obj = e->gameObject().handle();
  int frames = int(e->spriteList.size());
  ASSERT_GE(frames, 3);
  engine.Tick(0.3);  // a long frame still shows only the next picture
  EXPECT_EQ(e->index, 1);
  auto img = e->image.lock();
  EXPECT_EQ(img->sprite, e->spriteList[1]);
  plat::Vec2 native = EffectArt::NativeSize(*e->spriteList[1]);
  EXPECT_EQ(img->gameObject().GetComponent<plat::RectTransform>()->sizeDelta, native);
  // With the tick above this makes frames - 1 ticks in total. The effect therefore ends on the
  // tick that reaches the last sprite, without holding it for another interval.
  for (int i = 2; i < frames; ++i) engine.Tick(0.3);
  EXPECT_TRUE(Gone(obj));
}

TEST_F(UIEffectTest, SingleFrameEffectNeverAdvancesCallsBackOrEnds) {
  int calls = 0;
  auto* e = HandMade(*scene, parts.effectMgr->uiEffectContainer.lock().get(), 1);
  // Callback and end both depend on advancing to the last sprite. With one sprite there is nothing
  // to advance to, so the object stays until something else destroys it.
  e->Init([&] { ++calls; });
  auto obj = e->gameObject().handle();
  Run(3);
  EXPECT_FALSE(Gone(obj));
  EXPECT_EQ(e->index, 0);
  EXPECT_EQ(calls, 0);
}

TEST_F(UIEffectTest, UsePhyShowsTheSignedCountAndEndsAfterTwoSecondsWithoutCall) {
  struct Case {
    int count;
    const char* text;
  };
  // Only positive counts get a plus sign: 3 becomes +3, -1 keeps its own minus, and 0 has no sign.
  for (const Case& c : std::vector<Case>{{-1, "-1"}, {3, "+3"}, {0, "0"}}) {
    SCOPED_TRACE(c.count);
    int calls = 0;
    auto* e = Make<UIEffect_UsePhy>(UIEffectType::UsePhy, [&] { ++calls; });
    e->Init(c.count);
    EXPECT_EQ(e->text_count.lock()->text, c.text);
    auto obj = e->gameObject().handle();
    // Holding the group keeps a component of the effect alive past its end, which is why Gone
    // tests destroyed() as well as an expired handle.
    auto cg = e->cg.lock();
    EXPECT_EQ(cg->alpha, 0);
    Run(1.0);
    EXPECT_NEAR(cg->alpha, 1, 1e-6);
    EXPECT_NEAR(e->transform().localScale().x, 1, 1e-6);
    // Adds up to 1.9 s, just short of the end; the next run reaches 2.1 s.
    Run(0.9);
    EXPECT_FALSE(Gone(obj));
    Run(0.2);
    EXPECT_TRUE(Gone(obj));
    EXPECT_EQ(calls, 0);
  }
}

TEST_F(UIEffectTest, AddItemEffectsAreTheEnergyPopUpWithTheirOwnPicture) {
  auto* e = Make<UIEffect_AddItem_RegretBall>(UIEffectType::AddItem_RegretBall);
  e->Init(2);
  EXPECT_EQ(e->text_count.lock()->text, "+2");
  EXPECT_EQ(e->image.lock()->sprite, EffectArt::Find("UI/UIEffect/Parts", "RegretBall"));
}

TEST_F(UIEffectTest, GoldPromptCountsUpToTheGoldWithTheRateAndEnds) {
  struct Case {
    int64_t gold;
    int rate;
    std::string shown;
  };
  // A rate of 1 adds no suffix, while higher rates append x and the rate. 1500 is written out in
  // full, but 2500000 is shortened to 2.5M.
  for (const Case& c : std::vector<Case>{{1500, 3, "1500x3"},
                                         {1500, 1, "1500"},
                                         {1500, 2, "1500x2"},
                                         {2'500'000, 3, "2.5Mx3"}}) {
    SCOPED_TRACE(c.shown);
    int calls = 0;
    auto* e = Make<UIEffect_GoldPrompt>(UIEffectType::GoldPrompt, [&] { ++calls; });
    e->Play(c.gold, c.rate);
    auto text = e->uiText.lock();
    EXPECT_EQ(text->GetText(), "0");
    Run(0.6);
    EXPECT_NE(text->GetText(), c.shown) << "still counting";
    // Now at 1.3 s, the count has finished and the pop-up has reached a height of 100. The second
    // rise and the end follow between here and 2.7 s.
    Run(0.7);
    EXPECT_EQ(text->GetText(), c.shown);
    EXPECT_EQ(text->Glyphs().size(), c.shown.size()) << "every character has a glyph";
    EXPECT_NEAR(e->gameObject().GetComponent<plat::RectTransform>()->anchoredPosition.y, 100, 1e-6);
    auto obj = e->gameObject().handle();
    Run(1.1);  // 2.4 s: rising towards 200
    EXPECT_GT(e->gameObject().GetComponent<plat::RectTransform>()->anchoredPosition.y, 150);
    EXPECT_FALSE(Gone(obj));
    Run(0.3);
    EXPECT_TRUE(Gone(obj));
    EXPECT_EQ(calls, 0);
  }
}

TEST_F(UIEffectTest, TextEffectRisesFadesAndCallsBackWhenTheRiseEnds) {
  int calls = 0;
  auto* e = Make<UIEffect_Text>(UIEffectType::Text, [&] { ++calls; });
  auto* rt = e->gameObject().GetComponent<plat::RectTransform>();
  // Set before Play, so the rise begins at 300; the check at 2.9 s expects it to be above 400.
  rt->anchoredPosition = {40, 300};
  e->Play("+120");
  EXPECT_EQ(e->text_content.lock()->text, "+120");
  EXPECT_EQ(e->transform().localScale().x, 0);
  auto obj = e->gameObject().handle();
  Run(0.8);
  EXPECT_NEAR(e->transform().localScale().x, 1, 1e-6);
  Run(2.1);
  EXPECT_FALSE(Gone(obj));
  EXPECT_EQ(calls, 0);
  EXPECT_GT(rt->anchoredPosition.y, 400);
  // Crosses from 2.9 s to 3.1 s, where the end of the rise both runs the call and destroys the
  // object.
  Run(0.2);
  EXPECT_TRUE(Gone(obj));
  EXPECT_EQ(calls, 1);
}

TEST_F(UIEffectTest, ProtectLightGrowsFadesAndEndsWithoutCall) {
  int calls = 0;
  auto* e = Make<UIEffect_MainBallProtectLight>(UIEffectType::MainBallProtectLight, [&] { ++calls; });
  auto obj = e->gameObject().handle();
  auto img = e->image.lock();
  Run(0.7);
  EXPECT_FALSE(Gone(obj));
  EXPECT_GT(e->transform().localScale().x, 1.5);
  EXPECT_LT(img->color.a, 0.2f);
  Run(0.2);
  EXPECT_TRUE(Gone(obj));
  EXPECT_EQ(calls, 0);
}

TEST_F(UIEffectTest, AllComboCallsBackAfterThreeSecondsEndsAfterFourAndAHalf) {
  int calls = 0;
  auto* e = Make<UIEffect_AllCombo>(UIEffectType::AllCombo, [&] { ++calls; });
  auto obj = e->gameObject().handle();
  Run(2.9);
  EXPECT_EQ(calls, 0);
  // The call comes between 2.9 s and 3.1 s, but the object stays until between 4.4 s and 4.6 s.
  // Code that reacts to the call still finds the effect on screen.
  Run(0.2);
  EXPECT_EQ(calls, 1);
  Run(1.3);
  EXPECT_FALSE(Gone(obj));
  Run(0.2);
  EXPECT_TRUE(Gone(obj));
  EXPECT_EQ(calls, 1);
}

TEST_F(UIEffectTest, AllComboKeepsItsSparklesUnderTheBallAnchorShiftedAlongX) {
  plat::Camera cam;
  cam.position = {2, 50, 1};
  cam.viewport = {1080, 1920};
  cam.FitWidth();
  scene->System<plat::UiSystem>().SetWorldCamera(cam);
  auto* e = Make<UIEffect_AllCombo>(UIEffectType::AllCombo);
  e->SetScreenPosition({300, 500});
  // One frame lets the effect place its sparkles from the anchor's new screen position. They live
  // in world space, so the anchor is converted with the same camera and shifted by 1 along x.
  // Height is not compared.
  engine.Tick(1.0 / 60);
  auto anchor = e->pos_ball.lock();
  plat::Vec3 expected = cam.ScreenToWorld(anchor->Mapping().origin) + plat::Vec3{1, 0, 0};
  plat::Vec3 got = e->pos_lizi.lock()->transform().position();
  EXPECT_NEAR(got.x, expected.x, 1e-6);
  EXPECT_NEAR(got.z, expected.z, 1e-6);
}

TEST_F(UIEffectTest, CrownFlyChestFliesFromStartToEndInOneSecondThenEnds) {
  auto* e = Make<UIEffect_CrownFlyChest>(UIEffectType::CrownFlyChest);
  e->Init(plat::Vec3{100, 1500, 0}, plat::Vec3{900, 200, 0});
  auto obj = e->gameObject().handle();
  // Init puts the crown at its start at once, before any frame has run.
  EXPECT_NEAR(e->ScreenPosition().x, 100, 1e-6);
  EXPECT_NEAR(e->ScreenPosition().y, 1500, 1e-6);
  Run(0.5);
  plat::Vec2 mid = e->ScreenPosition();
  // A steady flight would be at x = 500 after half the time. The wide bounds leave room for easing
  // and still require it to be under way.
  EXPECT_GT(mid.x, 300);
  EXPECT_LT(mid.x, 900);
  Run(0.45);
  EXPECT_FALSE(Gone(obj));
  Run(0.1);
  EXPECT_TRUE(Gone(obj));
}

TEST_F(UIEffectTest, EffectsWhoseContainerIsDestroyedStopQuietly) {
  int calls = 0;
  auto* text = Make<UIEffect_Text>(UIEffectType::Text, [&] { ++calls; });
  text->Play("+5");
  auto* gold = Make<UIEffect_GoldPrompt>(UIEffectType::GoldPrompt);
  gold->Play(100, 2);
  Run(0.5);
  // Both effects are in mid-animation at 0.5 s. The 5 s that follow outlast their normal lengths,
  // so a leftover animation would have had time to run the text's call.
  scene->Destroy(parts.effectMgr->uiEffectContainer.lock().get());
  Run(5);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(parts.effectMgr->CreateUIEffect(UIEffectType::Text, {}), nullptr);
}

}  // namespace

TEST_F(UIEffectTest, TheComboBannersSpeakTheLanguageInUseWhenTheyAreMade) {
  LocalDataMgr::Init();
  struct Case {
    int language;
    std::string combo, allCombo;
  };
  const Case cases[] = {{0, "连击", "全连击！"}, {1, "COMBO", "ALL COMBO!"}, {2, "COMBO", "COMBO TOTAL!"}};
  std::set<const plat::Sprite*> words;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // The source refers to an entry of cases, so it must not outlive that array; it is reset at
    // the end of the test. It is set before the banners are made, because they pick their pictures
    // on creation.
    LocalDataMgr::SetLanguageSource([&] { return c.language; });
    auto* combo = Make<UIEffect_ComboShow>(UIEffectType::ComboShow);
    const auto& sheet = EffectArt::Sheet("UI/UIEffect/UIEffect_10001/" + c.combo);
    ASSERT_EQ(combo->spriteList.size(), sheet.size());
    ASSERT_FALSE(sheet.empty());
    for (size_t i = 0; i < sheet.size(); ++i) EXPECT_EQ(combo->spriteList[i], sheet[i].sprite);
    auto* all = Make<UIEffect_AllCombo>(UIEffectType::AllCombo);
    auto word = all->image.lock()->sprite;
    EXPECT_EQ(word, EffectArt::Find("UI/UIEffect/AllComboWord/" + c.allCombo, "AllComboWord"));
    ASSERT_TRUE(word);
    // Collects sprite addresses, so the final count of three proves that no two languages share an
    // all-combo picture. The combo banner itself may be shared, as languages 1 and 2 both use
    // COMBO.
    words.insert(word.get());
  }
  EXPECT_EQ(words.size(), 3u) << "each language has its own word";
  LocalDataMgr::SetLanguageSource(nullptr);
}
