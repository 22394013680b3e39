/*
 * Fills in a toast's text and runs its whole life as one coroutine, from popping in to destroying
 * itself.
 */
#include "presentation/PromptSlot.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void PromptSlot::Init(const std::string& content) {
  if (auto t = text_info.lock()) t->text = content;
  StartRoutine(Run());
}

plat::Routine PromptSlot::Run() {
  plat::Engine* engine = plat::Engine::Current();
  if (!engine) co_return;
  auto& tw = engine->tweens();
  plat::GameObject* go = &gameObject();
  std::weak_ptr<plat::CanvasGroup> group = cg;
  std::weak_ptr<plat::RectTransform> r = rect;

  go->transform().SetLocalScale({0, 0, 0});
  if (auto g = group.lock()) g->alpha = 0;
  tw.Scale(*go, {1, 1, 1}, 0.5).SetEase(plat::Ease::OutBounce);
  plat::CanvasGroup::FadeTo(tw, go, group, 1, 0.3);
  // Counted from the start of the tweens, not their end: the 0.5 s bounce leaves about 0.5 s at
  // rest.
  co_await plat::WaitSeconds{1};

  if (auto p = r.lock())
    plat::RectTransform::MoveTo(tw, *go, {p->anchoredPosition.x, 100}, 0.5);
  plat::CanvasGroup::FadeTo(tw, go, group, 0, 0.5);
  // As long as the tweens above; a shorter wait would destroy the toast in mid-fade.
  co_await plat::WaitSeconds{0.5};
  scene().Destroy(go);
}
