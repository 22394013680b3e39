/*
 * Shows a signed count and animates it with one routine. Init sounds, writes the text and starts
 * Run, which hides the pop-up, launches fade-in, bounce and rise, and begins the fade-out halfway
 * through the rise.
 */
#include "presentation/UIEffect_UsePhy.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/EffectSound.h"

std::string UIEffect_UsePhy::CountText(int count) {
  // Only a positive count needs its sign added, because to_string already writes the minus.
  return count > 0 ? "+" + std::to_string(count) : std::to_string(count);
}

void UIEffect_UsePhy::Init(int count) {
  EffectSound::Play(SE::circle_pop_up);
  if (auto t = text_count.lock()) t->text = CountText(count);
  StartRoutine(Run());
}

plat::Routine UIEffect_UsePhy::Run() {
  plat::Engine* engine = plat::Engine::Current();
  if (!engine) co_return;
  auto& tw = engine->tweens();
  plat::GameObject* go = &gameObject();
  std::weak_ptr<plat::CanvasGroup> group = cg;
  std::weak_ptr<plat::RectTransform> r = rect;
  if (auto g = group.lock()) g->alpha = 0;
  go->transform().SetLocalScale({0, 0, 0});
  plat::CanvasGroup::FadeTo(tw, go, group, 1, 0.2);
  tw.Scale(*go, {1, 1, 1}, 0.8).SetEase(plat::Ease::OutBounce);
  // The target x is the present x, so only the height changes.
  if (auto p = r.lock())
    plat::RectTransform::MoveTo(tw, *go, {p->anchoredPosition.x, 100}, 2.0);
  co_await plat::WaitSeconds{1};
  plat::CanvasGroup::FadeTo(tw, go, group, 0, 1.0);
  co_await plat::WaitSeconds{1};
  DestroySelf();
}
