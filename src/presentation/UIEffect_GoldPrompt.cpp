/*
 * Drives the gold pop-up with one routine that starts tweens and waits between them. Play sounds
 * and starts Run, which hides the pop-up, then launches scale, count, fade-in and rise together.
 * The next wait outlasts those tweens, so the second rise and the fade-out have the position and
 * alpha to themselves.
 */
#include "presentation/UIEffect_GoldPrompt.h"

#include "foundation/Tools.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TweenSystem.h"
#include "platform/store/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "presentation/EffectSound.h"
#include "presentation/UIText.h"

std::string UIEffect_GoldPrompt::Label(int64_t amount, int rate) {
  std::string s = Tools::Convert_Gold(amount);
  // The rate is only appended, not multiplied in: rate 2 adds "x2", rate 1 adds nothing.
  if (rate >= 2) s += "x" + std::to_string(rate);
  return s;
}

void UIEffect_GoldPrompt::Play(int64_t gold, int rate) {
  EffectSound::Play(SE::getcoin);
  plat::Log::Info(gameObject().activeInHierarchy() ? "True" : "False");
  StartRoutine(Run(gold, rate));
}

plat::Routine UIEffect_GoldPrompt::Run(int64_t gold, int rate) {
  plat::Engine* engine = plat::Engine::Current();
  if (!engine) co_return;
  auto& tw = engine->tweens();
  plat::GameObject* go = &gameObject();
  std::weak_ptr<plat::CanvasGroup> group = cg;
  std::weak_ptr<UIText> text = uiText;
  std::weak_ptr<plat::RectTransform> rect = go->GetComponentHandle<plat::RectTransform>();
  // Both accessors hold the rectangle weakly, so a tween step after its destruction reads 0 and
  // writes nothing.
  auto y = [rect] {
    auto r = rect.lock();
    return r ? r->anchoredPosition.y : 0.0;
  };
  auto setY = [rect](double v) {
    if (auto r = rect.lock()) r->anchoredPosition.y = v;
  };

  if (auto t = text.lock()) t->SetText("0");
  if (auto g = group.lock()) g->alpha = 0;
  go->transform().SetLocalScale({0, 0, 0});
  co_await plat::WaitSeconds{0.1};

  tw.Scale(*go, {1, 1, 1}, 0.8).SetEase(plat::Ease::OutElastic);
  counted_ = 0;
  tw.Float(go, [this] { return counted_; },
           [this, text, rate](double v) {
             counted_ = v;
             // The cast drops the fraction, so a counted 99.7 is labelled as 99.
             if (auto t = text.lock()) t->SetText(Label(int64_t(v), rate));
           },
           double(gold), 1.0);
  plat::CanvasGroup::FadeTo(tw, go, group, 1, 1.0);
  tw.Float(go, y, setY, 100, 1.0);
  co_await plat::WaitSeconds{1.5};

  tw.Float(go, y, setY, 200, 1.0);
  plat::CanvasGroup::FadeTo(tw, go, group, 0, 0.8);
  co_await plat::WaitSeconds{1};
  DestroySelf();
}
