/*
 * Shows the rings' rewards with their animation, then on Play flies the content to the table.
 * OnEnable writes the texts and only marks the animation as pending; the next Update starts it
 * with the buttons off, and its callback turns them on. OnBtn_Play starts the leaving tweens, and
 * the end of the move hides the window. OnDisable stops what is left and restores position, scale,
 * opacity and buttons, so that the next opening finds the window at rest.
 */
#include "screens/AreaInfoWindow.h"

#include "foundation/Tools.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiStyle.h"
#include "presentation/AudioMgr.h"
#include "screens/AreaInfoAnimation.h"
#include "screens/HandleOf.h"
#include "screens/TextIds.h"
#include "screens/UIMgr.h"
#include "screens/WindowArt.h"
#include "tableplay/AreaCtl.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainCamera.h"
#include "tableplay/TableCtl.h"

using plat::UiStyle;

namespace {

constexpr plat::Color kBackdrop{0, 0, 0, 0.7f};
constexpr double kLeaveTime = 0.5, kBackdropFade = 0.2;

}  // namespace

AreaInfoWindow* AreaInfoWindow::Create(plat::GameObject* canvas, plat::Renderer* r) {
  plat::GameObject* root = WindowArt::Root(canvas, "AreaInfoWindow");
  plat::Image* backdrop = root->GetComponent<plat::Image>();
  backdrop->color = kBackdrop;
  auto* w = root->AddComponent<AreaInfoWindow>();
  w->bg = HandleOf(backdrop);
  plat::GameObject* frame = &WindowArt::Panel(root, r, {900, 900}, TextIds::RingsTitle)->gameObject();
  // SetInteractable, the leaving fade and OnDisable all look this group up on the content. It sits
  // on the frame and not on the root, so the backdrop can fade at its own speed.
  frame->AddComponent<plat::CanvasGroup>();
  w->frame = frame->handle();
  WindowArt::Label(frame, r, TextIds::RingsInfo, {0, 270}, 34, UiStyle::Cream);
  // The rings' rewards, each over its ring in the picture below (inner ring on the right).
  std::weak_ptr<plat::Text>* texts[] = {&w->text_areaReward_0, &w->text_areaReward_1,
                                        &w->text_areaReward_2};
  for (int ring = 0; ring < 3; ++ring) {
    // Same x as the ring in AreaInfoAnimation: 260, 0 and -260. The picture is shifted only up or
    // down, so the columns stay in line.
    plat::Text* t = WindowArt::Label(frame, r, "0", {(1 - ring) * 260.0, 180}, 34, UiStyle::GoldLight);
    t->rectTransform()->sizeDelta = {240, 54};
    *texts[ring] = HandleOf(t);
  }
  AreaInfoAnimation* anim = AreaInfoAnimation::Create(frame, r);
  anim->gameObject().GetComponent<plat::RectTransform>()->anchoredPosition = {0, -20};
  w->areaInfoAnimation = HandleOf(anim);
  std::weak_ptr<AreaInfoWindow> self = HandleOf(w);
  w->btn_play = HandleOf(WindowArt::Action(frame, r, "Play", TextIds::Play, {0, -320},
                                           plat::UiArt::ButtonKind::Green,
                                           IfAlive(self, &AreaInfoWindow::OnBtn_Play),
                                           {360, 120}));
  return w;
}

void AreaInfoWindow::SetInteractable(bool on) {
  if (auto f = frame.lock())
    if (auto* group = f->GetComponent<plat::CanvasGroup>()) group->interactable = on;
}

void AreaInfoWindow::OnEnable() {
  const int id = GameMgr::Checkpoint().ID;
  std::weak_ptr<plat::Text>* texts[] = {&text_areaReward_0, &text_areaReward_1, &text_areaReward_2};
  for (int ring = 0; ring < 3; ++ring)
    if (auto t = texts[ring]->lock()) t->text = Tools::Convert_Gold(LocalDataMgr::GetAreaBaseReward(id, ring));
  startPending_ = true;
}

void AreaInfoWindow::Update() {
  if (!startPending_) return;
  startPending_ = false;
  PlayAnimation();
}

void AreaInfoWindow::PlayAnimation() {
  auto anim = areaInfoAnimation.lock();
  // Leaving before the buttons go off matters: with no animation, no callback would turn them on
  // again.
  if (!anim) return;
  SetInteractable(false);
  std::weak_ptr<AreaInfoWindow> self = HandleOf(this);
  anim->PlayAnimation([self] { if (auto s = self.lock()) s->SetInteractable(true); });
}

void AreaInfoWindow::OnBtn_Play() {
  auto f = frame.lock();
  plat::Engine* engine = plat::Engine::Current();
  if (!f || !engine) return;
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  // Blocks a second press during the half second of leaving.
  SetInteractable(false);
  auto& tweens = engine->tweens();
  // Every tween belongs to the content, so closing the window stops them all.
  std::weak_ptr<plat::Image> backdrop = bg;
  tweens.Fade(f.get(), [backdrop] { auto b = backdrop.lock(); return b ? double(b->color.a) : 0.0; },
              [backdrop](double a) { if (auto b = backdrop.lock()) b->color.a = float(a); }, 0,
              kBackdropFade);
  plat::CanvasGroup::FadeTo(tweens, f.get(), HandleOf(f->GetComponent<plat::CanvasGroup>()), 0,
                            kLeaveTime)
      .SetEase(plat::Ease::InCubic);
  tweens.Scale(*f, {0, 0, 1}, kLeaveTime).SetEase(plat::Ease::InCubic);
  // Towards the table's centre as the screen shows it.
  plat::RectTransform* rt = f->GetComponent<plat::RectTransform>();
  // Without a camera or a parent rect the content shrinks where it is.
  plat::Vec2 target = rt ? rt->anchoredPosition : plat::Vec2{};
  MainCamera* cam = MainCamera::Instance();
  if (rt && cam && rt->ParentRect()) {
    plat::Vec2 local = rt->ParentRect()->Mapping().ToLocal(cam->camera.WorldToScreen({0, 0, 0}));
    // Turns a point in the parent's space into an anchored position by taking off the offset
    // between the two. With the pivot at (10, 50) and anchoredPosition (0, 0), a local point (30,
    // 80) gives (20, 30).
    target = local - (rt->PivotInParent() - rt->anchoredPosition);
  }
  std::weak_ptr<AreaInfoWindow> self = HandleOf(this);
  // The move lasts as long as the scaling and the content's fade, so the window starts to hide
  // when the content has shrunk and faded.
  plat::RectTransform::MoveTo(tweens, *f, target, kLeaveTime)
      .SetEase(plat::Ease::InCubic)
      .OnComplete([self] {
        auto s = self.lock();
        if (!s) return;
        s->SetInteractable(true);
        s->Hide(true, UIMgr::WindowFadeTime, {});
      });
  // The area goes where the level puts it, as the content flies to the table.
  const auto& level = GameMgr::Checkpoint();
  GameMgr* game = GameMgr::Instance();
  auto table = game ? game->GetTable() : nullptr;
  if (auto area = table ? table->areaCtl.lock() : nullptr)
    area->UpdateArea(level.InitFixedAreaPos, float(level.InitFixedAreaX), float(level.InitFixedAreaZ));
}

void AreaInfoWindow::OnDisable() {
  startPending_ = false;
  auto f = frame.lock();
  // Kill before restoring, or a tween still running would overwrite the values set below. One call
  // is enough because the leaving tweens all have the content as owner.
  if (plat::Engine* engine = plat::Engine::Current(); engine && f) engine->tweens().KillAll(f.get());
  // Done before the early return, so the backdrop gets its alpha of 0.7 back even when the content
  // is gone.
  if (auto b = bg.lock()) b->color = kBackdrop;
  if (!f) return;
  if (auto* rt = f->GetComponent<plat::RectTransform>()) rt->anchoredPosition = {0, 0};
  f->transform().SetLocalScale({1, 1, 1});
  if (auto* group = f->GetComponent<plat::CanvasGroup>()) {
    group->alpha = 1;
    // Needed when the window closes in mid-animation: a stopped animation forgets its callback, so
    // the buttons would stay off.
    group->interactable = true;
  }
}
