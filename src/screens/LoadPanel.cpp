/*
 * Plays a timed transition that hides the screen while other work runs. Create builds the balls,
 * the spin and the caption, and Awake records where the balls start. Cover passes its work to Show
 * as the fade-in callback and hides the panel again from outCall, which Transition calls after
 * both slides. OnDisable undoes what the slides changed, ready for the next run.
 */
#include "screens/LoadPanel.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "presentation/RotateCtl.h"
#include "screens/HandleOf.h"
#include "screens/LanguageText.h"
#include "screens/LoadingAnimation.h"
#include "screens/TextIds.h"
#include "screens/UIMgr.h"

namespace {

// Tweens an element's anchored x to `to`, linear.
void SlideX(const std::weak_ptr<plat::RectTransform>& target, double to, double seconds) {
  auto rt = target.lock();
  plat::Engine* engine = plat::Engine::Current();
  if (!rt || !engine) return;
  // The tween holds only weak handles, so it does not keep the ball alive, and both callbacks
  // check that it still exists.
  std::weak_ptr<plat::RectTransform> w = rt;
  engine->tweens()
      .Float(&rt->gameObject(), [w] { auto r = w.lock(); return r ? r->anchoredPosition.x : 0.0; },
             [w](double x) { if (auto r = w.lock()) r->anchoredPosition.x = x; }, to, seconds)
      .SetEase(plat::Ease::Linear);
}

}  // namespace

LoadPanel* LoadPanel::Create(plat::GameObject* canvas, plat::Renderer* r) {
  plat::UiBuilder b(canvas->scene(), r);
  plat::RectTransform* rt = b.MakeFill(canvas, "LoadPanel");
  plat::GameObject* root = &rt->gameObject();
  root->SetActive(false);
  auto* backdrop = root->AddComponent<plat::Image>();
  backdrop->color = {0.02f, 0.05f, 0.07f, 1};
  auto* panel = root->AddComponent<LoadPanel>();
  // The cue ball rolls in from the left, then a striped ball spins in from the right.
  plat::Image* one = b.MakeImage(root, "ball_1", {120, 120}, {-700, 80}, nullptr, plat::Color::White());
  one->cornerRadius = 60;
  plat::Image* two = b.MakeImage(root, "ball_2", {120, 120}, {700, 80}, nullptr, plat::UiStyle::Gold);
  two->cornerRadius = 60;
  plat::Image* bg = b.MakeImage(&two->gameObject(), "bg", {120, 40}, {}, nullptr, plat::Color::White());
  bg->cornerRadius = 8;
  auto* spin = bg->gameObject().AddComponent<RotateCtl>();
  spin->SetEnabled(false);
  panel->ball_1 = HandleOf(one->rectTransform());
  panel->ball_2 = HandleOf(two->rectTransform());
  panel->bgRotateCtl = spin->weak_from_this();
  // The caption, one letter per character, bouncing in waves.
  plat::RectTransform* caption = b.MakeRect(root, "Caption", {600, 80}, {0, -120});
  panel->loadingAnimation = HandleOf(caption->gameObject().AddComponent<LoadingAnimation>());
  panel->SetCaption();
  return panel;
}

void LoadPanel::SetCaption() {
  auto wave = loadingAnimation.lock();
  const std::string text = LanguageText::Format(TextIds::Loading);
  // With an unchanged text the letters already there are kept, so repeated transitions in one
  // language rebuild nothing.
  if (!wave || text == caption_) return;
  caption_ = text;
  for (auto& w : wave->textList)
    if (auto rt = w.lock()) gameObject().scene().DestroyImmediate(&rt->gameObject());
  wave->textList.clear();
  std::vector<std::string> letters;
  for (unsigned char c : text) {
    // Splits UTF-8 into characters: a byte of the form 10xxxxxx continues the current letter, any
    // other starts a new one. For the bytes C3 A9, C3 opens a letter and A9 joins it. The empty
    // check keeps back() valid if the text begins with a continuation byte.
    if ((c & 0xC0) != 0x80 || letters.empty()) letters.emplace_back();
    letters.back().push_back(char(c));
  }
  plat::UiBuilder b(gameObject().scene(), nullptr);
  for (size_t i = 0; i < letters.size(); ++i) {
    // Centres the row at 48 units per letter: three letters stand at -48, 0 and 48, four at -72,
    // -24, 24 and 72.
    double x = (double(i) - double(letters.size() - 1) / 2) * 48;
    plat::Text* t = b.MakeText(&wave->gameObject(), "Letter", letters[i], {48, 80}, {x, 0}, 48,
                               plat::UiStyle::GoldLight);
    t->bold = true;
    wave->textList.push_back(HandleOf(t->rectTransform()));
  }
}

void LoadPanel::Cover(UICallback work, UICallback uncovered) {
  UIMgr* ui = UIMgr::Instance();
  auto panel = ui ? ui->loadPanel.lock() : nullptr;
  if (!panel) {
    if (work) work();
    if (uncovered) uncovered();
    return;
  }
  std::weak_ptr<LoadPanel> weak = panel;
  panel->Show(std::move(work), [weak, uncovered = std::move(uncovered)] {
    if (auto p = weak.lock()) p->Hide(true, UIMgr::PanelFadeTime, uncovered);
  });
}

void LoadPanel::Awake() {
  PanelBase::Awake();
  // Reads the balls through their handles, so Create must have set those before this runs;
  // OnDisable later returns the balls to these positions.
  if (auto b = ball_1.lock()) old_pos_1 = b->anchoredPosition;
  if (auto b = ball_2.lock()) old_pos_2 = b->anchoredPosition;
}

void LoadPanel::Show(UICallback inCall, UICallback out) {
  SetCaption();  // in the language chosen since the last transition
  outCall = std::move(out);
  PanelBase::Show(true, 0.3f, std::move(inCall));
  // A Show during a running transition ends the old one, so the new outCall is not run early by
  // the old timer.
  if (routine_) StopRoutine(routine_);
  routine_ = StartRoutine(Transition());
}

plat::Routine LoadPanel::Transition() {
  SlideX(ball_1, 400, 0.6);
  co_await plat::WaitSeconds{0.6};
  SlideX(ball_2, 0, 0.6);
  if (auto rot = bgRotateCtl.lock()) rot->SetEnabled(true);
  co_await plat::WaitSeconds{0.6};
  // Cleared before the callback, which may call Show again; Show would otherwise try to stop the
  // routine it is being called from.
  routine_ = {};
  // Called through a copy, because a nested Show replaces outCall while the function is still
  // running.
  if (auto call = outCall) call();
}

void LoadPanel::OnDisable() {
  plat::Engine* engine = plat::Engine::Current();
  auto reset = [engine](const std::weak_ptr<plat::RectTransform>& w, plat::Vec2 pos) {
    auto rt = w.lock();
    if (!rt) return;
    // The tweens go first; one still running would move the ball away from the restored position.
    if (engine) engine->tweens().KillAll(&rt->gameObject());
    rt->anchoredPosition = pos;
  };
  reset(ball_1, old_pos_1);
  reset(ball_2, old_pos_2);
  if (auto rot = bgRotateCtl.lock()) rot->SetEnabled(false);
  routine_ = {};
}
