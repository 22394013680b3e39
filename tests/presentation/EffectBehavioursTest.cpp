// The small display behaviours: fill bar, icon loop, spinning, press scale, cue-ball hint.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/GameEvent.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "presentation/ClickScaleCtl.h"
#include "presentation/EffectArt.h"
#include "presentation/EffectFixture.h"
#include "presentation/LengtheningLineEffect.h"
#include "presentation/RotateCtl.h"
#include "presentation/UIArrow.h"
#include "presentation/UIEffect_MainDrag.h"
#include "presentation/UISlider.h"

using testing_support::EffectScene;

namespace {

using BehaviourTest = EffectScene;

// Drives small display components inside the fixture's scene and reads back the rects, sprites,
// scales and event handlers they leave behind. Components that refer to others are given shared
// handles, while the tests keep raw pointers for checking. Time passes only through engine.Tick,
// so frame-driven behaviour is stepped exactly, and whatever is checked without a tick must have
// happened inside the call itself. The rect helper gives the slider test its bar and front with
// known sizes.
plat::RectTransform* Rect(plat::Scene& s, plat::GameObject* parent, const char* name,
                          plat::Vec2 size) {
  auto* rt = s.CreateObject(name, parent)->AddComponent<plat::RectTransform>();
  rt->sizeDelta = size;
  return rt;
}

TEST_F(BehaviourTest, SliderClampsItsValueAndFillsThatShareOfTheWidth) {
  auto* bar = Rect(*scene, canvas, "Bar", {400, 30});
  auto* front = Rect(*scene, &bar->gameObject(), "Front", {123, 20});
  auto* slider = bar->gameObject().AddComponent<UISlider>();
  slider->sliderRect = bar->gameObject().GetComponentHandle<plat::RectTransform>();
  slider->frontRect = front->gameObject().GetComponentHandle<plat::RectTransform>();
  struct Case {
    float in, value, width;
  };
  // With the bar 400 wide, 0.5 gives 200, 1.7 is held at 1 and gives 400, and -0.2 gives 0. NAN
  // counts as 0, so it never reaches the width. The front starts at 123 wide, a width no case
  // expects, so a missing update shows.
  for (Case c : std::vector<Case>{{0.5f, 0.5f, 200}, {1.7f, 1, 400}, {-0.2f, 0, 0}, {1, 1, 400},
                                  {NAN, 0, 0}}) {
    SCOPED_TRACE(c.in);
    slider->SetValue(c.in);
    EXPECT_EQ(slider->value, c.value);
    EXPECT_NEAR(front->Size().x, c.width, 1e-9);
    EXPECT_EQ(front->Size().y, 20) << "the height is kept";
  }
}

TEST_F(BehaviourTest, ArrowImagesTakeTheHighlightAndNormalColours) {
  auto* a = scene->CreateObject("A", canvas)->AddComponent<plat::Image>();
  auto* b = scene->CreateObject("B", canvas)->AddComponent<plat::Image>();
  auto* arrow = canvas->AddComponent<UIArrow>();
  arrow->arrowImageList = {std::static_pointer_cast<plat::Image>(a->shared_from_this()),
                           std::static_pointer_cast<plat::Image>(b->shared_from_this())};
  arrow->Highlight();
  EXPECT_EQ(a->color, arrow->color_highlight);
  EXPECT_EQ(b->color, arrow->color_highlight);
  // No tick runs before HighlightCancel, so the image has to be gone at this point. Afterwards
  // only a is compared, because b points to a destroyed component.
  scene->DestroyImmediate(&b->gameObject());
  arrow->HighlightCancel();  // a gone image is skipped
  EXPECT_EQ(a->color, arrow->color_normal);
}

TEST_F(BehaviourTest, LengtheningLinePlaysTheIntroOnceThenLoopsAndRewindsWhenHidden) {
  auto& frames = EffectArt::Sheet("UI/UIEffect/UIEffect_10004");
  auto* img = scene->CreateObject("Icon", canvas)->AddComponent<plat::Image>();
  auto* fx = img->gameObject().AddComponent<LengtheningLineEffect>();
  fx->image = std::static_pointer_cast<plat::Image>(img->shared_from_this());
  fx->spriteList = {frames[0].sprite, frames[1].sprite, frames[2].sprite};
  fx->spriteList2 = {frames[3].sprite, frames[4].sprite};
  // The interval equals the tick length, so each tick is one step. The five sprites are all
  // different frames, which lets the sequence tell the intro list from the loop list. The loop is
  // entered at its second sprite, frame 4, and then alternates.
  fx->interval = 0.1f;
  std::vector<std::shared_ptr<plat::Sprite>> shown;
  for (int i = 0; i < 8; ++i) {
    engine.Tick(0.1);
    shown.push_back(img->sprite);
  }
  // intro 1, 2; switch (nothing new); loop 4, 3, 4, 3, 4
  std::vector<std::shared_ptr<plat::Sprite>> expected = {
      frames[1].sprite, frames[2].sprite, frames[2].sprite, frames[4].sprite,
      frames[3].sprite, frames[4].sprite, frames[3].sprite, frames[4].sprite};
  EXPECT_EQ(shown, expected);
  // Hiding rewinds at once: the sprite, isOn and index are read with no tick in between. The
  // rewind is what lets the intro start over when the object is shown again.
  img->gameObject().SetActive(false);
  EXPECT_EQ(img->sprite, frames[0].sprite);
  EXPECT_FALSE(fx->isOn);
  EXPECT_EQ(fx->index, 0);
  img->gameObject().SetActive(true);
  engine.Tick(0.1);
  EXPECT_EQ(img->sprite, frames[1].sprite) << "the intro plays again";
}

TEST_F(BehaviourTest, RotateTurnsAFixedAnglePerRenderedFrameWhateverItsLength) {
  auto* rot = scene->CreateObject("Spinner", canvas)->AddComponent<RotateCtl>();
  rot->speed = 30;
  engine.Tick(1.0 / 60);
  engine.Tick(0.25);
  // For a turn about z, q.z is the sine and q.w the cosine of half the angle, so twice the atan2
  // gives the full angle. The sign is flipped because the spinner turns negatively: two frames at
  // speed 30 give 60, although one frame lasts 1/60 s and the other 0.25 s.
  plat::Quat q = rot->transform().localRotation();
  EXPECT_NEAR(-2 * std::atan2(q.z, q.w) * 180 / M_PI, 60, 1e-9) << "two frames, −30° each";
}

TEST_F(BehaviourTest, ClickScaleShrinksWhilePressedAndRestoresTheRememberedScale) {
  plat::GameObject* target = scene->CreateObject("Button", canvas);
  // A starting scale other than 1 shows that Release goes back to the scale the object had, not to
  // a fixed 1.
  target->transform().SetLocalScale({2, 2, 2});
  auto* click = target->AddComponent<ClickScaleCtl>();
  click->Press();
  EXPECT_NEAR(target->transform().localScale().x, 1.9, 1e-6);
  click->Release();
  EXPECT_EQ(target->transform().localScale(), (plat::Vec3{2, 2, 2}));
}

TEST_F(BehaviourTest, MainDragSitsOverTheCueBallAndHidesOnShotUndoOrLevelChange) {
  plat::Camera cam;
  cam.viewport = {1080, 1920};
  cam.FitWidth();
  scene->System<plat::UiSystem>().SetWorldCamera(cam);
  plat::GameObject* hint = scene->CreateObject("MainDrag", canvas);
  // Kept inactive while it is put together, so that mainBallPosition is already set when the loop
  // first shows it.
  hint->SetActive(false);
  auto* rt = hint->AddComponent<plat::RectTransform>();
  hint->AddComponent<UIEffect_MainDrag>()->mainBallPosition = [] {
    return std::optional<plat::Vec3>({2, 0, -3});
  };
  for (GameEvent e : {GameEvent::Pow, GameEvent::RegretBallCall, GameEvent::ClearCheckpoint}) {
    SCOPED_TRACE(int(e));
    // Each round has to show the hint again, since the event of the round before hid it. Showing
    // it also places it: its origin is compared with the projected ball position before any tick.
    hint->SetActive(true);
    plat::Vec2 at = rt->Mapping().origin, want = cam.WorldToScreen({2, 0, -3});
    EXPECT_NEAR(at.x, want.x, 1e-6);
    EXPECT_NEAR(at.y, want.y, 1e-6);
    // Pow is sent with its own payload type, while the other two events carry an empty payload.
    EventMgr::Tigger(e, e == GameEvent::Pow ? EventPayload(EventPayloadOf_t<GameEvent::Pow>{})
                                            : EventPayload{});
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_EQ(EventMgr::HandlerCount(e), 0u) << "hidden, it listens no more";
  }
}

}  // namespace
